#pragma once
#include "platform/scene/Component.h"

namespace hr {

// An element meant only for gamepad play: hidden when no gamepad is present.
class XBoxControllElement : public Component {
 public:
  void Awake() override;
};

}  // namespace hr
