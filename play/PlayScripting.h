#pragma once
#include "scripting/ScriptPlay.h"

namespace hr {

// The level play as the rule actions reach it: the live game-mode logics, the findable objects,
// the repository and its slots.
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
  bool IsSlot(const SceneObject& object) const override;
  SceneObject* SlotItem(const SceneObject& slot) const override;
  void SetSlotType(SceneObject& slot, int type) override;
  void SetItemTargetable(SceneObject& item, bool targetable) override;
  bool ToRepo(std::string_view itemName) override;
  SceneObject* RepositoryTutorialTarget() const override;
};

}  // namespace hr
