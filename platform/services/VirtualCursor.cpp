/*
 * Keeps a pointer inside the screen while a stick or a direct call moves it. New positions and new
 * screen sizes pass through Clamped, and arguments that are not finite leave the old state as it
 * was.
 */
#include "platform/services/VirtualCursor.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

VirtualCursor::VirtualCursor(Vec2 screenSize, float speed) : speed_(0) {
  SetScreenSize(screenSize);
  SetSpeed(speed);
  // Needs the size set above: 1280 by 720 starts at (640, 360).
  position_ = Clamped(screenSize_ * 0.5f);
}

void VirtualCursor::SetPosition(Vec2 pixels) {
  if (Finite(pixels)) position_ = Clamped(pixels);
}

void VirtualCursor::SetScreenSize(Vec2 pixels) {
  if (!Finite(pixels)) return;
  screenSize_ = {std::max(pixels.x, 0.0f), std::max(pixels.y, 0.0f)};
  position_ = Clamped(position_);
}

void VirtualCursor::SetSpeed(float pixelsPerSecond) {
  if (std::isfinite(pixelsPerSecond)) speed_ = std::max(pixelsPerSecond, 0.0f);
}

void VirtualCursor::Move(Vec2 axis, float dt) {
  if (!Finite(axis) || !std::isfinite(dt) || dt <= 0) return;
  float length = axis.length();
  if (length < kDeadZone) return;
  // Shorter axes keep their length, so a half-pushed stick moves at half speed.
  if (length > 1) axis = axis / length;
  position_ = Clamped(position_ + Vec2{axis.x, -axis.y} * (speed_ * dt));
}

Vec2 VirtualCursor::Clamped(Vec2 p) const {
  // The last pixel, not the edge: a position on the edge hits nothing on screen.
  float maxX = std::max(screenSize_.x - 1, 0.0f);
  // The floor of 0 keeps the upper bound from falling below the lower one on a zero size, which
  // std::clamp does not allow.
  float maxY = std::max(screenSize_.y - 1, 0.0f);
  return {std::clamp(p.x, 0.0f, maxX), std::clamp(p.y, 0.0f, maxY)};
}

}  // namespace hr
