/*
 * Draws a mesh with a look resolved from its own fields, the shared material and the property
 * block, and tests points against the same triangles. Both use the object's localToWorld, so hits
 * follow the geometry rather than a bounding box. The hit test looks at neither raycastTarget nor
 * colour.
 */
#include "platform/ui/MeshRenderer.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Fields(FieldVisitor& f) {
  f("texture", texture);
  f("color", color);
  f("blendMode", blendMode);
  f("grayscale", grayscale);
  f("sortingLayerName", sortingLayerName);
  f("sortingOrder", sortingOrder);
  f("raycastTarget", raycastTarget);
  f("material", sharedMaterial);
  f("properties", properties_);
}

void MeshRenderer::Draw(UiDrawContext& ctx) {
  if (mesh.triangles.empty()) return;
  const Image* own = texture.sprite ? texture.sprite->texture.get() : nullptr;
  DrawLook look =
      ResolveLook(own, color, {blendMode, grayscale}, sharedMaterial.get(), properties_);
  // The context's alpha is applied after the look is resolved, so it also fades a colour that came
  // from there. Returning at zero comes before a batch is requested.
  look.color.a *= ctx.alpha;
  if (look.color.a <= 0) return;
  mesh.AppendTo(ctx.Batch(look.texture, look.state), ctx.worldToPixel * transform().localToWorld(),
                Color32::From(look.color));
}

bool MeshRenderer::ContainsWorldPoint(Vec2 world) const {
  Affine toWorld = transform().localToWorld();
  // A zero determinant means the object is scaled flat, so there is no inverse to bring the point
  // into local space.
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  Vec2 p = toWorld.Inverse().Apply(world);
  const auto& v = mesh.vertices;
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    int idx[3] = {mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]};
    if (std::any_of(std::begin(idx), std::end(idx),
                    [&](int k) { return k < 0 || size_t(k) >= v.size(); }))
      continue;
    Vec2 a{v[size_t(idx[0])].x, v[size_t(idx[0])].y}, b{v[size_t(idx[1])].x, v[size_t(idx[1])].y},
        c{v[size_t(idx[2])].x, v[size_t(idx[2])].y};
    // With all three corners on one point every cross product below would be zero, and any point
    // would count as a hit.
    if (cross(a, b, c) == 0) continue;  // unused particle quads sit folded on one point
    // The signs tell which side of each edge p is on. For (0,0), (4,0), (0,4), the point (1,1)
    // gives 4, 8, 4 and is inside; (5,5) gives 20, -24, 20 and is outside. A point on an edge
    // gives zero and counts as inside.
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;  // either winding
  }
  return false;
}

}  // namespace hr
