#pragma once
#include "scripting/ScriptPlay.h"

namespace hr {

// The level play as the rule actions reach it: the live game-mode logics and the findable
// objects. The repository and its slots come later; until then a scene has none.
class PlayScripting : public ScriptPlay {
 public:
  bool AnyItemsLeft() const override;
  bool IsDifferenceScene() const override;
  bool IsPuzzleScene() const override;
  std::optional<ItemType> GetItemType(const SceneObject& object) const override;
  void SetItemType(SceneObject& object, ItemType type) override;
  bool IsEntrance(const SceneObject& object) const override;
  void AddItemToTextPanel(SceneObject& object) override;
  void DeactivateItem(SceneObject& object) override;
  void SelectItemToHint(SceneObject& object) override;
  bool IsSlot(const SceneObject&) const override { return false; }
  SceneObject* SlotItem(const SceneObject&) const override { return nullptr; }
  void SetSlotType(SceneObject&, int) override {}
  void SetItemTargetable(SceneObject& item, bool targetable) override;
  bool ToRepo(std::string_view itemName) override;
  SceneObject* RepositoryTutorialTarget() const override { return nullptr; }
};

}  // namespace hr
