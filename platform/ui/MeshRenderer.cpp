#include "platform/ui/MeshRenderer.h"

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
  f("sortingOrder", sortingOrder);
}

void MeshRenderer::Draw(UiDrawContext& ctx) {
  if (mesh.triangles.empty()) return;
  Color c = color;
  c.a *= ctx.alpha;
  if (c.a <= 0) return;
  const Image* tex = texture.sprite ? texture.sprite->texture.get() : nullptr;
  DrawState state{blendMode, grayscale};
  mesh.AppendTo(ctx.Batch(tex, state), ctx.worldToPixel * transform().localToWorld(),
                Color32::From(c));
}

}  // namespace hr
