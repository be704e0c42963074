#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/RaycastResult.h"

namespace hr {

// Finds the world sprites and meshes (ray-cast targets outside canvases) under a screen point,
// top-most first: cameras from the highest depth down, stopping under a camera that clears its
// viewport; within one camera the renderer drawn last first.
class WorldRaycaster {
 public:
  // Screen pixels, y down.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
};

}  // namespace hr
