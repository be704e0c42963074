#pragma once
#include "platform/base/Math.h"

namespace hr {

// A pointer driven by a gamepad stick, for menus played without a mouse. The position is in screen
// pixels, y down like the mouse; the stick axis is y up, as the "Vertical" axis reads. A click
// lasts the frame it happened in: the frame loop calls EndFrame.
class VirtualCursor {
 public:
  static constexpr float kDeadZone = 0.15f;  // stick rest noise, as a length of the axis

  explicit VirtualCursor(Vec2 screenSize = {1280, 720}, float speed = 800);

  Vec2 position() const { return position_; }
  void SetPosition(Vec2 pixels);
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels);        // keeps the cursor on screen
  float speed() const { return speed_; }  // pixels per second at full deflection
  void SetSpeed(float pixelsPerSecond);

  void Move(Vec2 axis, float dt);  // an axis longer than 1 moves at full speed

  bool visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool clicked() const { return clicked_; }
  void Click() { clicked_ = true; }
  void EndFrame() { clicked_ = false; }

 private:
  Vec2 Clamped(Vec2 p) const;

  Vec2 screenSize_;
  Vec2 position_;
  float speed_;
  bool visible_ = false;
  bool clicked_ = false;
};

}  // namespace hr
