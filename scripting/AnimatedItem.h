#pragma once
#include "platform/base/Math.h"

namespace hr {

// What the rule actions and zooms ask of an object's keypoint animation
// (`AnimatedItemController`). The component itself is enabled, disabled and stopped as any other.
class AnimatedItem {
 public:
  virtual ~AnimatedItem() = default;
  // `triggerActive`: the keypoint animation restarts on the next frame.
  virtual void TriggerActive() = 0;
  virtual Vec3 StartPosition() const = 0;
  virtual float PositionOffset() const = 0;
};

}  // namespace hr
