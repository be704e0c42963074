/*
 * Shows a picture as one quad over the object's rect, with uvRect choosing the part seen.
 * mainTexture picks the source, and preferredSize measures that same source.
 */
#include "platform/ui/RawImage.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

REGISTER_COMPONENT(RawImage);

void RawImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("texture", texture);
  f("uvRect", uvRect);
}

const Image* RawImage::mainTexture() const {
  if (renderTexture) return renderTexture->image().get();
  if (image) return image.get();
  return texture.sprite ? texture.sprite->texture.get() : nullptr;
}

// The size of the visible window in image pixels: a 200 by 100 image with a uvRect 0.5 wide and 1
// high prefers 100 by 100.
Vec2 RawImage::preferredSize() {
  const Image* img = mainTexture();
  if (!img) return {0, 0};
  return {img->width * uvRect.width, img->height * uvRect.height};
}

void RawImage::PopulateMesh(const Affine& toPixels, Color32 c, MeshBuffer& out) {
  const RectTransform* rt = gameObject().rect();
  if (!rt) return;
  Rect r = rt->rect();
  // uvRect is y up; vertex v runs down from the image's top row.
  float u0 = uvRect.xMin(), u1 = uvRect.xMax();
  // Flips the window to v down: yMin 0.25 and yMax 0.75 give vBottom 0.75 and vTop 0.25.
  float vBottom = 1.f - uvRect.yMin(), vTop = 1.f - uvRect.yMax();
  auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.push_back({toPixels.Apply(r.min()), {u0, vBottom}, c});
  out.vertices.push_back({toPixels.Apply({r.xMin(), r.yMax()}), {u0, vTop}, c});
  out.vertices.push_back({toPixels.Apply(r.max()), {u1, vTop}, c});
  out.vertices.push_back({toPixels.Apply({r.xMax(), r.yMin()}), {u1, vBottom}, c});
  // Corners were pushed as bottom-left, top-left, top-right, bottom-right, so these two triangles
  // share the diagonal 0-2.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
}

}  // namespace hr
