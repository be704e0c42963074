#pragma once
#include "scripting/ScriptPlay.h"

namespace hr {

// The rule actions' way to the live game-mode logics and the findable objects.
class PlayScriptBridge final : public ScriptPlay {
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
  // The repository is not part of the play yet: no object is a slot and nothing goes into it.
  bool IsSlot(const SceneObject&) const override { return false; }
  SceneObject* SlotItem(const SceneObject&) const override { return nullptr; }
  void SetSlotType(SceneObject&, int) override {}
  void SetItemTargetable(SceneObject&, bool) override {}
  bool ToRepo(std::string_view) override { return false; }
  SceneObject* RepositoryTutorialTarget() const override { return nullptr; }
};

}  // namespace hr
