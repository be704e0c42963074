/*
 * Serves script rules from the live game logics, the findable objects and the repository slots. A
 * static initializer registers the single instance with ScriptPlay, so no explicit setup call is
 * needed here. Each request then looks up the current instances or components afresh and falls
 * back to false, null or no action when they are absent.
 */
#include "play/PlayScripting.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PickItem.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"

namespace hr {
namespace {

// Built on first call, so the initializer below can use it whatever the order of static
// construction across source files.
PlayScripting& Play() {
  static PlayScripting play;
  return play;
}

const bool kPlayLinked [[maybe_unused]] = [] {
  // An implementation that is already registered is kept; this one only fills an empty place.
  if (!ScriptPlay::Current()) ScriptPlay::Set(&Play());
  return true;
}();

template <class Fn>
void EachLive(Fn&& fn) {
  if (auto* f = GameLogicFind::Instance.get()) fn(*f);
  if (auto* p = GameLogicFindPair::Instance.get()) fn(*p);
  if (auto* d = GameLogicDifference::Instance.get()) fn(*d);
}

PickItem* Pick(const SceneObject& o) { return o.GetComponent<PickItem>(); }

}  // namespace

// Either list being non-empty counts as items left. A difference logic is also asked for its
// counter, so with both lists empty and selectedItemsCount at 2 the answer is still true.
bool PlayScripting::AnyItemsLeft() const {
  bool left = false;
  EachLive([&left](GameLogicFind& logic) {
    left = left || !logic.activeItems.empty() || !logic.selectedItems.empty();
  });
  if (auto* d = GameLogicDifference::Instance.get()) left = left || d->selectedItemsCount > 0;
  return left;
}

bool PlayScripting::IsDifferenceScene() const { return GameLogicDifference::Instance.get(); }
bool PlayScripting::IsPuzzleScene() const { return GameLogicPuzzle::Instance.get(); }

std::optional<PlayScripting::ItemType> PlayScripting::GetItemType(const SceneObject& object) const {
  auto* p = Pick(object);
  return p ? std::optional<ItemType>(p->type) : std::nullopt;
}

void PlayScripting::SetItemType(SceneObject& object, ItemType type) {
  if (auto* p = Pick(object)) p->type = type;
}

bool PlayScripting::IsEntrance(const SceneObject& object) const {
  auto* p = Pick(object);
  return p && p->isEntrance;
}

// Goes only to the find and pairs logics; unlike the two calls below, it leaves a live difference
// logic out.
void PlayScripting::AddItemToTextPanel(SceneObject& object) {
  if (auto* f = GameLogicFind::Instance.get()) f->AddItemToTextPanel(&object);
  if (auto* p = GameLogicFindPair::Instance.get()) p->AddItemToTextPanel(&object);
}

void PlayScripting::DeactivateItem(SceneObject& object) {
  EachLive([&object](GameLogicFind& logic) { logic.DeactivateItem(&object); });
}

void PlayScripting::SelectItemToHint(SceneObject& object) {
  EachLive([&object](GameLogicFind& logic) { logic.selectedItemToHint = &object; });
}

bool PlayScripting::IsSlot(const SceneObject& object) const {
  return object.GetComponent<PlaceKeysController>();
}

// Null covers both an object that is no slot and a slot holding nothing; IsSlot tells them apart.
SceneObject* PlayScripting::SlotItem(const SceneObject& slot) const {
  auto* place = slot.GetComponent<PlaceKeysController>();
  return place ? place->keyAtThePlace.get() : nullptr;
}

// The number is cast without a range check, so callers must pass a valid ItemType value. Any value
// other than active makes the slot ignore enter, exit and taps.
void PlayScripting::SetSlotType(SceneObject& slot, int type) {
  if (auto* place = slot.GetComponent<PlaceKeysController>())
    place->type = static_cast<ItemType>(type);
}

// The image's raycast flag and the key's own flag are set together to keep them in step; either
// component may be missing.
void PlayScripting::SetItemTargetable(SceneObject& item, bool targetable) {
  if (auto* image = item.GetComponent<UIImage>()) image->raycastTarget = targetable;
  if (auto* key = item.GetComponent<TransformKeys>()) key->isTargetable = targetable;
}

bool PlayScripting::ToRepo(std::string_view itemName) {
  return PickItem::ToRepository(std::string(itemName));
}

// Returns the repository item, not the slot it fits. Only the front entry is considered: if no
// active slot waits for it, the result is null even when a later entry would match.
SceneObject* PlayScripting::RepositoryTutorialTarget() const {
  auto* repo = RepositoryCatcher::Instance.get();
  if (!repo || repo->slots.empty() || repo->repoItems.empty()) return nullptr;
  auto* first = repo->repoItems.front().get();
  auto* key = first ? first->GetComponent<TransformKeys>() : nullptr;
  if (!key || !first->activeInHierarchy()) return nullptr;
  for (auto& s : repo->slots) {
    auto* place = s.get() ? s->GetComponent<PlaceKeysController>() : nullptr;
    if (place && place->IsActive() && place->Waits(key->repoID)) return first;
  }
  return nullptr;
}

}  // namespace hr
