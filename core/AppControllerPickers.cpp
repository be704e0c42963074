/*
 * Chooses which location to offer the player, from the location XML nodes, LevelsData and stored
 * progress. Considered turns the nodes of one level type into Candidates, and the typed pickers
 * each scan those for the least finished one. PickLocation chains the pickers and takes the first
 * name that is not empty, with a random draw as the last resort. GetPuzzleLocation and
 * GetNextNotBridgeLocation make their own scans, over the nodes and over the route. Throughout, an
 * empty string means that nothing fits.
 */
#include <algorithm>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/base/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

// What a picker weighs of one location.
struct Candidate {
  std::string name;
  bool hasPass = false;
  // earned is measured against rewards, and played against pool.
  int earned = 0, rewards = 0, played = 0, pool = 0;
};

}  // namespace

// Every location of the picker's type that ends with an end screen and is not being played.
static std::vector<Candidate> Considered(const AppController& app,
                                         const std::vector<pugi::xml_node>& locations,
                                         LevelType type) {
  std::vector<Candidate> out;
  std::string active = HelpFunctions::GetSceneName(-1);
  for (const auto& l : locations) {
    std::string name = l.attribute("name").value();
    if (name.empty() || name == active || app.GetLevelTypeByLevelName(name) != type ||
        !app.ShowEndscreen(name))
      continue;
    // hasPass is true as soon as the node has a pass attribute, whatever its value.
    out.push_back({name, bool(l.attribute("pass")), AppController::GetStandItemCountForLevel(name),
                   AppController::GetAchievementsCount(name),
                   HelpFunctions::GetPlayedItemsCountForLevel(name),
                   HelpFunctions::GetMaxPlayedItemsCountForLevel(name)});
  }
  return out;
}

static bool ShelfOpen(const Candidate& c) { return c.rewards != 0 && c.earned != c.rewards; }

// Prefers a location without a pass that has unplayed items, and falls back to one with rewards
// still to earn. The two picks keep separate thresholds.
std::string AppController::GetLocationWithLessPassesAndStandItems() const {
  std::string passPick, shelfPick;
  int passThreshold = 100, shelfThreshold = 100;
  float bestShare = 0;
  for (const auto& c : Considered(*this, locations_, LevelType::Find)) {
    // With played at 0 or more, this also means pool is above 0, so the division below is sound.
    if (!c.hasPass && c.played < c.pool) {
      float share = float(c.pool - c.played) / float(c.pool);
      // A later candidate must have earned no more and have a larger unplayed share. After one
      // with 2 earned and share 0.5, one with 1 earned and 0.4 is passed over, while 2 earned and
      // 0.8 replaces it.
      if (c.earned <= passThreshold && share > bestShare) {
        passPick = c.name;
        passThreshold = c.earned;
        bestShare = share;
      }
    }
    if (ShelfOpen(c) && c.earned < shelfThreshold) {
      shelfPick = c.name;
      shelfThreshold = c.earned;
    }
  }
  return passPick.empty() ? shelfPick : passPick;
}

std::string AppController::GetLocationDiffWithLessPassesAndStandItems() const {
  std::string passPick, shelfPick;
  // Both picks share this threshold, unlike in the Find picker: a pass pick with 2 earned means
  // that a later shelf pick needs 1 or less. Unplayed items are compared by number here, not by
  // share.
  int threshold = 100, best = 0;
  for (const auto& c : Considered(*this, locations_, LevelType::Difference)) {
    if (!c.hasPass && c.played < c.pool) {
      int unplayed = c.pool - c.played;
      if (c.earned <= threshold && unplayed > best) {
        passPick = c.name;
        threshold = c.earned;
        best = unplayed;
      }
    }
    if (ShelfOpen(c) && c.earned < threshold) {
      shelfPick = c.name;
      threshold = c.earned;
    }
  }
  return passPick.empty() ? shelfPick : passPick;
}

// Ties keep the earlier candidate: for 3, 1, 1 earned the second one wins. Finished candidates,
// and those with 100 or more earned, are passed over.
static std::string LeastEarned(const std::vector<Candidate>& candidates, bool needRewards) {
  std::string pick;
  int threshold = 100;
  for (const auto& c : candidates) {
    if ((needRewards && c.rewards == 0) || c.earned == c.rewards || c.earned >= threshold) continue;
    pick = c.name;
    threshold = c.earned;
  }
  return pick;
}

std::string AppController::GetLocationPuzzleWithLessStandItems() const {
  return LeastEarned(Considered(*this, locations_, LevelType::Puzzle), true);
}

// Locations without rewards stay in the running here; their earned count starts at 1, so it never
// equals 0 rewards.
std::string AppController::GetLocationPairsWithLessStandItems() const {
  return LeastEarned(Considered(*this, locations_, LevelType::FindPair), false);
}

std::string AppController::GetRandomLocation() const {
  std::vector<const std::pair<const std::string, LevelParameters>*> records;
  for (const auto& entry : LevelsData) records.push_back(&entry);
  // Sorted by level index so that a drawn number maps to the same location whatever the
  // container's order.
  std::sort(records.begin(), records.end(),
            [](auto* a, auto* b) { return a->second.LevelIndex < b->second.LevelIndex; });
  std::string active = HelpFunctions::GetSceneName(-1);
  std::vector<std::string> names;
  for (auto* r : records)
    if (r->first != active) names.push_back(r->first);
  // Drawing until something other than the active scene comes up never ends without one.
  if (names.empty()) return {};
  return names[size_t(Random::Range(0, int(names.size())))];
}

// The order of the list is the priority: Find, Difference, Puzzle, FindPair, then random.
std::string AppController::PickLocation() const {
  for (auto picker :
       {&AppController::GetLocationWithLessPassesAndStandItems,
        &AppController::GetLocationDiffWithLessPassesAndStandItems,
        &AppController::GetLocationPuzzleWithLessStandItems,
        &AppController::GetLocationPairsWithLessStandItems, &AppController::GetRandomLocation})
    if (auto name = (this->*picker)(); !name.empty()) return name;
  return {};
}

std::string AppController::GetPuzzleLocation() const {
  auto* prefs = Engine::prefs;
  if (!prefs) return {};
  for (const auto& l : locations_) {
    std::string name = l.attribute("name").value();
    auto type = GetLevelTypeByLevelName(name);
    if (!LevelsData.count(name) || (type != LevelType::Puzzle && type != LevelType::Difference) ||
        !ShowEndscreen(name))
      continue;
    // Either mark opens a location: the map flag, which the route's lists write as text, or the
    // unlock number.
    bool open = prefs->GetString("showOnMap" + name) == "true" ||
                prefs->GetInt("location_" + name + "_unlocked") == 1;
    if (open && HelpFunctions::GetPassCountForLevel(name) == 0) return name;
  }
  return {};
}

// Searches forward from the current step plus shift: at step 4 with shift 1 it starts at 5. A
// start outside the route gives an empty name.
std::string AppController::GetNextNotBridgeLocation(int shift) {
  for (int i = CurrentStepIndex() + shift; i >= 0 && i < int(route.size()); ++i) {
    const auto& name = route[size_t(i)].location;
    if (ShowEndscreen(name) && !(Engine::prefs && Engine::prefs->HasKey("PayForLocation" + name)))
      return name;
  }
  return {};
}

}  // namespace hr
