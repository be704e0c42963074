#include "platform/ui/WorldRaycaster.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/WorldRenderers.h"

namespace hr {

std::vector<RaycastResult> WorldRaycaster::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> out;
  auto cameras = Camera::allCameras();
  const std::vector<WorldRenderer> renderers = WorldDrawOrder();  // filters may change the scene
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera& cam = **it;
    if (cam.targetTexture) continue;  // draws into a picture, not onto the screen
    Camera2D view = cam.view();
    if (!view.pixelViewport().Contains(screenPoint)) continue;
    Vec2 world = view.ScreenToWorld(screenPoint);
    for (int i = static_cast<int>(renderers.size()) - 1; i >= 0; --i) {
      const WorldRenderer& r = renderers[size_t(i)];
      Component& c = r.component();
      if (!r.Hits(world)) continue;
      // Every camera draws every world renderer; the top-most one that shows it answers.
      if (std::any_of(out.begin(), out.end(),
                      [&](const RaycastResult& h) { return h.renderer.get() == &c; }))
        continue;
      if (!PassesRaycastFilters(c.gameObject(), screenPoint, &cam)) continue;
      RaycastResult hit;
      hit.gameObject = &c.gameObject();
      hit.renderer = &c;
      hit.camera = &cam;
      hit.sortingOrder = r.order;
      hit.depth = i;
      hit.screenPosition = screenPoint;
      hit.worldPosition = world;
      out.push_back(std::move(hit));
    }
    // What lower cameras drew here is painted over.
    if (cam.clearFlags == CameraClearFlags::SolidColor) break;
  }
  return out;
}

}  // namespace hr
