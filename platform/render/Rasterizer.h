#pragma once
#include <span>

#include "platform/base/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace hr {

// Fills triangles into an Image with fixed-point edges (1/256 px), pixel centres, the top-left
// fill rule, bilinear clamp-to-edge sampling and 8-bit blending. The same input always gives the
// same pixels.
class Rasterizer {
 public:
  // Pixels inside a hidden rectangle are left as they are (a later opaque draw covers them); the
  // others come out exactly as without it. Returns how many pixels were written.
  static int64_t Triangle(Image& target, const PixelRect& clip, const Image* texture,
                          const Vertex& a, const Vertex& b, const Vertex& c, const DrawState& state,
                          std::span<const PixelRect> hidden = {});
  // The same, writing only the columns x0..x1 - 1 of `columns` and the rows of `clip`; every
  // pixel written comes out as the call without `columns` draws it (a row's rounding starts where
  // the clip lets it, not where the columns do).
  static int64_t Triangle(Image& target, const PixelRect& clip, const PixelRect& columns,
                          const Image* texture, const Vertex& a, const Vertex& b, const Vertex& c,
                          const DrawState& state, std::span<const PixelRect> hidden = {});
  // What drawing `src` over `dst` with the blend mode gives, as Triangle would for an untextured
  // pixel of that colour.
  static Color32 Blend(BlendMode mode, Color32 dst, Color32 src);
  // Sets every pixel of the rectangle (inside the target) outside the hidden ones to the colour.
  static int64_t Fill(Image& target, const PixelRect& rect, Color32 color,
                      std::span<const PixelRect> hidden = {});
  // The pixels Triangle is sure to cover with both triangles, when together they are an
  // axis-aligned rectangle cut along a diagonal; otherwise an empty rectangle.
  static PixelRect QuadInterior(const Vertex* first[3], const Vertex* second[3]);
  // All the pixels Triangle covers with such a pair (centres on the left and top edges count);
  // empty when the pair is no such rectangle.
  static PixelRect QuadCover(const Vertex* first[3], const Vertex* second[3]);
};

}  // namespace hr
