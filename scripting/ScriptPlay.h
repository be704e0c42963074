#pragma once
#include <optional>
#include <string_view>

#include "core/GameSettings.h"

#include "scripting/ScriptBridge.h"

namespace hr {

class SceneObject;

// What the rule actions ask of the level play: the live game-mode logics, the findable objects
// (`PickItem`), the repository and its slots. The level play registers one implementation; without
// it no object counts as findable and these actions do nothing.
class ScriptPlay : public ScriptBridge<ScriptPlay> {
 public:
  using ItemType = GameSettings::ItemType;

  virtual ~ScriptPlay() = default;
  // Whether any live logic still has objects to find.
  virtual bool AnyItemsLeft() const = 0;
  virtual bool IsDifferenceScene() const = 0;
  virtual bool IsPuzzleScene() const = 0;

  // The findable object on `object`; none when it has no `PickItem`.
  virtual std::optional<ItemType> GetItemType(const SceneObject& object) const = 0;
  virtual void SetItemType(SceneObject& object, ItemType type) = 0;
  virtual bool IsEntrance(const SceneObject& object) const = 0;
  // On every live logic.
  virtual void AddItemToTextPanel(SceneObject& object) = 0;
  virtual void DeactivateItem(SceneObject& object) = 0;
  virtual void SelectItemToHint(SceneObject& object) = 0;

  // A repository slot (`PlaceKeysController`) on `object`.
  virtual bool IsSlot(const SceneObject& object) const = 0;
  virtual SceneObject* SlotItem(const SceneObject& slot) const = 0;  // `keyAtThePlace`
  virtual void SetSlotType(SceneObject& slot, int type) = 0;
  virtual void SetItemTargetable(SceneObject& item, bool targetable) = 0;
  // Into the next free cell of the repository, shown first; false without one.
  virtual bool ToRepo(std::string_view itemName) = 0;
  // The first repository item when it is active and a switched-on slot waits for it.
  virtual SceneObject* RepositoryTutorialTarget() const = 0;
};

}  // namespace hr
