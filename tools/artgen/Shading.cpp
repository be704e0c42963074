/*
 * Turns flat masks into lit shapes and makes the finishing passes for object pictures. Volume and
 * Contour get their soft bands by subtracting a moved or shrunken, blurred copy of a shape from
 * itself. Outlined and Contour read a picture's alpha and return a new canvas of the same size.
 */
#include "tools/artgen/Shading.h"

#include <cmath>

namespace hr::artgen {

void Volume(Canvas& c, const Mask& shape, const Paint& base, float depth, float light, float dark) {
  c.Fill(shape, base);
  int d = std::max(1, int(std::lround(depth)));
  Mask shadow = shape;
  // Moving the copy up and left uncovers the lower right edge, which is darkened. The shift is at
  // least one pixel, even for a tiny depth.
  shadow.Subtract(shape.Shifted(-d, -d).Blurred(depth * 1.2f));
  c.Fill(shadow, Rgba{0.05f, 0.02f, 0.08f, 1}, dark);
  Mask glow = shape;
  glow.Subtract(shape.Shifted(d, d).Blurred(depth * 1.2f));
  c.Fill(glow, Rgba{1, 0.97f, 0.88f, 1}, light);
}

void Cylinder(Canvas& c, const Mask& shape, Rgba base, float left, float right, float light,
              float dark) {
  Paint p = Paint::Linear({left, 0}, {right, 0},
                          {{0, Shade(base, -0.25f)},
                           {0.22f, Shade(base, light)},
                           {0.45f, base},
                           {0.85f, Shade(base, -dark)},
                           {1, Shade(base, -dark * 0.7f)}});
  c.Fill(shape, p);
}

void Gloss(Canvas& c, const Mask& shape, V2 at, float rx, float ry, float opacity, float angle) {
  Mask g = Mask::Ellipse(at, rx, ry, angle).Blurred(std::min(rx, ry) * 0.6f);
  g.Intersect(shape);
  c.Fill(g, Rgba{1, 1, 1, 1}, opacity);
}

Canvas Outlined(const Canvas& obj, Rgba color, float opacity) {
  Canvas out(obj.Width(), obj.Height());
  Mask rim = obj.Alpha().Dilated(1).Blurred(1.2f);
  rim.Scale(1.6f);
  out.Fill(rim, color, opacity);
  out.Draw(obj, 0, 0);
  return out;
}

Canvas Contour(const Canvas& obj) {
  // The loop drops alpha up to 0.2 and makes it solid from 0.6, with a smooth ramp between.
  Mask body = obj.Alpha();
  // Faint glows (a flame's halo) should not count as part of the outline.
  for (int y = 0; y < body.Height(); ++y)
    for (int x = 0; x < body.Width(); ++x)
      body.Local(x, y) = SmoothStep(0.2f, 0.6f, body.Local(x, y));
  Canvas out(obj.Width(), obj.Height());
  out.Fill(body, Hex(0x2a2019));
  Mask rim = body;
  // The rim is taken from inside the body, so the silhouette does not outgrow the object.
  rim.Subtract(body.Eroded(3).Blurred(1.5f));
  out.Fill(rim, Hex(0xf6e7b4));
  return out;
}

}  // namespace hr::artgen
