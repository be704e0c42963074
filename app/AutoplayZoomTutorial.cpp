#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "hud/ZoomInfoManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace hr {
namespace {

// The zoom tutorial on a first visit: a player reads it and closes it as soon as its close
// button answers; the dialog would also go by itself a few seconds later.
class ZoomTutorialPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    // Only once opened: before that the location's intro runs under it.
    auto* dialogs = KeyInputManager::Instance.get();
    auto* open = dialogs ? dialogs->currentActiveDialog.get() : nullptr;
    zoom_ = open ? open->GetComponent<ZoomInfoManager>() : nullptr;
    return zoom_ && !zoom_->isClosing;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto* close = zoom_->closeButton.get();
    auto* button = close ? close->GetComponent<Button>() : nullptr;
    auto at = button && button->interactable ? AutoplayTargets::ButtonPoint(*close) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the zoom tutorial's close button");
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "closed the zoom tutorial";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*close));
  }

 private:
  ZoomInfoManager* zoom_ = nullptr;
};

AUTOPLAY_PLAYER(ZoomTutorialPlayer, 160);

}  // namespace
}  // namespace hr
