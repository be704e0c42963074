#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RaycastResult.h"

namespace hr {

class EventSystem;

enum class PointerButton { Left, Right, Middle };
enum class MoveDirection { Left, Up, Right, Down, None };

// What every event carries. A handler that calls Use() tells later ones it was dealt with.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;

  void Use() { used = true; }
  void Reset() { used = false; }
  SceneObject* selectedObject() const;

  EventSystem* eventSystem = nullptr;
  bool used = false;
};

// A navigation step from the keyboard or a gamepad.
class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vec2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

// One pointer: the mouse (ids -1 left, -2 right, -3 middle) or a finger (its finger id).
// Positions are window pixels, y down, as hr::Input reports them.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  static constexpr int kMouseLeft = -1;
  static constexpr int kMouseRight = -2;
  static constexpr int kMouseMiddle = -3;

  int pointerId = kMouseLeft;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;  // since the previous frame
  Vec2 pressPosition;
  Vec2 scrollDelta;  // y positive when the wheel turns away from the player

  Handle<SceneObject> pointerEnter;     // top-most object under the pointer
  Handle<SceneObject> pointerPress;     // the object that took the press (down or click handler)
  Handle<SceneObject> rawPointerPress;  // the object hit when the press began
  Handle<SceneObject> lastPress;
  Handle<SceneObject> pointerDrag;           // the drag handler found at the press
  std::vector<Handle<SceneObject>> hovered;  // pointerEnter and its parents that got an enter

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled game time of the last click

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

}  // namespace hr
