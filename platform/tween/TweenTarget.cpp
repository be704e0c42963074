/*
 * Binds a tween's owner by filling just the handle that matches the constructor used; liveness and
 * activity are then answered by whichever handle still resolves.
 */
#include "platform/tween/TweenTarget.h"

#include "platform/scene/SceneObject.h"

namespace hr {

TweenTarget::TweenTarget(SceneObject& object) : object_(&object), key_(&object) {}
TweenTarget::TweenTarget(Component& component) : component_(&component), key_(&component) {}

bool TweenTarget::alive() const { return object_ || component_; }

// A dead target also reads as inactive.
bool TweenTarget::active() const {
  if (auto* o = object_.get()) return o->activeInHierarchy();
  if (auto* c = component_.get()) return c->gameObject().activeInHierarchy();
  return false;
}

}  // namespace hr
