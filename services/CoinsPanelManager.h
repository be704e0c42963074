#pragma once
#include "core/CoinsLink.h"
#include "platform/scene/Component.h"

namespace hr {

// The map's coin counter. This build sells nothing, so it puts itself away on the map's first
// frame; it still shows the count it is told while something keeps it up.
class CoinsPanelManager : public Component, public CoinsLink {
 public:
  void Start() override;
  void UpdateCoinsPanel(int coinsCount) override;
};

}  // namespace hr
