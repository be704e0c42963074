#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "hud/GameButtonsPanel.h"
#include "hud/HintInfoManager.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "play/TextPanelWorker.h"

namespace hr {
namespace {

// The first location's hint tutorials, done as they teach: the scope, then an entry of the task
// list for its picture, then the hint button.
class HintTutorialPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    auto* dialogs = KeyInputManager::Instance.get();
    auto* panel = GameButtonsPanel::Instance.get();
    tutorials_ = panel ? panel->hintInfoScript.get() : nullptr;
    if (!tutorials_ || !tutorials_->gameObject().activeInHierarchy()) return false;
    if (dialogs && dialogs->isDialogOpened()) return false;
    return tutorials_->isPhotoHintFirstInfoEnabled || tutorials_->isPhotoHintSecondInfoEnabled ||
           tutorials_->isHintInfoEnabled;
  }

  AutoplayMove Next(AutoplayTurn&) override {
    if (tutorials_->isPhotoHintFirstInfoEnabled) return Press("Scope", "the photo hint's button");
    if (tutorials_->isHintInfoEnabled) return Press("HintButton", "the hint button");
    auto* logic = GameLogicFind::Instance.get();
    auto* list = logic ? logic->TextPanelList() : nullptr;
    auto* entry = list && list->WordsCount() > 0 ? list->GetWordByIndex(0) : nullptr;
    auto at = entry ? AutoplayTargets::TapPoint(*entry) : std::nullopt;
    if (!at) return AutoplayMove::Wait("an entry of the task list to show");
    return AutoplayMove::Tap(*at, "the photo hint tutorial's entry " +
                                      AutoplayTargets::Describe(*entry));
  }

 private:
  static AutoplayMove Press(const char* name, const std::string& what) {
    auto* button = SceneObject::Find(name);
    auto at = button ? AutoplayTargets::ButtonPoint(*button) : std::nullopt;
    if (!at) return AutoplayMove::Wait(what + " of the tutorial");
    return AutoplayMove::Tap(*at, "the tutorial's " + AutoplayTargets::Describe(*button));
  }

  HintInfoManager* tutorials_ = nullptr;
};

AUTOPLAY_PLAYER(HintTutorialPlayer, 170);

}  // namespace
}  // namespace hr
