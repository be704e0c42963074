#pragma once
#include "platform/scene/Fields.h"
#include "play/GameLogicFind.h"

namespace hr {

// The differences controller: every difference is a pair of twins, one on the left picture and
// one on the right; one twin of each chosen pair is made invisible so that the pictures differ.
class GameLogicDifference : public GameLogicFind {
 public:
  static inline Handle<GameLogicDifference> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  void CreateSelectedItemsList() override;
  void DeactivateItem(SceneObject* item) override;
  using GameLogicFind::AddRandomItemsToSelectedItems;

  void CheckCountDifference();
  void ChangeText();
  void AddItems(const ObjectList& items);
  void AddRandomItemsToSelectedItems(ObjectList& levelRight);
  ObjectList GetItemsInRect(float levelWidth, Rect rect, const ObjectList& items);
  void SetTransparency(SceneObject* leftItem, SceneObject* rightItem);
  void RemoveInactive();

  ObjectList levelRight;
  ObjectList levelLeft;
  ObjectList selectedItemsRight;
  ObjectList selectedItemsLeft;
  ObjectList itemsInFocus;
  TemplateRef circle;
  bool levelPanelIsMoving = false;

 protected:
  void RegisterInstance() override;

 private:
  // The twin of a right-hand object: its `diffPair`, else the object at the same place on the left.
  SceneObject* TwinOf(SceneObject* right, size_t index) const;
  void Choose(SceneObject* right, SceneObject* left);
  void HidePair(SceneObject* right);
};

}  // namespace hr
