#pragma once
#include "platform/scene/Component.h"

namespace hr {

// The map's location carousel as the controller reaches it; the carousel itself derives from it.
class LevelCarousel : public Component {
 public:
  virtual int buttonCount() const = 0;
  virtual void GoToButton(int index) = 0;
};

}  // namespace hr
