#pragma once
#include "platform/base/Math.h"

namespace hr {

// Orthographic 2D camera. World units are y up; screen pixels are y down from the target's top-left;
// viewport coordinates are 0..1 inside the camera's viewport, (0,0) bottom-left.
class Camera2D {
 public:
  Vec2 position;                 // world point at the viewport's centre
  float orthographicSize = 5.f;  // half the viewport height in world units at zoom 1
  float zoom = 1.f;              // 2 shows half as much of the world, twice as large
  Rect viewport{0, 0, 1, 1};     // 0..1 of the target, (0,0) bottom-left
  int depth = 0;                 // cameras draw in increasing depth
  Vec2 targetSize{1280, 720};    // pixels of the target this camera draws into

  // Half the visible height in world units (orthographic size over zoom).
  float halfHeight() const;
  // Pixels per world unit.
  float pixelsPerUnit() const;
  // The viewport in target pixels, y down.
  Rect pixelViewport() const;
  // The visible world rectangle (y up: x, y is the bottom-left corner).
  Rect worldBounds() const;

  // World -> target pixels.
  Affine WorldToPixel() const;
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToViewport(Vec2 world) const;
  Vec2 ViewportToWorld(Vec2 viewportPoint) const;
};

}  // namespace hr
