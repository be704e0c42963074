/*
 * Chooses the pairs of twin pictures that differ on this pass, blanks one twin of each and counts
 * down as they are dealt with. Awake fetches the table that sets the number of pairs; the
 * inherited InitGameLogic turns it into itemsToFind and then calls CreateSelectedItemsList, which
 * picks the pairs and thins out the rest of the scene. Where a twin has no explicit link,
 * levelLeft and levelRight are matched by index, so the random draw takes a pair out of both.
 * DeactivateItem and CheckCountDifference both lower selectedItemsCount and refresh the panel
 * through ChangeText.
 */
#include "play/GameLogicDifference.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/PickItem.h"
#include "play/TextPanelWorker.h"
#include "scripting/GamePlayManager.h"

namespace hr {

REGISTER_COMPONENT(GameLogicDifference);

namespace {

// A missing key gives an empty string, so callers can chain fallbacks by testing empty().
std::string Remote(std::string_view key) {
  auto v = HelpFunctions::GetStringConfig(key);
  return v ? *v : std::string();
}

}  // namespace

void GameLogicDifference::Fields(FieldVisitor& f) {
  GameLogicFind::Fields(f);
  f("levelRight", levelRight);
  f("levelLeft", levelLeft);
  f("selectedItemsLeft", selectedItemsLeft);
  f("selectedItemsRight", selectedItemsRight);
  f("circle", circle);
}

// The registered test captures this controller, so OnDestroy has to unregister it. Either twin
// counts as in play, hence the look into both lists.
void GameLogicDifference::RegisterInstance() {
  Instance = this;
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Difference, *this, *this,
                              [this](const SceneObject& o) {
                                return objects::Contains(selectedItemsRight, &o) ||
                                       objects::Contains(selectedItemsLeft, &o);
                              });
}

// The base Awake is not called, so what InitGameLogic relies on is set here. Unlike in the find
// controller, a remote table replaces the one set in the scene, which stays only when both keys
// come back empty.
void GameLogicDifference::Awake() {
  if (!enabled()) return;
  RegisterInstance();
  std::string table = Remote("adjustMaxItemsToFind_Differences");
  if (table.empty()) table = Remote("adjustMaxItemsToFind");
  if (!table.empty()) adjustMaxItemsToFind = table;
  logicInitialized = false;
  if (rects.empty()) currentRect = Rect{0, 0, levelSize.x, levelSize.y};
}

void GameLogicDifference::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Difference, *this);
}

// A null result means that the pair has no left half, which Choose accepts. An index past the end
// of levelLeft turns off the fallback by place.
SceneObject* GameLogicDifference::TwinOf(SceneObject* right, size_t index) const {
  auto* pick = right ? right->GetComponent<PickItem>() : nullptr;
  if (auto* twin = pick ? objects::Present(pick->diffPair) : nullptr) return twin;
  return index < levelLeft.size() ? objects::Present(levelLeft[index]) : nullptr;
}

// Without a left twin SetTransparency does nothing, so a lone right object is chosen but stays as
// drawn, and selectedItemsRight grows longer than selectedItemsLeft.
void GameLogicDifference::Choose(SceneObject* right, SceneObject* left) {
  right->SetActive(true);
  MakePickable(right, true);
  selectedItemsRight.push_back(right);
  if (left) {
    MakePickable(left, true);
    selectedItemsLeft.push_back(left);
  }
  SetTransparency(left, right);
}

void GameLogicDifference::CreateSelectedItemsList() {
  auto* app = AppController::Instance.get();
  // Recorded before any draw, because the random draw erases the chosen objects from levelRight.
  HelpFunctions::SetMaxPlayedItemsCountForLevel(HelpFunctions::GetSceneName(-1),
                                                static_cast<int>(levelRight.size()));
  // A negative count, such as -1 from the pass table, asks for as many pairs as firstElements
  // holds, or as the whole level holds when that list is empty.
  if (itemsToFind < 0)
    itemsToFind =
        static_cast<int>(firstElements.empty() ? levelRight.size() : firstElements.size());
  const ObjectList* designer[] = {&firstElements, &secondElements, &thirdElements, &fourthElements};
  // Counts 0 to 3 play the four designer lists in order; a negative count, or 4 and above, goes to
  // the random draw.
  int passes = PassCount();
  if (app && app->showAllItemsMode)
    AddItems(levelRight);
  else if (passes >= 0 && passes <= 3)
    AddItems(*designer[passes]);
  else
    AddRandomItemsToSelectedItems(levelRight);
  // An empty designer list, or one in which no object has a left twin, falls back to the random
  // draw.
  if (selectedItemsRight.empty() || selectedItemsLeft.empty())
    AddRandomItemsToSelectedItems(levelRight);
  playedItemsNames = HelpFunctions::GetElementsImageNames(objects::Raw(selectedItemsRight));
  selectedItemsCount = static_cast<int>(selectedItemsRight.size());
  // The choice must be complete by now, since RemoveInactive may hide whatever the selected lists
  // do not hold.
  RemoveInactive();
  if (auto* list = TextPanelList())
    list->DisplayText(
        true, std::to_string(selectedItemsCount) + " " + LanguageController::TextOf("differences"));
}

