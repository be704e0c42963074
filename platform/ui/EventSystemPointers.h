#pragma once
#include <map>
#include <memory>

#include "platform/ui/PointerEventData.h"

namespace hr {

class EventSystem;
class Input;
class SceneObject;

// The pointer half of the event system: one PointerEventData per mouse button and finger, moved
// through hover, press, drag and release each frame.
class EventSystemPointers {
 public:
  explicit EventSystemPointers(EventSystem& system) : system_(system) {}

  void Process(const Input& input);
  PointerEventData* Get(int pointerId) const;
  // Ends drags and hovers quietly, e.g. when the event system is disabled.
  void Clear();

 private:
  PointerEventData& Data(int pointerId, Vec2 position);
  void ProcessMouse(const Input& input);
  void ProcessTouches(const Input& input);
  void Locate(PointerEventData& e, Vec2 position);
  void Press(PointerEventData& e);
  void Release(PointerEventData& e, bool canceled);
  void Drag(PointerEventData& e);
  void Hover(PointerEventData& e, SceneObject* newEnter);
  void ExitAll(PointerEventData& e);
  void DeselectIfSelectionChanged(SceneObject* hit, PointerEventData& e);

  EventSystem& system_;
  std::map<int, std::unique_ptr<PointerEventData>> data_;
};

}  // namespace hr
