/*
 * Adapts the find game to matching objects by group number. The inherited build calls the random
 * fill here, which restarts the selection, takes whole groups from the shuffled pool and then
 * erases the unchosen objects from allActiveItems. Later steps of the build therefore work on a
 * pool cut down to the selection.
 */
#include "play/GameLogicFindPair.h"

#include <map>
#include <unordered_set>

#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "play/PickItem.h"

namespace hr {

REGISTER_COMPONENT(GameLogicFindPair);

void GameLogicFindPair::Fields(FieldVisitor& f) { GameLogicFind::Fields(f); }

void GameLogicFindPair::RegisterInstance() {
  Instance = this;
  RegisterIn(static_cast<int>(GameLogicRegistry::Slot::Pair));
}

// A disabled component never registers. Without any rects, the whole level becomes the current
// one.
void GameLogicFindPair::Awake() {
  if (!enabled()) return;
  RegisterInstance();
  logicInitialized = false;
  if (rects.empty()) currentRect = Rect{0, 0, levelSize.x, levelSize.y};
}

void GameLogicFindPair::Start() {
  // Runs before the base start, while the pool has not yet been cut down by the random fill.
  ReportSingleMemberGroups();
  GameLogicFind::Start();
}

void GameLogicFindPair::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Pair, *this);
}

// Only logs; a lone object stays in the pool.
void GameLogicFindPair::ReportSingleMemberGroups() const {
  std::map<int, std::vector<std::string>> members;
  for (const auto& h : allActiveItems)
    if (auto* o = objects::Present(h))
      if (auto* p = o->GetComponent<PickItem>()) members[p->group].push_back(o->name());
  for (const auto& [group, names] : members)
    if (names.size() == 1)
      BrelUtils::BrelDebugError("GameLogicFindPair : " + HelpFunctions::GetSceneName(-1) +
                                ": pair group " + std::to_string(group) + " has only " +
                                names.front() + ", which can never be paired");
}

// Clears the selection first, so objects added earlier by the build are dropped too.
void GameLogicFindPair::AddRandomItemsToSelectedItems(int maxItems) {
  selectedItems.clear();
  playedItemsNames = HelpFunctions::GetPlayedItemsForLevel(HelpFunctions::GetSceneName(-1));
  BrelUtils::BrelDebugOut("playedItemsNames.count = " + std::to_string(playedItemsNames.size()));
  HelpFunctions::RandomizeList(allActiveItems);
  std::unordered_set<const SceneObject*> chosen;
  int taken = 0;
  // The limit is tested between groups, never inside one, so no group is split: with maxItems 3
  // and groups of two, taken goes 0, 2, 4 and stops.
  for (size_t i = 0; i < allActiveItems.size() && taken < maxItems; ++i) {
    auto* o = objects::Present(allActiveItems[i]);
    auto* pick = o ? o->GetComponent<PickItem>() : nullptr;
    if (!pick || chosen.count(o)) continue;
    for (const auto& h : allActiveItems) {
      auto* m = objects::Present(h);
      auto* mp = m ? m->GetComponent<PickItem>() : nullptr;
      // The inner walk covers the whole list, the starting object included, and the insert both
      // marks a member and rejects a repeat.
      if (!mp || mp->group != pick->group || !chosen.insert(m).second) continue;
      selectedItems.push_back(m);
      ++taken;
    }
  }
  RemoveInactiveItems(0);
}

// Hides and erases unchosen objects from index onwards; a negative index counts as 0 and missing
// objects are kept.
void GameLogicFindPair::RemoveInactiveItems(int index) {
  for (size_t i = static_cast<size_t>(std::max(0, index)); i < allActiveItems.size();) {
    auto* o = objects::Present(allActiveItems[i]);
    if (!o || objects::Contains(selectedItems, o)) {
      ++i;
      continue;
    }
    HideWithShadows(o);
    // The next element moves into this slot, so i must not advance.
    allActiveItems.erase(allActiveItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace hr
