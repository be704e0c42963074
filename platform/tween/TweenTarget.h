#pragma once
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;
class Component;

// What a tween belongs to: a scene object or a component. The tween dies, silently, with it.
class TweenTarget {
 public:
  TweenTarget(SceneObject& object);   // NOLINT: passing the owner itself is the common case
  TweenTarget(Component& component);  // NOLINT

  bool alive() const;
  // Its object is active in the hierarchy; tweens of an inactive target wait, paused.
  bool active() const;
  // Identity for kill-by-target; compare only while alive.
  const void* key() const { return key_; }
  bool Is(const TweenTarget& other) const { return key_ == other.key_ && alive(); }

 private:
  Handle<SceneObject> object_;
  Handle<Component> component_;
  const void* key_;
};

}  // namespace hr
