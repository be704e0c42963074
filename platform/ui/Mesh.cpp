/*
 * Holds geometry as parallel arrays and turns it into pixel-space vertices and indices for
 * drawing. Code fills the arrays directly, and RecalculateBounds must be called after vertices
 * change, since nothing else here derives the bounds. AppendTo adds to whatever the buffer already
 * holds.
 */
#include "platform/ui/Mesh.h"

#include <algorithm>

namespace hr {

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors32.clear();
  triangles.clear();
  bounds = {};
}

void Mesh::CopyFrom(const Mesh& other) {
  CopyInPlace(vertices, other.vertices);
  CopyInPlace(uv, other.uv);
  CopyInPlace(colors32, other.colors32);
  CopyInPlace(triangles, other.triangles);
  bounds = other.bounds;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the bounds of a mesh
  // that lies away from it.
  Vec2 mn{vertices[0].x, vertices[0].y}, mx = mn;
  for (const Vec3& v : vertices) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
  }
  bounds = Rect::MinMax(mn, mx);
}

namespace {

// Multiplies two 0..255 channels with rounding: 255 leaves the other value unchanged, and 128 by
// 128 gives 16511 / 255 = 64.
uint8_t Mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * b + 127) / 255); }

}  // namespace

void Mesh::AppendTo(MeshBuffer& out, const Affine& toPixels, Color32 tint) const {
  const size_t n = vertices.size();
  // Indices are relative to this mesh, so with 4 vertices already in the buffer the triangle 0,1,2
  // is written as 4,5,6.
  const auto base = static_cast<uint32_t>(out.vertices.size());
  const bool hasUv = uv.size() == n, hasColors = colors32.size() == n;
  for (size_t i = 0; i < n; ++i) {
    Vec2 t = hasUv ? Vec2{uv[i].x, 1.f - uv[i].y} : Vec2{};
    Color32 c = hasColors ? colors32[i] : Color32{};
    c = {Mul(c.r, tint.r), Mul(c.g, tint.g), Mul(c.b, tint.b), Mul(c.a, tint.a)};
    out.vertices.push_back({toPixels.Apply({vertices[i].x, vertices[i].y}), t, c});
  }
  // Written as i + 2 so that an empty list cannot wrap below zero and a trailing incomplete triple
  // is ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
    out.indices.insert(out.indices.end(),
                       {base + uint32_t(a), base + uint32_t(b), base + uint32_t(c)});
  }
}

}  // namespace hr
