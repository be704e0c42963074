#pragma once
#include "platform/scene/Component.h"

namespace hr {

// The energy panel: energy is not used in this game, so it hides itself.
class EnergyPanelManager : public Component {
 public:
  void Start() override;
};

}  // namespace hr
