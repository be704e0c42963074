#pragma once

namespace hr {

// The map's coin counter as the application core reaches it: a component on "CoinsPanel" or
// below it, which the coin count's setter tells of every change while the counter is shown.
class CoinsLink {
 public:
  virtual ~CoinsLink() = default;
  virtual void UpdateCoinsPanel(int coinsCount) = 0;
};

}  // namespace hr
