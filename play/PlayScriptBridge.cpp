/*
 * Carries rule actions to whichever game-mode logics are live, and reads or changes PickItem state
 * on single objects. Logic calls go through one helper that skips absent instances, so with none
 * running the commands do nothing and the item query answers false. Objects without a PickItem are
 * tolerated throughout.
 */
#include "play/PlayScriptBridge.h"

#include "platform/scene/SceneObject.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PickItem.h"

namespace hr {
namespace {

// Find, pairs and differences, each while it runs, in that order.
template <class Fn>
void EachLiveLogic(Fn&& fn) {
  // All three are handled through their GameLogicFind base, so one callback serves every mode.
  GameLogicFind* logics[] = {GameLogicFind::Instance.get(), GameLogicFindPair::Instance.get(),
                             GameLogicDifference::Instance.get()};
  for (auto* logic : logics)
    if (logic) fn(*logic);
}

}  // namespace

// One live logic with a nonzero count is enough: counts of 0 and 2 give true. The test is for
// nonzero, so a negative count also reads as items left.
bool PlayScriptBridge::AnyItemsLeft() const {
  bool left = false;
  EachLiveLogic([&left](GameLogicFind& logic) { left = left || logic.selectedItemsCount != 0; });
  return left;
}

bool PlayScriptBridge::IsDifferenceScene() const {
  return GameLogicDifference::Instance.get() != nullptr;
}

bool PlayScriptBridge::IsPuzzleScene() const { return GameLogicPuzzle::Instance.get() != nullptr; }

// An empty result means the object has no PickItem, which keeps it distinct from every real type.
std::optional<ScriptPlay::ItemType> PlayScriptBridge::GetItemType(const SceneObject& object) const {
  auto* item = object.GetComponent<PickItem>();
  return item ? std::optional(item->type) : std::nullopt;
}

void PlayScriptBridge::SetItemType(SceneObject& object, ItemType type) {
  if (auto* item = object.GetComponent<PickItem>()) item->type = type;
}

bool PlayScriptBridge::IsEntrance(const SceneObject& object) const {
  auto* item = object.GetComponent<PickItem>();
  return item && item->isEntrance;
}

void PlayScriptBridge::AddItemToTextPanel(SceneObject& object) {
  EachLiveLogic([&object](GameLogicFind& logic) { logic.AddItemToTextPanel(&object); });
}

void PlayScriptBridge::DeactivateItem(SceneObject& object) {
  EachLiveLogic([&object](GameLogicFind& logic) { logic.DeactivateItem(&object); });
}

void PlayScriptBridge::SelectItemToHint(SceneObject& object) {
  EachLiveLogic([&object](GameLogicFind& logic) { logic.selectedItemToHint = &object; });
}

}  // namespace hr
