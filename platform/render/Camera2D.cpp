/*
 * Maps points between world units, target pixels and viewport fractions. Pixel conversions share
 * the matrix from WorldToPixel, and viewport conversions share the rectangle from worldBounds.
 * Both are rebuilt from the public fields on each call, so field changes need no refresh.
 */
#include "platform/render/Camera2D.h"

namespace hr {

float Camera2D::halfHeight() const {
  float z = zoom > 0 ? zoom : 1.f;
  float h = orthographicSize / z;
  return h > 0 ? h : 1e-6f;
}

float Camera2D::pixelsPerUnit() const {
  float vh = pixelViewport().height;
  // A viewport with no height gives 1, so worldBounds never divides by zero.
  return vh > 0 ? vh / (2.f * halfHeight()) : 1.f;
}

Rect Camera2D::pixelViewport() const {
  return {viewport.x * targetSize.x, (1.f - viewport.y - viewport.height) * targetSize.y,
          viewport.width * targetSize.x, viewport.height * targetSize.y};
}

Rect Camera2D::worldBounds() const {
  Rect px = pixelViewport();
  float ppu = pixelsPerUnit();
  Vec2 half{px.width / ppu / 2.f, halfHeight()};
  return Rect::MinMax(position - half, position + half);
}

Affine Camera2D::WorldToPixel() const {
  Rect px = pixelViewport();
  float ppu = pixelsPerUnit();
  Vec2 centre = px.center();
  // With a 1280x720 target, size 5 and position (0, 0), ppu is 72, so world (1, 1) lands on pixel
  // (712, 288).
  return {ppu, 0, 0, -ppu, centre.x - position.x * ppu, centre.y + position.y * ppu};
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const { return WorldToPixel().Apply(world); }

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const { return WorldToPixel().Inverse().Apply(screen); }

Vec2 Camera2D::WorldToViewport(Vec2 world) const {
  Rect b = worldBounds();
  if (b.width <= 0 || b.height <= 0) return {};
  return {(world.x - b.x) / b.width, (world.y - b.y) / b.height};
}

Vec2 Camera2D::ViewportToWorld(Vec2 v) const {
  Rect b = worldBounds();
  return {b.x + v.x * b.width, b.y + v.y * b.height};
}

}  // namespace hr
