/*
 * Turns the navigation axes and the submit and cancel buttons into events for the selected object.
 * Process first gives way to a selected object that captures the keyboard, then handles movement,
 * then submit and cancel. Movement is paced by RepeatAllows, which remembers the last direction,
 * the number of moves in a row and the time of the last one.
 */
#include "platform/ui/EventSystemNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Selectable.h"

namespace hr {
namespace {

// An input field being typed into keeps Return and the letter keys to itself.
bool CapturesKeyboard(const SceneObject* obj) {
  for (auto* s : obj->GetComponents<Selectable>())
    if (s->isActiveAndEnabled() && s->capturesKeyboard()) return true;
  return false;
}

}  // namespace

MoveDirection EventSystemNavigation::DirectionOf(Vec2 move) {
  if (move.x == 0 && move.y == 0) return MoveDirection::None;
  // A tie goes to the vertical axis: (0.5, 0.5) gives Up.
  if (std::fabs(move.x) > std::fabs(move.y))
    return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void EventSystemNavigation::Process(const Input& input) {
  if (!system_.sendNavigationEvents) return;
  SceneObject* selected = system_.currentSelectedGameObject();
  if (selected && CapturesKeyboard(selected)) {
    // Forgetting the direction makes an axis still held when capture ends count as a fresh first
    // move.
    lastDir_ = MoveDirection::None;
    return;
  }
  ProcessMove(input, selected);
  // Read again because the move may have changed the selection, and submit should reach the object
  // selected now.
  selected = system_.currentSelectedGameObject();
  if (!selected) return;
  BaseEventData data(&system_);
  if (input.GetButtonDown(system_.submitButton) || input.GetKeyDown(Key::Return))
    Handlers::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
  if (input.GetButtonDown(system_.cancelButton))
    Handlers::Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(data); });
}

bool EventSystemNavigation::RepeatAllows(MoveDirection dir) {
  float now = Time::unscaledTime();
  if (dir == lastDir_ && consecutiveMoves_ > 0) {
    // With a repeatDelay of 0.5 and 10 actions per second, a held axis moves at 0, 0.5, 0.6 and
    // 0.7 seconds. The floor of 0.001 keeps a rate of zero from dividing by zero.
    float wait = consecutiveMoves_ == 1 ? system_.repeatDelay
                                        : 1.f / std::max(system_.inputActionsPerSecond, 0.001f);
    if (now < lastMoveTime_ + wait) return false;
  }
  // Reached only when the move is allowed, so a refused call leaves the timing untouched. A new
  // direction skips the wait and restarts the count at 1.
  consecutiveMoves_ = dir == lastDir_ ? consecutiveMoves_ + 1 : 1;
  lastDir_ = dir;
  lastMoveTime_ = now;
  return true;
}

void EventSystemNavigation::ProcessMove(const Input& input, SceneObject* selected) {
  Vec2 move{input.GetAxisRaw(system_.horizontalAxis), input.GetAxisRaw(system_.verticalAxis)};
  MoveDirection dir = DirectionOf(move);
  if (dir == MoveDirection::None) {
    lastDir_ = MoveDirection::None;
    consecutiveMoves_ = 0;
    return;
  }
  if (!RepeatAllows(dir)) return;
  if (!selected) {
    // The first step of a pad or keyboard player picks the starting object.
    if (auto* first = system_.firstSelected.get(); first && first->activeInHierarchy())
      system_.SetSelectedGameObject(first);
    // This step is used up by making the selection; the object gets its first move event from a
    // later one.
    return;
  }
  AxisEventData data(&system_);
  data.moveVector = move;
  data.moveDir = dir;
  Handlers::Execute<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(data); });
}

}  // namespace hr
