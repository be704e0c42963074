#pragma once
#include "play/GameLogicFind.h"

namespace hr {

// The pairs controller: objects are found two by two. Its own list choice comes later; until
// then it chooses as the find controller does.
class GameLogicFindPair : public GameLogicFind {
 public:
  static inline Handle<GameLogicFindPair> Instance;

  void Fields(FieldVisitor& f) override;
  void OnDestroy() override;
  void AddRandomItemsToSelectedItems(int maxItems) override;
  void RemoveInactiveItems(int index);

  // The selected object waiting for its partner, and the one tapped last.
  Handle<SceneObject> oldItem;
  Handle<SceneObject> newItem;

 protected:
  void RegisterInstance() override;
};

}  // namespace hr
