#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/HelpFunctions.h"
#include "meta/EndScreenController.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace hr {
namespace {

// The end screen of a location: lets the score and stars show, taps through the guided tour and
// the lootboxes, then "Next".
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
    if (auto move = TourOrLootbox()) return *move;
    // The next-location button is found by its name, as the end screen's tip finds it.
    SceneObject* next = SceneObject::Find("Next");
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
  std::optional<AutoplayMove> TourOrLootbox() const;

  SceneObject* screen_ = nullptr;
  float shownAt_ = -1;
  bool pressed_ = false;
};

std::optional<AutoplayMove> EndScreenPlayer::TourOrLootbox() const {
  auto* screen = EndScreenController::Instance.get();
  if (!screen) return std::nullopt;
  // A tap on the tour's panel shows its next bubble.
  if (auto* tour = screen->infoPanel.get(); tour && tour->activeInHierarchy()) {
    auto at = AutoplayTargets::TapPoint(*tour);
    return at ? AutoplayMove::Tap(*at, "the tour") : AutoplayMove::Wait("the tour");
  }
  if (auto* dialog = screen->lootboxOverlayPanel.get(); dialog && dialog->activeInHierarchy()) {
    auto* close = screen->closeButton.get();
    auto at = close ? AutoplayTargets::ButtonPoint(*close) : std::nullopt;
    return at ? AutoplayMove::Tap(*at, "the lootbox's close") : AutoplayMove::Wait("the lootbox");
  }
  if (screen->lootboxIsFinished()) return std::nullopt;
  // Any tap opens a waiting box; the score takes it without pressing anything.
  auto* score = screen->scores.get();
  auto at = score ? AutoplayTargets::TapPoint(score->gameObject()) : std::nullopt;
  return at ? AutoplayMove::Tap(*at, "the end screen, for its lootbox")
            : AutoplayMove::Wait("a place to tap for the lootbox");
}

std::string EndScreenPlayer::Summary() const {
  auto* screen = EndScreenController::Instance.get();
  if (!screen) return "shown";
  char stars[64];
  std::snprintf(stars, sizeof stars, "stars %.1f (+%.1f)",
                double(HelpFunctions::GetStarsForLevel(screen->sceneBuildName)),
                double(std::ceil(screen->lastScore.gain * 10 - 1e-3f) / 10));
  return "score " + std::to_string(screen->score) + ", " + stars;
}

AUTOPLAY_PLAYER(EndScreenPlayer, 200);

}  // namespace
}  // namespace hr
