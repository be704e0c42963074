/*
 * Tests membership by address, refusing null so that it cannot match an empty handle.
 */
#include "play/ExclusiveGroup.h"

#include <algorithm>

namespace hr {

bool ExclusiveGroup::Holds(const SceneObject* object) const {
  return object && std::any_of(GroupItems.begin(), GroupItems.end(),
                               [object](const auto& m) { return m.get() == object; });
}

}  // namespace hr
