#include "play/PlayScripting.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PickItem.h"

namespace hr {
namespace {

PlayScripting& Play() {
  static PlayScripting play;
  return play;
}

const bool kPlayLinked [[maybe_unused]] = [] {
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

void PlayScripting::SetItemTargetable(SceneObject& item, bool targetable) {
  if (auto* image = item.GetComponent<UIImage>()) image->raycastTarget = targetable;
}

bool PlayScripting::ToRepo(std::string_view itemName) {
  return PickItem::addToRepository && PickItem::addToRepository(std::string(itemName));
}

}  // namespace hr
