#pragma once
#include <string>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// Findable objects of which at most one plays at a time.
struct ExclusiveGroup {
  ExclusiveGroup() = default;
  ExclusiveGroup(std::string group, const std::vector<Handle<SceneObject>>& groupItems,
                 bool saveInactive)
      : Group(std::move(group)), GroupItems(groupItems), SaveInactive(saveInactive) {}

  std::string Group;
  std::vector<Handle<SceneObject>> GroupItems;
  // Members that lose the choice stay visible instead of being hidden.
  bool SaveInactive = false;

  bool Holds(const SceneObject* object) const;
  std::string ToString() const { return Group + ":" + (SaveInactive ? "True" : "False"); }
  void Fields(FieldVisitor& f) {
    f("Group", Group);
    f("GroupItems", GroupItems);
    f("SaveInactive", SaveInactive);
  }
};

}  // namespace hr
