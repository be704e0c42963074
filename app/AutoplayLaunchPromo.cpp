#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "platform/scene/SceneObject.h"
#include "services/LaunchCrossPromoManager.h"

namespace hr {
namespace {

// The start screen's list of our other games holds the start until its Continue: a player who
// came to play presses it.
class LaunchPromoPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    panel_ = nullptr;
    for (auto* p : SceneObject::FindObjectsOfType<LaunchCrossPromoManager>())
      if (p->gameObject().activeInHierarchy()) panel_ = p;
    return panel_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto* button = panel_->continueButton.get();
    auto at = button ? AutoplayTargets::ButtonPoint(*button) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the launch promotion's Continue button");
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "continued past the launch promotion";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*button));
  }

 private:
  LaunchCrossPromoManager* panel_ = nullptr;
};

AUTOPLAY_PLAYER(LaunchPromoPlayer, 110);

}  // namespace
}  // namespace hr