// A position in a designer list says nothing about the place in levelLeft, so SIZE_MAX limits the
// search to diffPair.
void GameLogicDifference::AddItems(const ObjectList& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (auto* right = objects::Present(items[i])) Choose(right, TwinOf(right, SIZE_MAX));
}

ObjectList GameLogicDifference::GetItemsInRect(float levelWidth, Rect rect,
                                               const ObjectList& items) {
  currentRect = rect;
  ObjectList inside;
  if (levelWidth <= 0) return inside;
  for (const auto& h : items) {
    auto* o = objects::Present(h);
    auto* r = o ? o->rect() : nullptr;
    if (r && r->anchorMin.x > rect.x / levelWidth &&
        r->anchorMax.x < (rect.x + rect.width) / levelWidth)
      inside.push_back(o);
  }
  return inside;
}

// An empty itemsInFocus means no restriction, so a band that holds no objects leads to a draw from
// the whole level.
void GameLogicDifference::AddRandomItemsToSelectedItems(ObjectList& rights) {
  if (!rects.empty()) {
    Rect band = rects[size_t(Random::Range(0, static_cast<int>(rects.size())))];
    itemsInFocus = GetItemsInRect(levelSize.x, band, rights);
  }
  for (int n = 0; n < itemsToFind; ++n) {
    // The candidates are rebuilt for each draw, since a pick can rule out the other members of its
    // exclusive group.
    std::vector<size_t> open;
    for (size_t k = 0; k < rights.size(); ++k) {
      auto* o = objects::Present(rights[k]);
      if (!o || objects::Contains(selectedItemsRight, o)) continue;
      if (!itemsInFocus.empty() && !objects::Contains(itemsInFocus, o)) continue;
      if (IsInGroup(o) && ListContainsAnotherGroupItem(selectedItemsRight, o)) continue;
      open.push_back(k);
    }
    // Nothing left that may be drawn: the scene plays with what it has.
    if (open.empty()) {
      BrelUtils::BrelDebugOut("GameLogicDifference : no more pairs to draw, " + std::to_string(n) +
                              " of " + std::to_string(itemsToFind) + " drawn");
      break;
    }
    size_t k = open[size_t(Random::Range(0, static_cast<int>(open.size())))];
    SceneObject* right = rights[k].get();
    SceneObject* left = TwinOf(right, k);
    Choose(right, left);
    // Both halves leave the level lists, so that twins matched by place still share an index in
    // the next draw.
    rights.erase(rights.begin() + static_cast<std::ptrdiff_t>(k));
    if (left) objects::Remove(levelLeft, left);
  }
}

// A coin toss picks the half that turns fully transparent; it stays active and pickable. A pair
// with one picture already transparent differs as it is and is left alone.
void GameLogicDifference::SetTransparency(SceneObject* leftItem, SceneObject* rightItem) {
  auto* l = leftItem ? leftItem->GetComponent<UIImage>() : nullptr;
  auto* r = rightItem ? rightItem->GetComponent<UIImage>() : nullptr;
  if (!l || !r || l->color.a == 0 || r->color.a == 0) return;
  bool hideLeft = Random::Range(0, 2) == 1;
  (hideLeft ? l : r)->color = {1, 1, 1, 0};
  HelpFunctions::DeactivateShadows(hideLeft ? leftItem : rightItem);
}

