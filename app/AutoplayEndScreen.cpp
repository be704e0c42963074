#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// The end screen of a location: lets the score and stars show, then "Next".
class EndScreenPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override {
    shownAt_ = -1;
    pressed_ = false;
  }

  bool Handles(const AutoplayTurn&) override {
    screen_ = SceneObject::Find("EndScreen");
    return screen_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    if (shownAt_ < 0) shownAt_ = turn.sinceLoad;
    if (turn.sinceLoad - shownAt_ < kLookSeconds) return AutoplayMove::Wait("the score and stars");
    if (pressed_) return AutoplayMove::Wait("the next scene");
    SceneObject* next = screen_->FindChild("Next");
    auto at = next ? AutoplayTargets::ButtonPoint(*next) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the end screen's Next button");
    pressed_ = true;
    *turn.locationDone = true;
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "end screen: " + Summary() + "; Next";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*next));
  }

 private:
  static constexpr float kLookSeconds = 2.f;

  std::string Summary() const;

  SceneObject* screen_ = nullptr;
  float shownAt_ = -1;
  bool pressed_ = false;
};

std::string EndScreenPlayer::Summary() const { return "shown"; }

AUTOPLAY_PLAYER(EndScreenPlayer, 200);

}  // namespace
}  // namespace hr
