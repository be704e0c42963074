#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/RaycastResult.h"

namespace hr {

class Camera;
class Graphic;
class SceneObject;

// Finds the graphics under a screen point across every canvas, top-most first: canvases in
// reverse draw order, and within one canvas the graphics drawn last first; then, under all of
// the UI, the world sprites and meshes that take rays (WorldRaycaster).
class Raycaster {
 public:
  // Screen pixels, y down.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // A graphic takes the ray when it is a ray-cast target, drawn, inside its rect and every mask
  // above it, not under a group that lets rays through, and its own filter and every filter
  // component on its object (IRaycastFilter) accept the point.
  static bool Hits(const Graphic& graphic, Vec2 screenPoint, Camera* eventCamera = nullptr);
};

}  // namespace hr
