/*
 * Builds one front-to-back hit list for a screen point. RaycastAll goes through the canvases
 * backwards; Collect flattens each into its graphics in draw order, and Hits tests them from last
 * to first. World hits are appended at the end, so UI hits stay ahead of them whatever their
 * sortingOrder.
 */
#include "platform/ui/Raycaster.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/WorldRaycaster.h"

namespace hr {
namespace {

// Graphics of one draw root in draw order; nested canvases that sort on their own are skipped
// here because they are draw roots of their own.
void Collect(SceneObject& obj, Canvas& root, std::vector<Graphic*>& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!obj.activeInHierarchy()) return;
  if (auto* c = obj.GetComponent<Canvas>();
      c && c != &root && c->isActiveAndEnabled() && c->drawRoot() == c)
    return;
  for (auto* g : obj.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back(g);
  // An object's own graphics go in before those of its children, so children count as drawn on
  // top.
  for (int i = 0; i < obj.childCount(); ++i) Collect(*obj.GetChild(i), root, out);
}

}  // namespace

bool Raycaster::Hits(const Graphic& g, Vec2 p, Camera* eventCamera) {
  if (!g.raycastTarget || !g.isActiveAndEnabled()) return false;
  const SceneObject& obj = g.gameObject();
  // The tests stop at the first refusal, so filter components are asked only about points that
  // passed the rect, mask and group checks.
  return g.ContainsScreenPoint(p) && Mask::IsVisibleThroughMasks(obj, p) &&
         CanvasGroup::BlocksRaycasts(obj) && g.IsRaycastLocationValid(p) &&
         PassesRaycastFilters(obj, p, eventCamera);
}

std::vector<RaycastResult> Raycaster::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> out;
  auto canvases = Canvas::DrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    Camera* camera = canvas.renderCamera();
    std::vector<Graphic*> graphics;
    Collect(canvas.gameObject(), canvas, graphics);
    // The index is signed so the loop can end below zero. It also becomes depth, so the first hit
    // in a canvas has that canvas's highest depth.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
      Graphic* g = graphics[size_t(i)];
      if (!Hits(*g, screenPoint, camera)) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.canvas = &canvas;
      r.camera = camera;
      r.sortingOrder = canvas.sortingOrder;
      r.depth = i;
      r.screenPosition = screenPoint;
      r.worldPosition = canvas.ScreenToWorldPoint(screenPoint);
      out.push_back(std::move(r));
    }
  }
  auto world = WorldRaycaster::RaycastAll(screenPoint);
  out.insert(out.end(), std::make_move_iterator(world.begin()),
             std::make_move_iterator(world.end()));
  return out;
}

}  // namespace hr
