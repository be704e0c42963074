#include "play/GameLogicDifference.h"

#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace hr {

REGISTER_COMPONENT(GameLogicDifference);

void GameLogicDifference::Fields(FieldVisitor& f) {
  GameLogicFind::Fields(f);
  f("selectedItemsLeft", selectedItemsLeft);
  f("selectedItemsRight", selectedItemsRight);
  f("circle", circle);
}

void GameLogicDifference::RegisterInstance() {
  Instance = this;
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Difference, *this, *this,
                              [this](const SceneObject& o) {
                                return objects::Contains(selectedItemsRight, &o) ||
                                       objects::Contains(selectedItemsLeft, &o);
                              });
}

void GameLogicDifference::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Difference, *this);
}

void GameLogicDifference::CreateSelectedItemsList() {
  selectedItemsCount = static_cast<int>(selectedItemsLeft.size());
  itemsToFind = selectedItemsCount;
}

void GameLogicDifference::DeactivateItem(SceneObject* item) {
  objects::Remove(selectedItemsLeft, item);
  objects::Remove(selectedItemsRight, item);
  CheckCountDifference();
}

void GameLogicDifference::CheckCountDifference() {
  selectedItemsCount = static_cast<int>(selectedItemsLeft.size());
}

}  // namespace hr
