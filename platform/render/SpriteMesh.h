#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"

namespace hr {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int origin = 0;
  float amount = 1.f;     // 0..1
  bool clockwise = true;  // radial only, as seen on screen
};

// Geometry for sprites. Destination rectangles are in local units, y up (x, y is the bottom-left
// corner); toPixels maps local units to target pixels (y down), so it carries the flip.
// A null or invalid sprite gives uv 0..1 over the rectangle: draw it untextured for a plain quad.
// Everything appends to `out`, so several calls can share one buffer.
class SpriteMesh {
 public:
  // The sprite at its native size (rect / pixelsPerUnit), placed so that its pivot is at 0,0.
  static Rect NativeRect(const Sprite& sprite);
  // The sprite's rect over its texture in uv (v down); 0..1 for a null or invalid sprite.
  static Rect UvRect(const Sprite* sprite);
  // Shrinks dest to the sprite's aspect; `align` 0..1 places the result (0.5, 0.5 centres it).
  static Rect FitAspect(const Sprite* sprite, Rect dest, Vec2 align = {0.5f, 0.5f});

  // An upright quad straight in target pixels (y down, uv v = 0 at the top): text images,
  // read-back pictures, solid rectangles.
  static void Quad(Rect pixels, Color32 color, MeshBuffer& out, Rect uv = {0, 0, 1, 1});

  static void Simple(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                     MeshBuffer& out, bool preserveAspect = false);
  // Nine-slice: corners keep their size (border pixels * borderScale local units, shrunk when the
  // rectangle is too small for both), edges stretch along one axis, the centre along both.
  static void Sliced(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                     MeshBuffer& out, float borderScale = 1.f, bool fillCenter = true);
  // Part of the sprite, cut straight (horizontal, vertical) or around its centre (radial).
  static void Filled(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                     const FillSettings& fill, MeshBuffer& out, bool preserveAspect = false);
};

}  // namespace hr
