#include "platform/ui/RaycastFilter.h"

#include "platform/scene/SceneObject.h"

namespace hr {

bool PassesRaycastFilters(const SceneObject& obj, Vec2 screenPoint, Camera* eventCamera) {
  // By index: a filter may add a component while it is asked.
  const auto& components = obj.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    auto* filter = dynamic_cast<IRaycastFilter*>(c);
    if (filter && c->isActiveAndEnabled() &&
        !filter->IsRaycastLocationValid(screenPoint, eventCamera))
      return false;
  }
  return true;
}

}  // namespace hr
