/*
 * Draws a sprite under its object's transform and answers bounds and point queries about the same
 * shape. All three go through one matrix, so what is drawn, hit and measured agrees, flips
 * included.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/render/SpriteMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Fields(FieldVisitor& f) {
  f("sprite", sprite);
  f("color", color);
  f("flipX", flipX);
  f("flipY", flipY);
  f("sortingLayerName", sortingLayerName);
  f("sortingOrder", sortingOrder);
  f("grayscale", grayscale);
  f("raycastTarget", raycastTarget);
  f("material", sharedMaterial);
  f("properties", properties_);
}

Affine SpriteRenderer::spriteToWorld() const {
  // The flip stands on the right, so it mirrors the sprite about its local origin before the
  // object turns or scales it: flipX takes (2, 1) to (-2, 1).
  return transform().localToWorld() * Affine::Scale({flipX ? -1.f : 1.f, flipY ? -1.f : 1.f});
}

void SpriteRenderer::Draw(UiDrawContext& ctx) {
  const Sprite* s = sprite.get();
  if (!s || !s->valid()) return;
  DrawState own;
  own.grayscale = grayscale;
  DrawLook look = ResolveLook(s->texture.get(), color, own, sharedMaterial.get(), properties_);
  // The context's alpha is applied after the look is resolved, so it also fades colours that come
  // from there.
  look.color.a *= ctx.alpha;
  if (look.color.a <= 0) return;
  SpriteMesh::Simple(s, SpriteMesh::NativeRect(*s), ctx.worldToPixel * spriteToWorld(),
                     Color32::From(look.color), ctx.Batch(look.texture, look.state));
}

bool SpriteRenderer::ContainsWorldPoint(Vec2 world) const {
  const Sprite* s = sprite.get();
  Affine toWorld = spriteToWorld();
  // A zero determinant means the object is scaled flat and has no inverse, so it can't be hit.
  if (!s || !s->valid() || toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  return SpriteMesh::NativeRect(*s).Contains(toWorld.Inverse().Apply(world));
}

Rect SpriteRenderer::bounds() const {
  const Sprite* s = sprite.get();
  Vec3 p = transform().position();
  if (!s || !s->valid()) return {p.x, p.y, 0, 0};
  return spriteToWorld().ApplyBounds(SpriteMesh::NativeRect(*s));
}

}  // namespace hr
