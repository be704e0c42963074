#pragma once
#include "platform/base/Math.h"
#include "platform/ui/PointerEventData.h"

namespace hr {

class EventSystem;
class Input;
class SceneObject;

// The keyboard/gamepad half of the event system: move events with a repeat delay while an axis is
// held, submit and cancel, all sent to the selected object.
class EventSystemNavigation {
 public:
  explicit EventSystemNavigation(EventSystem& system) : system_(system) {}

  void Process(const Input& input);
  // The direction an axis pair points to: the stronger axis wins; None when both are at rest.
  static MoveDirection DirectionOf(Vec2 move);

 private:
  void ProcessMove(const Input& input, SceneObject* selected);
  bool RepeatAllows(MoveDirection dir);

  EventSystem& system_;
  MoveDirection lastDir_ = MoveDirection::None;
  int consecutiveMoves_ = 0;
  float lastMoveTime_ = 0;
};

}  // namespace hr
