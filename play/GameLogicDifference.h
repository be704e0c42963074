#pragma once
#include "platform/scene/Fields.h"
#include "play/GameLogicFind.h"

namespace hr {

// The differences controller: twins on a left and a right picture. Its own list choice comes
// later; until then every listed twin counts as one difference.
class GameLogicDifference : public GameLogicFind {
 public:
  static inline Handle<GameLogicDifference> Instance;

  void Fields(FieldVisitor& f) override;
  void OnDestroy() override;
  void CreateSelectedItemsList() override;
  void DeactivateItem(SceneObject* item) override;
  void CheckCountDifference();

  ObjectList selectedItemsLeft;
  ObjectList selectedItemsRight;
  TemplateRef circle;
  bool levelPanelIsMoving = false;

 protected:
  void RegisterInstance() override;
};

}  // namespace hr
