#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"

namespace hr {

// Geometry built in code (particles, trails): positions in the owner's local space, uv 0..1 with
// v up (0 at the picture's bottom row), optional per-vertex colours, triangles as index triples.
// `to` takes `from`'s values, in place when the sizes match.
template <class T>
void CopyInPlace(std::vector<T>& to, const std::vector<T>& from) {
  if (to.size() == from.size())
    std::copy(from.begin(), from.end(), to.begin());
  else
    to = from;
}

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;           // empty: all 0,0
  std::vector<Color32> colors32;  // empty: white
  std::vector<int> triangles;
  Rect bounds;  // local, from RecalculateBounds

  void Clear();
  void RecalculateBounds();
  // Takes the other's arrays, in place when the sizes match, so a mesh rewritten every frame
  // allocates nothing.
  void CopyFrom(const Mesh& other);
  // Appends the triangles mapped to pixels, colours multiplied by `tint`. Triangles naming a
  // vertex that does not exist are left out.
  void AppendTo(MeshBuffer& out, const Affine& toPixels, Color32 tint) const;
};

}  // namespace hr

HR_ENUM_NAMES(hr::BlendMode, "Alpha", "Additive", "Premultiplied", "Opaque");
