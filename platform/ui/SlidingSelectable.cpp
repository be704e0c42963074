/*
 * Holds the value logic shared by sliding widgets. Drags and move keys end in Set, which asks the
 * subclass to constrain the value, redraws, then notifies if it changed.
 */
#include "platform/ui/SlidingSelectable.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerEventData.h"

namespace hr {

void SlidingSelectable::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("handleRect", handleRect);
  f("direction", direction);
  f("value", value);
  f("onValueChanged", onValueChangedCalls);
}

int SlidingSelectable::axis() const {
  return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft ? 0
                                                                                              : 1;
}

bool SlidingSelectable::reversed() const {
  return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

void SlidingSelectable::Set(float v, bool notify) {
  v = Constrain(v);
  bool changed = v != value;
  // Stored and drawn before listeners run, so they read the new value. Drawing happens even
  // without a change, which Slider's OnEnable relies on.
  value = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  onValueChanged.Invoke(value);
  UiActions::InvokeAll(onValueChangedCalls, gameObject().path() + " onValueChanged",
                       std::to_string(value));
}

void SlidingSelectable::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void SlidingSelectable::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) DragTo(e);
}

void SlidingSelectable::OnMove(AxisEventData& e) {
  // True when the move lies on our axis. None also passes for a vertical widget, hence the
  // separate test below.
  bool along =
      (axis() == 0) == (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right);
  if (!along || !IsInteractable() || e.moveDir == MoveDirection::None) return Selectable::OnMove(e);
  bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  float step = moveStep();
  // Keys follow the screen: Right on a RightToLeft widget lowers the value, which moves the handle
  // right.
  SetValue(value + (up != reversed() ? step : -step));
}

}  // namespace hr