// Accepts either twin but reaches the other only through diffPair; without that link just the
// given object is hidden.
void GameLogicDifference::HidePair(SceneObject* object) {
  if (!object) return;
  HideWithShadows(object);
  auto* pick = object->GetComponent<PickItem>();
  if (auto* twin = pick ? objects::Present(pick->diffPair) : nullptr) HideWithShadows(twin);
}

void GameLogicDifference::RemoveInactive() {
  for (const auto& g : exclusiveGroups) {
    if (g.SaveInactive || g.GroupItems.empty()) continue;
    bool anyChosen = false;
    for (const auto& m : g.GroupItems)
      anyChosen = anyChosen || objects::Contains(selectedItemsRight, objects::Present(m));
    if (anyChosen) continue;
    // One random member of a group with nothing chosen stays: with three members and keep = 1,
    // members 0 and 2 are hidden.
    int keep = Random::Range(0, static_cast<int>(g.GroupItems.size()));
    for (int i = 0; i < static_cast<int>(g.GroupItems.size()); ++i)
      if (i != keep) HidePair(objects::Present(g.GroupItems[size_t(i)]));
  }
  if (!drawInactive) {
    for (const auto& h : ObjectList(levelLeft))
      if (auto* l = objects::Present(h); l && !objects::Contains(selectedItemsLeft, l)) HidePair(l);
    return;
  }
  if (drawInactiveLimit <= 0 && GameSettings::maxActiveItemsToDraw <= 0) return;
  // The shuffle makes it random which objects stay, but it ends the index match with levelLeft, so
  // TwinOf's fallback by place no longer holds afterwards.
  HelpFunctions::RandomizeList(levelRight);
  int limit = drawInactiveLimit;
  // Zero means that the level sets no limit of its own and gets what the shared cap leaves: a cap
  // of 30 with 12 pairs chosen gives 18.
  if (limit == 0)
    limit = GameSettings::maxActiveItemsToDraw - static_cast<int>(selectedItemsRight.size());
  int i = 0;
  for (const auto& h : ObjectList(levelRight)) {
    auto* r = objects::Present(h);
    // Objects that are already hidden are passed over, so they do not use up the limit.
    if (!r || objects::Contains(selectedItemsRight, r) || !r->activeInHierarchy()) continue;
    if (i <= limit)
      ++i;
    else
      HidePair(r);
  }
}

// ChangeText has to run before the test, because it sets isNullItems when the count reaches zero.
// That flag stays set, so lastItemAnnounced is what stops a second event.
void GameLogicDifference::CheckCountDifference() {
  --selectedItemsCount;
  ChangeText();
  if (!isNullItems || lastItemAnnounced) return;
  lastItemAnnounced = true;
  auto* rules = GamePlayManager::Instance.get();
  if (rules && rules->RiseEvent(Rule::ET_didFindLastItem, HelpFunctions::GetSceneName(-1), ""))
    if (auto* end = GetComponent<EndGame>()) end->readyToShowEndscreen = false;
}

void GameLogicDifference::ChangeText() {
  std::string text;
  if (selectedItemsCount == 0) {
    // Set ahead of the early return, so that CheckCountDifference learns of the end even on levels
    // that show no closing text.
    isNullItems = true;
    if (!AppController::ShowAutoWellDoneForLevel(HelpFunctions::GetSceneName(-1))) return;
    text = "Well done!";
  } else if (selectedItemsCount >= 1 && selectedItemsCount <= 5) {
    text = std::to_string(selectedItemsCount) + " differences";
  } else {
    text = std::to_string(selectedItemsCount) + " " + LanguageController::TextOf("differences");
  }
  if (auto* list = TextPanelList()) list->DisplayText(true, text);
}

// Matching goes by name, not identity, so either twin may be passed where the two share a name.
// Just the first match leaves each list, and once the name is gone from the left list further
// calls no longer count down.
void GameLogicDifference::DeactivateItem(SceneObject* item) {
  if (!item) return;
  auto removeNamed = [item](ObjectList& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      auto* o = objects::Present(*it);
      if (o && o->name() == item->name()) {
        list.erase(it);
        return true;
      }
    }
    return false;
  };
  // Only a difference still in play counts down.
  if (removeNamed(selectedItemsLeft)) {
    --selectedItemsCount;
    if (selectedItemsCount == 0)
      if (auto* end = GetComponent<EndGame>()) end->readyToShowEndscreen = false;
    ChangeText();
  }
  removeNamed(selectedItemsRight);
  MakePickable(item, false);
}

}  // namespace hr
