#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/TAGsManager.h"
#include "platform/scene/Component.h"

namespace hr {

// The store-purchasing component. This build has no store: the products are configured and their
// records kept, and a purchase always fails.
class BrelPurchasing : public Component {
 public:
  static constexpr std::string_view IapId_FastHint = TAGsManager::IAP_FastHint;
  static constexpr std::string_view IapId_UnlockNoAds = TAGsManager::IAP_UnlockNoAds;
  static constexpr std::string_view IapId_Skip = TAGsManager::IAP_Skip;
  static constexpr std::string_view IapId_UnlimitedEnergy = TAGsManager::IAP_UnlimitedEnergy;
  static constexpr std::string_view IapId_GoldMaster = TAGsManager::IAP_GoldMaster;
  static constexpr std::string_view IapId_CoinsHandfulPack = TAGsManager::IAP_CoinsHandfulPack;
  static constexpr std::string_view IapId_CoinsBagPack = TAGsManager::IAP_CoinsBagPack;
  static constexpr std::string_view IapId_CoinsChestPack = TAGsManager::IAP_CoinsChestPack;

  struct Product {
    std::string id;       // also the remote key of its grants
    std::string storeId;  // the bundle id and the product's suffix
  };

  void Start() override;

  // The products this build offers, in offer order.
  const std::vector<Product>& products() const { return products_; }
  // "FastHint:Ever, Coins:100": the remote grants of a product.
  static std::string Grants(std::string_view productId);
  // False: there is no store to buy from.
  bool BuyItem(std::string_view productId);

 private:
  std::vector<Product> products_;
};

}  // namespace hr
