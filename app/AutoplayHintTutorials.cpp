#include <string_view>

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
// list for its picture, then the hint button, each once its bubble has been read. A first-time player takes the room in while they
// are due, rather than finding everything before they come.
class HintTutorialPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override {
    hintPressed_ = false;
    step_ = 0;
  }

  bool Handles(const AutoplayTurn& turn) override {
    auto* dialogs = KeyInputManager::Instance.get();
    auto* panel = GameButtonsPanel::Instance.get();
    tutorials_ = panel ? panel->hintInfoScript.get() : nullptr;
    if (!tutorials_ || !tutorials_->gameObject().activeInHierarchy()) return false;
    if (dialogs && dialogs->isDialogOpened()) return false;
    const bool due = panel->countHint == 0 && !hintPressed_ && turn.sinceLoad < kLongestWait;
    return due || tutorials_->isPhotoHintFirstInfoEnabled ||
           tutorials_->isPhotoHintSecondInfoEnabled || tutorials_->isHintInfoEnabled;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    // A player reads a bubble before doing what it says.
    const int step = tutorials_->isPhotoHintFirstInfoEnabled    ? 1
                     : tutorials_->isPhotoHintSecondInfoEnabled ? 2
                     : tutorials_->isHintInfoEnabled            ? 3
                                                                : 0;
    if (step != step_) {
      step_ = step;
      stepSince_ = turn.sinceLoad;
    }
    if (step == 0) return AutoplayMove::Wait("the hint tutorials");
    if (turn.sinceLoad - stepSince_ < kReadSeconds)
      return AutoplayMove::Wait("reading the tutorial's bubble");
    if (step == 1) return Press("Scope", "the photo hint's button");
    if (step == 3) {
      auto move = Press("HintButton", "the hint button");
      hintPressed_ = move.kind == AutoplayMove::Kind::Tap;
      return move;
    }
    auto* logic = GameLogicFind::Instance.get();
    auto* list = logic ? logic->TextPanelList() : nullptr;
    auto* entry = list && list->WordsCount() > 0 ? list->GetWordByIndex(0) : nullptr;
    auto at = entry ? AutoplayTargets::TapPoint(*entry) : std::nullopt;
    if (!at) return AutoplayMove::Wait("an entry of the task list to show");
    return AutoplayMove::Tap(
        *at, "the photo hint tutorial's entry " + AutoplayTargets::Describe(*entry));
  }

 private:
  static AutoplayMove Press(const char* name, const std::string& what) {
    auto* button = SceneObject::Find(name);
    auto at = button ? AutoplayTargets::ButtonPoint(*button) : std::nullopt;
    if (!at) return AutoplayMove::Wait(what + " of the tutorial");
    return AutoplayMove::Tap(*at, "the tutorial's " + AutoplayTargets::Describe(*button));
  }

  // Past this the tutorials are not waited for: something holds them back.
  static constexpr float kLongestWait = 40.f;
  // As long as a step keeps its blockers shut.
  static constexpr float kReadSeconds = 2.f;
  HintInfoManager* tutorials_ = nullptr;
  bool hintPressed_ = false;
  int step_ = 0;  // the step last seen: 1 and 2 the photo hint's, 3 the hint's
  float stepSince_ = 0;
};

AUTOPLAY_PLAYER(HintTutorialPlayer, 170);

}  // namespace
}  // namespace hr
