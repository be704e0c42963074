#pragma once

namespace hr {

// What the rule actions ask of a level view's zoom and pan (`ZoomCanvas`).
class ZoomView {
 public:
  virtual ~ZoomView() = default;
  // Re-centres and goes back to the minimum zoom.
  virtual void AdjustZooming() = 0;
  // A negative duration zooms out at once.
  virtual void ZoomOut(float duration) = 0;
};

}  // namespace hr
