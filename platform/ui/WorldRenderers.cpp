/*
 * Builds the sorted list of sprites and meshes that cameras draw, and forwards drawing and hit
 * tests to whichever of the two an entry holds. The list is a single static buffer, so a caller
 * that may set off another WorldDrawOrder call while iterating has to copy it first.
 */
#include "platform/ui/WorldRenderers.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/SortingLayers.h"
#include "platform/ui/SpriteRenderer.h"

namespace hr {
namespace {

// Objects under a canvas are drawn by the canvas walk, not by cameras.
void Collect(SceneObject& o, std::vector<WorldRenderer>& out) {
  // Returning here drops the whole subtree, so an active child of an inactive parent is left out
  // too.
  if (!o.activeSelf() || o.GetComponent<Canvas>()) return;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
      out.push_back({s, nullptr, SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder});
    else if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
      out.push_back({nullptr, m, SortingLayers::IndexOf(m->sortingLayerName), m->sortingOrder});
  }
  for (int i = 0; i < o.childCount(); ++i) Collect(*o.GetChild(i), out);
}

}  // namespace

Component& WorldRenderer::component() const {
  return sprite ? static_cast<Component&>(*sprite) : static_cast<Component&>(*mesh);
}

void WorldRenderer::Draw(UiDrawContext& ctx) const {
  if (sprite)
    sprite->Draw(ctx);
  else
    mesh->Draw(ctx);
}

bool WorldRenderer::Hits(Vec2 world) const {
  if (sprite) return sprite->raycastTarget && sprite->ContainsWorldPoint(world);
  return mesh->raycastTarget && mesh->ContainsWorldPoint(world);
}

const std::vector<WorldRenderer>& WorldDrawOrder() {
  // Kept between calls to spare an allocation every frame.
  static std::vector<WorldRenderer> list;
  list.clear();
  for (SceneObject* root : SceneObject::LoadedRoots()) Collect(*root, list);
  // Stable, so entries equal in layer and order keep the order of the walk, parents before
  // children.
  std::stable_sort(list.begin(), list.end(), [](const WorldRenderer& a, const WorldRenderer& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  return list;
}

}  // namespace hr
