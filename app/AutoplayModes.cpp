/*
 * Plays two game modes for the bot, one move per call. Both players stand aside while a dialog is
 * open, wait until their mode's logic is initialised, and mark the location done once that logic
 * reports `isNullItems`. Each move is chosen afresh from the scene as it stands; only the tap
 * times of one player and the pair counter of the other live on between calls, and a scene load
 * resets both. Next uses the logic instance without a null test, so Handles must have answered
 * true in the same frame.
 */
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"

namespace hr {
namespace {

// A scene without a key manager counts as having no dialog, so the players still act there.
bool DialogOpen() {
  auto* keys = KeyInputManager::Instance.get();
  return keys && keys->isDialogOpened();
}

PickItem* Pick(SceneObject* o) { return o ? o->GetComponent<PickItem>() : nullptr; }

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Differences: taps each difference still in play, on the left picture or, where that twin
// cannot be reached, on the right one.
class DifferencesPlayer : public AutoplayPlayer {
 public:
  // The stored times count from the scene's load, so they would mean nothing against the next
  // scene's clock.
  void SceneLoaded(std::string_view) override { tapped_.clear(); }

  bool Handles(const AutoplayTurn&) override {
    return GameLogicDifference::Instance.get() && !DialogOpen();
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto* logic = GameLogicDifference::Instance.get();
    if (!logic->logicInitialized) return AutoplayMove::Wait("the differences");
    *turn.result = "found " + Count(static_cast<int>(tapped_.size()), "difference");
    if (logic->isNullItems) {
      *turn.locationDone = true;
      return AutoplayMove::Wait("the end of the location");
    }
    for (auto* left : objects::Raw(logic->selectedItemsLeft)) {
      auto* pick = Pick(left);
      if (!pick || pick->isPick) continue;
      auto last = tapped_.find(pick->itemName);
      // A difference tapped at 10.0 s is passed over until 14.0 s, which leaves time for the tap
      // to register while others are tried. If it is still not picked by then, it is tapped again.
      if (last != tapped_.end() && turn.sinceLoad - last->second < kRetapSeconds) continue;
      for (auto* twin : {left, objects::Present(pick->diffPair)}) {
        auto at = twin ? AutoplayTargets::TapPoint(*twin) : std::nullopt;
        if (!at) continue;
        // Keyed by item name, so a repeated tap renews the time without raising the count in the
        // report.
        tapped_[pick->itemName] = turn.sinceLoad;
        return AutoplayMove::Tap(
            *at, "difference '" + pick->itemName + "' " + AutoplayTargets::Describe(*twin));
      }
    }
    return AutoplayMove::Wait("a difference to tap");
  }

 private:
  static constexpr float kRetapSeconds = 4.f;
  std::map<std::string, float> tapped_;
};

// Pairs: taps an object, then the other member of its group.
class PairsPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { pairs_ = 0; }

  bool Handles(const AutoplayTurn&) override {
    return GameLogicFindPair::Instance.get() && !DialogOpen();
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto* logic = GameLogicFindPair::Instance.get();
    if (!logic->logicInitialized) return AutoplayMove::Wait("the task list");
    *turn.result = "found " + Count(pairs_, "pair");
    if (logic->isNullItems) {
      *turn.locationDone = true;
      return AutoplayMove::Wait("the end of the location");
    }
    std::map<int, std::vector<SceneObject*>> groups;
    // Only objects with a tap point get into a group, which is why the later TapPoint results are
    // dereferenced without a test.
    for (auto* o : objects::Raw(logic->activeItems))
      if (auto* p = Pick(o); p && !p->isPick && AutoplayTargets::TapPoint(*o))
        groups[p->group].push_back(o);
    auto* selected = objects::Present(logic->oldItem);
    if (auto* p = Pick(selected); p && !p->isPick) {
      // If the selected object's group has no reachable member, the lookup creates an empty group
      // and the loop body does not run.
      for (auto* partner : groups[p->group])
        if (partner != selected) {
          ++pairs_;
          return AutoplayMove::Tap(*AutoplayTargets::TapPoint(*partner),
                                   "the partner " + AutoplayTargets::Describe(*partner));
        }
    }
    // A pair is started only when two members can be reached: with group 1 holding a, and group 2
    // holding b and c, b is tapped. The selected object is not tapped a second time.
    for (auto& [group, members] : groups)
      if (members.size() >= 2 && members.front() != selected)
        return AutoplayMove::Tap(*AutoplayTargets::TapPoint(*members.front()),
                                 "a pair's first " + AutoplayTargets::Describe(*members.front()));
    return AutoplayMove::Wait("a pair to tap");
  }

 private:
  int pairs_ = 0;
};

AUTOPLAY_PLAYER(DifferencesPlayer, 410);
AUTOPLAY_PLAYER(PairsPlayer, 420);

}  // namespace
}  // namespace hr
