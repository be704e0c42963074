/*
 * Builds the set of objects the player must find in a scene. CreateSelectedItemsList drops objects
 * outside their pass window, fills selectedItems from a prepared list or at random, then hides
 * what is left over and passes the result to the text panel. Both ways of filling go through
 * AddItems, which returns its choice and leaves the appending to the caller; it reads
 * selectedItems to avoid repeats, so one batch must be appended before the next is requested.
 * Hiding is queued for shadows during the build and settled once by FlushShadows, after the last
 * step that hides anything.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <unordered_set>

#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/base/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"

namespace hr {
namespace {

PickItem* Pick(const SceneObject* o) { return o ? o->GetComponent<PickItem>() : nullptr; }

bool HasPicture(const SceneObject* o) {
  auto* image = o ? o->GetComponent<UIImage>() : nullptr;
  return image && image->sprite.sprite;
}

bool IsActiveType(const SceneObject* o) {
  auto* p = Pick(o);
  return p && p->type == GameSettings::ItemType::active;
}

bool IsPrime(const SceneObject* o) {
  auto* p = Pick(o);
  return p && p->isPrime;
}

void Append(ObjectList& to, const ObjectList& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Membership tests by set, so a build stays linear in the size of the pool.
using ObjectSet = std::unordered_set<const SceneObject*>;
using NameSet = std::unordered_set<std::string>;

// Empty handles are left out, so looking up a null pointer in the result gives false and callers
// need no separate null test.
ObjectSet SetOf(const ObjectList& list) {
  ObjectSet set;
  for (const auto& h : list)
    if (auto* o = h.get()) set.insert(o);
  return set;
}

// The list keeps the order and the set answers membership; the two must grow together. A duplicate
// is not rejected here.
void AddTo(ObjectList& list, ObjectSet& set, SceneObject* o) {
  list.push_back(o);
  set.insert(o);
}

}  // namespace

// The object goes dark at once in both modes. While batchShadows_ is set, only the search for its
// shadows is put off until FlushShadows.
void GameLogicFind::HideWithShadows(SceneObject* object) {
  if (!object) return;
  if (batchShadows_)
    shadowed_.push_back(object);
  else
    HelpFunctions::DeactivateShadows(object);
  object->SetActive(false);
}

// Collects the sprite names of the queued objects per parent, so each parent's children are walked
// once however many objects were hidden under it.
void GameLogicFind::FlushShadows() {
  // Batching ends first, so a later HideWithShadows deals with its shadows directly instead of
  // filling a queue nobody empties.
  batchShadows_ = false;
  std::unordered_map<SceneObject*, NameSet> byParent;
  for (auto* o : shadowed_) {
    auto picture = HelpFunctions::GetSpriteName(o);
    // Shadows are matched by sprite name among siblings, so an object without a sprite name or a
    // parent has nothing to look up.
    if (!picture.empty() && o->parent()) byParent[o->parent()].insert(picture);
  }
  shadowed_.clear();
  for (auto& [parent, pictures] : byParent) {
    for (auto* sibling : parent->children()) {
      const std::string& name = sibling->name();
      for (std::string_view suffix : {"_screen", "_screening", "_shading"}) {
        // The name must be longer than the suffix, so something is left to compare. "lamp_screen"
        // has 11 characters, less 7 for "_screen" leaves "lamp", and it is hidden if a queued
        // sibling shows the sprite "lamp".
        if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
        if (pictures.count(name.substr(0, name.size() - suffix.size()))) sibling->SetActive(false);
      }
    }
  }
}

// The map stores pointers to the elements of exclusiveGroups, so that container must not change
// while the index is in use.
void GameLogicFind::IndexGroups() {
  groupIndex_.clear();
  for (const auto& g : exclusiveGroups)
    for (const auto& m : g.GroupItems) {
      auto& groups = groupIndex_[m.get()];
      // An object listed twice in one group still gets that group only once.
      if (std::find(groups.begin(), groups.end(), &g) == groups.end()) groups.push_back(&g);
    }
  groupIndexed_ = true;
}

// Adds nothing unless the app is on a route; then it takes the objects whose routeStep equals the
// current step exactly.
void GameLogicFind::AddItemsForRoute() {
  auto* app = AppController::Instance.get();
  if (!app || !app->CheckOnRoute()) return;
  std::string step = app->CurrentStep();
  for (const auto& h : routeItems)
    if (auto* p = Pick(objects::Present(h)); p && p->routeStep == step)
      currentRouteItems.push_back(h);
}

void GameLogicFind::CreateSelectedItemsList() {
  auto* app = AppController::Instance.get();
  const std::string scene = HelpFunctions::GetSceneName(-1);
  const int passes = PassCount();
  // The count is taken before the pass windows shrink allActiveItems.
  HelpFunctions::SetMaxPlayedItemsCountForLevel(scene, static_cast<int>(allActiveItems.size()));
  batchShadows_ = true;
  IndexGroups();
  AddItemsForRoute();
  Append(selectedItems, needItems);
  Append(selectedItems, currentRouteItems);
  // Size with only the required and route objects in it. The check after the try block compares
  // against it to see whether the selection grew.
  const size_t baseCount = selectedItems.size();

  // An exception is logged and ends only the choosing. The steps after the block still run with
  // whatever was selected by then, so shadows are flushed and the panel is filled.
  try {
    if (auto* counter = scope.get()) counter->setText(HelpFunctions::GetScopeString(-1));
    if (auto* player = app ? app->BrelPlayer() : nullptr)
      keepPreviewHintCount = player->FeaturePreviewHint();

    // Pass windows.
    ObjectList removal;
    ObjectSet removed;
    auto collect = [&](SceneObject* o, bool contourTest) {
      auto* p = Pick(o);
      if (!p || removed.count(o)) return;
      // Windows count from 1 while passes counts from 0, and 0 leaves a side open. With fromPass 2
      // and untilPass 3 an object stays for passes 1 and 2: at 0 it is early (0 < 1), at 3 it is
      // late (2 < 3).
      bool early = p->fromPass != 0 && passes < p->fromPass - 1;
      bool late = p->untilPass != 0 && p->untilPass - 1 < passes;
      if (early || late || (contourTest && isFindImage && p->noContour)) AddTo(removal, removed, o);
    };
    for (const auto& h : allActiveItems) collect(objects::Present(h), true);
    for (const auto& h : routeItems) collect(objects::Present(h), true);
    for (const auto& h : nonselectedItems) collect(objects::Present(h), false);
    // Only allActiveItems loses the entries; objects from the other two lists are hidden but stay
    // listed.
    std::erase_if(allActiveItems, [&](const auto& h) { return removed.count(h.get()) > 0; });
    for (const auto& h : removal) HideWithShadows(h.get());

    const ObjectList* designer[] = {&firstElements, &secondElements, &thirdElements,
                                    &fourthElements};
    int passValue = app ? app->GetPassForLevel(scene) : 0;
    // This branch and the next assign selectedItems outright, replacing the required and route
    // objects put in above.
    if (app && app->showAllItemsMode) {
      selectedItems = allActiveItems;
    } else if (passValue >= 1 && passValue <= 4) {
      selectedItems = *designer[passValue - 1];
      playedItemsNames = HelpFunctions::GetElementsImageNames(objects::Raw(selectedItems));
    } else if (passValue == 0) {
      auto fromList = [&](const ObjectList& list) {
        // The longer of the list and itemsToFind sets the goal, less what is already selected. A
        // list of 8 with itemsToFind 10 and 2 selected gives 10 - 2 = 8.
        int maxItems = std::max(static_cast<int>(list.size()), itemsToFind) -
                       static_cast<int>(selectedItems.size());
        ObjectList start = selectedItems;
        Append(selectedItems, AddItems(list, &start, maxItems));
      };
      // Without the saved key the scene counts as never completed and takes the first list. With
      // it, passes 1 to 3 take the second to fourth lists, and other values, 0 included, go to the
      // random fill.
      bool everCompleted = Engine::prefs && Engine::prefs->HasKey("FindGame" + scene);
      if (!everCompleted) {
        BrelUtils::BrelDebugOut("Scene has been loaded first time");
        fromList(firstElements);
      } else if (passes >= 1 && passes <= 3) {
        BrelUtils::BrelDebugOut("Scene has been loaded " + std::to_string(passes + 1) + " times");
        fromList(*designer[passes]);
      } else if (!allActiveItems.empty()) {
        BrelUtils::BrelDebugOut("Add random items to active list");
        AddRandomItemsToSelectedItems(itemsToFind - static_cast<int>(selectedItems.size()));
      }
    }
    BrelUtils::BrelDebugOut("GameLogicFind : selectedItems - " +
                            std::to_string(selectedItems.size()) + " elements");
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugOut(std::string("GameLogicFind : ") + e.what());
  }

  // Fallback for a selection that did not change in size, for instance because the prepared list
  // was empty or the pass value matched no branch.
  if (selectedItems.size() == baseCount && static_cast<int>(selectedItems.size()) < itemsToFind &&
      !allActiveItems.empty())
    AddRandomItemsToSelectedItems(itemsToFind - static_cast<int>(selectedItems.size()));
  selectedItemsCount = static_cast<int>(selectedItems.size());
  // The goal becomes what was really selected, so a short pool cannot leave a count that is out of
  // reach.
  itemsToFind = selectedItemsCount;
  playedItemsNames = HelpFunctions::GetElementsImageNames(objects::Raw(selectedItems));
  ShowItemCount();
  HelpFunctions::RandomizeList(selectedItems);
  // Must come before FlushShadows, since it queues more hidden objects.
  RemoveInactiveItems();
  FlushShadows();
  groupIndexed_ = false;
  AddSelectedItemsToTextPanel();
}

// Hides the group mates of the start items, orders the candidates by prime quota, then takes them
// until the limit is met. Objects in selectedItems and activeItems are passed over. The result is
// not appended here.
ObjectList GameLogicFind::AddItems(const ObjectList& items, const ObjectList* startItems,
                                   int maxItems) {
  ObjectList result;
  ObjectSet selected = SetOf(selectedItems);
  for (const auto& h : activeItems)
    if (auto* o = h.get()) selected.insert(o);
  ObjectSet taken;
  // A group never hides an object that has been chosen.
  auto hide = [&](SceneObject* o) {
    if (o && !selected.count(o) && !taken.count(o)) HideWithShadows(o);
  };
  if (startItems) {
    const ObjectSet start = SetOf(*startItems);
    for (const auto& sh : *startItems) {
      auto* s = objects::Present(sh);
      if (!s) continue;
      for (const auto* g : GetGroup(s)) {
        // SaveInactive exempts a group from hiding, so its unchosen members stay on screen.
        if (g->SaveInactive) continue;
        for (const auto& m : g->GroupItems)
          if (m.get() != s && !start.count(m.get())) hide(objects::Present(m));
      }
    }
  }

  ObjectList candidates;
  // One quota applies per call, and the group quota goes first. FillItemsLists raises both, so the
  // random fill can use up the first on group leftovers and the second on fresh objects.
  int* quota = unusedPrimeGroupItemsCount >= 1 ? &unusedPrimeGroupItemsCount
               : unusedPrimeItemsCount >= 1    ? &unusedPrimeItemsCount
                                               : nullptr;
  if (quota) {
    // Primes move to the front up to the quota, and those beyond it are left out. A quota of 2
    // with 5 primes and 7 others gives 9 candidates.
    for (const auto& h : items) {
      if (*quota <= 0) break;
      if (IsPrime(objects::Present(h))) {
        candidates.push_back(h);
        --*quota;
      }
    }
    for (const auto& h : items)
      if (!IsPrime(objects::Present(h))) candidates.push_back(h);
  } else {
    candidates = items;
  }

  // Tested only now, so group mates of the start items are hidden even when nothing more is
  // needed.
  if (static_cast<int>(selectedItems.size()) >= itemsToFind) return result;
  // A maxItems of 0 means no limit, while a negative one leaves no room at all. Callers that want
  // few objects must therefore never round down to 0.
  auto roomLeft = [&] { return maxItems == 0 || static_cast<int>(result.size()) < maxItems; };
  auto full = [&] { return maxItems > 0 && static_cast<int>(result.size()) == maxItems; };
  std::set<const ExclusiveGroup*> handled;
  for (const auto& ch : candidates) {
    auto* c = objects::Present(ch);
    if (!c || selected.count(c)) continue;
    auto groups = GetGroup(c);
    if (groups.empty()) {
      if (roomLeft()) AddTo(result, taken, c);
      if (full()) break;
      continue;
    }
    for (const auto* g : groups) {
      // Each group is settled once, at its first candidate; later candidates from it find it
      // handled.
      if (!handled.insert(g).second) continue;
      bool kept = false;
      for (const auto& mh : g->GroupItems) {
        auto* m = objects::Present(mh);
        bool visible = objects::Visible(mh);
        bool listed = taken.count(m) || selected.count(m);
        // Walks the members in order, keeping one already listed or else the candidate itself. In
        // a group A, B, C with candidate B and none listed, A is hidden, B is taken and C is
        // hidden.
        if (visible && listed && !kept) {
          kept = true;
        } else if (visible && !listed && m == c && !kept) {
          if (roomLeft()) AddTo(result, taken, c);
          kept = true;
        } else if (m && !g->SaveInactive) {
          hide(m);
        }
      }
    }
    if (full()) break;
  }
  return result;
}

// Sorts the pool by what earlier plays used: objects whose sprite was played, fresh objects, and
// leftovers of partly used groups. It shuffles items first, which reorders the caller's own list.
void GameLogicFind::FillItemsLists(ObjectList& items, ObjectList& usedItems,
                                   ObjectList& unusedItems, ObjectList& unusedGroupItems) {
  HelpFunctions::RandomizeList(items);
  const ObjectSet pool = SetOf(items);
  const NameSet played(playedItemsNames.begin(), playedItemsNames.end());
  auto isPlayed = [&played](const SceneObject* o) {
    return played.count(HelpFunctions::GetSpriteName(o)) > 0;
  };
  // Seeded from the incoming lists, so entries already there are recognised as present.
  ObjectSet used = SetOf(usedItems), unused = SetOf(unusedItems), grouped = SetOf(unusedGroupItems);
  std::set<const ExclusiveGroup*> handled;
  for (const auto& oh : items) {
    auto* o = objects::Present(oh);
    if (!o) continue;
    auto groups = GetGroup(o);
    if (groups.empty()) {
      if (!objects::Visible(oh) || !HasPicture(o)) continue;
      if (isPlayed(o)) {
        AddTo(usedItems, used, o);
      } else {
        AddTo(unusedItems, unused, o);
        if (IsPrime(o)) ++unusedPrimeItemsCount;
      }
      continue;
    }
    for (const auto* g : groups) {
      if (!handled.insert(g).second) continue;
      size_t n = 0;
      ObjectList groupCandidates;
      for (const auto& mh : g->GroupItems) {
        auto* m = objects::Present(mh);
        // The pool holds no null, so this test also drops missing members and m can be used below.
        if (!pool.count(m) || !objects::Visible(mh) || !HasPicture(m)) continue;
        if (isPlayed(m) && !used.count(m)) {
          AddTo(usedItems, used, m);
        } else {
          ++n;
          if (IsActiveType(m)) groupCandidates.push_back(m);
        }
      }
      // Equality means every member was usable and none was newly filed as played, so the group
      // counts as fresh. In a group of 3 where one goes to usedItems, n is 2 and the other two, if
      // of active type, become group leftovers.
      if (n == g->GroupItems.size()) {
        for (const auto& mh : g->GroupItems) {
          auto* m = objects::Present(mh);
          if (!objects::Visible(mh) || !IsActiveType(m) || unused.count(m)) continue;
          AddTo(unusedItems, unused, m);
          if (IsPrime(m)) ++unusedPrimeItemsCount;
        }
      } else {
        for (const auto& mh : groupCandidates) {
          auto* m = objects::Present(mh);
          if (grouped.count(m) || !objects::Visible(mh) || !IsActiveType(m)) continue;
          AddTo(unusedGroupItems, grouped, m);
          if (IsPrime(m)) ++unusedPrimeGroupItemsCount;
        }
      }
    }
  }
  HelpFunctions::RandomizeList(usedItems);
  HelpFunctions::RandomizeList(unusedItems);
  HelpFunctions::RandomizeList(unusedGroupItems);
}

// Fills in order of novelty: leftovers of partly used groups, then fresh objects, then rounds over
// played, fresh and finally all objects. From pass 2 on, leftovers get a larger share and fresh
// objects a smaller one.
void GameLogicFind::AddRandomItemsToSelectedItems(int maxItems) {
  const int before = static_cast<int>(selectedItems.size());
  selectedItemsCount = before;
  const bool late = PassCount() + 1 > 2;
  const int target = before + maxItems;
  auto count = [this] { return static_cast<int>(selectedItems.size()); };
  // Must be loaded before FillItemsLists, which sorts the pool by these names.
  playedItemsNames = HelpFunctions::GetPlayedItemsForLevel(HelpFunctions::GetSceneName(-1));

  ObjectList used, unused, unusedGroup;
  FillItemsLists(allActiveItems, used, unused, unusedGroup);
  const float f1 = late ? 0.5f : 0.3f;
  const float f2 = late ? 0.4f : 0.8f;
  ObjectList start = selectedItems;
  // With maxItems 12 the share is floor(3.6) = 3 early and 6 late. The minimum of 1 matters
  // because AddItems reads 0 as no limit.
  Append(selectedItems,
         AddItems(unusedGroup, &start, std::max(1, static_cast<int>(std::floor(f1 * maxItems)))));
  if (count() < target) {
    // Takes at most half of the fresh objects. With maxItems 12 early and 10 fresh ones, min(9, 5)
    // gives 5, which leaves some for later passes.
    int share =
        std::min(static_cast<int>(std::floor(f2 * maxItems)), static_cast<int>(unused.size()) / 2);
    Append(selectedItems, AddItems(unused, nullptr, std::max(1, share)));
  }
  // A pool smaller than the count runs dry: stop once a whole round adds nothing.
  while (count() < target) {
    int roundStart = count();
    for (const ObjectList* source : {&used, &unused, &allActiveItems}) {
      // Recomputed for each source, because the previous one may have covered part of the gap.
      int shortfall = target - count();
      if (shortfall <= 0) break;
      ObjectList taken = AddItems(*source, nullptr, shortfall);
      Append(selectedItems, taken);
    }
    if (count() == roundStart) break;
  }
  HelpFunctions::AddUniqueObjectImageNamesToList(playedItemsNames, objects::Raw(selectedItems));
}

// Hides objects that would confuse the search or crowd the scene; chosen and active objects are
// exempt throughout. Nothing is erased from allActiveItems.
void GameLogicFind::RemoveInactiveItems() {
  ObjectSet chosen = SetOf(selectedItems);
  for (const auto& h : activeItems)
    if (auto* o = h.get()) chosen.insert(o);
  auto hide = [this, &chosen](SceneObject* o) {
    if (o && !chosen.count(o)) HideWithShadows(o);
  };
  NameSet chosenNames;
  for (const auto& h : selectedItems)
    if (auto* p = Pick(objects::Present(h))) chosenNames.insert(p->itemName);
  for (const auto& oh : allActiveItems) {
    auto* o = objects::Present(oh);
    auto* p = Pick(o);
    // An unchosen object with the same itemName as a chosen one would look like a valid answer, so
    // it goes even when inactive objects are drawn.
    if (p && chosenNames.count(p->itemName)) hide(o);
  }
  for (const auto& g : exclusiveGroups) {
    if (g.SaveInactive || g.GroupItems.empty()) continue;
    bool anyChosen = std::any_of(g.GroupItems.begin(), g.GroupItems.end(), [&](const auto& m) {
      return objects::Present(m) && chosen.count(m.get());
    });
    if (anyChosen) continue;
    // A group with no chosen member keeps one at random as scenery. The upper bound is exclusive,
    // so the result is a valid index.
    int keep = Random::Range(0, static_cast<int>(g.GroupItems.size()));
    for (int i = 0; i < static_cast<int>(g.GroupItems.size()); ++i)
      if (i != keep) hide(objects::Present(g.GroupItems[size_t(i)]));
  }
  if (!drawInactive) {
    for (const auto& oh : allActiveItems) hide(objects::Present(oh));
    return;
  }
  // With neither limit set, every remaining object stays drawn.
  if (drawInactiveLimit <= 0 && GameSettings::maxActiveItemsToDraw <= 0) return;
  HelpFunctions::RandomizeList(allActiveItems);
  int limit = drawInactiveLimit;
  // A limit of 0 is derived from the global one: 20 to draw with 8 selected gives 12.
  if (limit == 0)
    limit = GameSettings::maxActiveItemsToDraw - static_cast<int>(selectedItems.size());
  int i = 0;
  for (const auto& oh : allActiveItems) {
    auto* o = objects::Present(oh);
    // Chosen or already invisible objects do not use up the allowance.
    if (!o || chosen.count(o) || !objects::Visible(oh)) continue;
    if (i <= limit)
      ++i;
    else
      hide(o);
  }
}

}  // namespace hr
