#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/AppController.h"
#include "platform/scene/SceneObject.h"
#include "scripting/LoadSceneAnimationController.h"

namespace hr {
namespace {

// A story script on any screen: watched until it may be skipped, then paged through with taps on
// its panel, as a player in a hurry would.
class StoryScriptPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { pages_ = 0; }

  bool Handles(const AutoplayTurn&) override {
    auto* app = AppController::Instance.get();
    player_ = LoadSceneAnimationController::Instance.get();
    return app && app->prescriptInProgress && player_ && player_->gameObject().activeInHierarchy();
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    if (!player_->isSkipable) return AutoplayMove::Wait("the story script");
    auto at = AutoplayTargets::TapPoint(player_->gameObject());
    if (!at) return AutoplayMove::Wait("the story script's panel");
    if (pages_++ == 0) {
      if (!turn.result->empty()) *turn.result += "; ";
      *turn.result += "paged through a story script";
    }
    return AutoplayMove::Tap(*at, "the story script");
  }

 private:
  LoadSceneAnimationController* player_ = nullptr;
  int pages_ = 0;
};

AUTOPLAY_PLAYER(StoryScriptPlayer, 50);

}  // namespace
}  // namespace hr
