#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace hr {

struct Vertex {
  Vec2 pos;       // target pixels, y down, origin top-left
  Vec2 uv;        // 0..1 over the texture, v = 0 at the image's top row
  Color32 color;  // multiplies every channel of the texel
};

// Triangles waiting to be drawn with one texture and one DrawState.
struct MeshBuffer {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
};

}  // namespace hr
