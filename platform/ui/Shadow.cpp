/*
 * Builds a shadow by appending a shifted, tinted copy of a mesh to another buffer. AppendCopies
 * turns the distance into pixels, and AppendCopy does the copying.
 */
#include "platform/ui/Shadow.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(Shadow);

void Shadow::Fields(FieldVisitor& f) {
  f("effectColor", effectColor);
  f("effectDistance", effectDistance);
  f("useGraphicAlpha", useGraphicAlpha);
}

void Shadow::AppendCopies(const MeshBuffer& src, const Affine& toPixels, float groupAlpha,
                          MeshBuffer& dst) const {
  AppendCopy(src, toPixels.ApplyVector(effectDistance), groupAlpha, dst);
}

void Shadow::AppendCopy(const MeshBuffer& src, Vec2 offset, float groupAlpha,
                        MeshBuffer& dst) const {
  Color c = effectColor;
  c.a *= groupAlpha;
  Color32 tint = Color32::From(c);
  // Taken before vertices are added: with 8 already there, source index 2 becomes 10.
  auto base = static_cast<uint32_t>(dst.vertices.size());
  // src and dst must be different buffers, since growing dst would invalidate this walk.
  for (Vertex v : src.vertices) {
    v.pos += offset;
    // Adding 127 rounds to nearest: alphas 128 and 127 give 64, not 63.
    uint8_t a =
        useGraphicAlpha ? static_cast<uint8_t>((unsigned(tint.a) * v.color.a + 127) / 255) : tint.a;
    v.color = {tint.r, tint.g, tint.b, a};
    dst.vertices.push_back(v);
  }
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace hr
