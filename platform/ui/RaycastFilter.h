#pragma once
#include "platform/base/Math.h"

namespace hr {

class Camera;
class SceneObject;

// A component that narrows where its object takes rays (a picture's opaque pixels, a round
// button). The event system asks every enabled one on the object a ray reaches, UI or world;
// all must accept for the object to be hit.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  // screenPoint: pixels of the screen, y down. eventCamera: the camera that shows the object;
  // null for an overlay canvas.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) = 0;
};

// True when no enabled filter on `obj` refuses the point.
bool PassesRaycastFilters(const SceneObject& obj, Vec2 screenPoint, Camera* eventCamera);

}  // namespace hr
