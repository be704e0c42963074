#pragma once
#include "platform/base/Image.h"
#include "platform/render/Renderer.h"

namespace hr {

// Fills triangles into an Image with fixed-point edges (1/256 px), pixel centres, the top-left
// fill rule, bilinear clamp-to-edge sampling and 8-bit blending. The same input always gives the
// same pixels.
class Rasterizer {
 public:
  static void Triangle(Image& target, const PixelRect& clip, const Image* texture, const Vertex& a,
                       const Vertex& b, const Vertex& c, const DrawState& state);
};

}  // namespace hr
