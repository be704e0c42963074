#pragma once
#include "play/GameLogicFind.h"

namespace hr {

// The pairs controller: objects are found two by two, two objects of one `group` making a pair.
// It builds as the find controller does, but its random fill takes whole pair groups.
class GameLogicFindPair : public GameLogicFind {
 public:
  static inline Handle<GameLogicFindPair> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void AddRandomItemsToSelectedItems(int maxItems) override;
  void RemoveInactiveItems(int index);
  using GameLogicFind::RemoveInactiveItems;

  // The selected object waiting for its partner, and the one tapped last.
  Handle<SceneObject> oldItem;
  Handle<SceneObject> newItem;

 protected:
  void RegisterInstance() override;

 private:
  // A group of one can never be paired, so its location could never end.
  void ReportSingleMemberGroups() const;
};

}  // namespace hr
