/*
 * Keeps two scroll views at the same normalized position. Start listens to each view's change
 * event, and each handler calls Follow with its own view as leader and the other as follower.
 */
#include "hud/ScrollToFinger.h"

#include "hud/MouseOverControl.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollRect.h"
#include "play/GameLogicDifference.h"

namespace hr {

namespace {

// Only the view that leads writes, so the copy's own scroll never writes back.
void Follow(ScrollRect* leader, ScrollRect* follower) {
  // With either view unset, nothing is coupled.
  if (!leader || !follower) return;
  auto* drag = leader->GetComponent<MouseOverControl>();
  auto* game = GameLogicDifference::Instance.get();
  if ((drag && drag->dragging) || (game && game->levelPanelIsMoving))
    follower->setNormalizedPosition(leader->normalizedPosition());
}

}  // namespace

void ScrollToFinger::Fields(FieldVisitor& f) {
  f("levelLeft", levelLeft);
  f("levelRight", levelRight);
}

void ScrollToFinger::Start() {
  // The handlers capture this, so the subscriptions are held as members instead of ending with
  // Start.
  if (auto* view = levelLeft.get())
    left_ = view->onValueChanged.Subscribe([this](Vec2) { ScrollFingerLeft(); });
  if (auto* view = levelRight.get())
    right_ = view->onValueChanged.Subscribe([this](Vec2) { ScrollFingerRight(); });
}

void ScrollToFinger::ScrollFingerLeft() { Follow(levelLeft.get(), levelRight.get()); }

void ScrollToFinger::ScrollFingerRight() { Follow(levelRight.get(), levelLeft.get()); }

REGISTER_COMPONENT(ScrollToFinger);

}  // namespace hr
