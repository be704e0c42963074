/*
 * Builds the list of products on offer from the settings' switches and stores a small JSON record
 * of each in the preferences. Every purchase request is refused with a logged warning. The product
 * id ties the parts together: it keys the stored record and the lookup of what the product grants.
 */
#include "core/BrelPurchasing.h"

#include <nlohmann/json.hpp>

#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace hr {

void BrelPurchasing::Start() {
  struct Offered {
    bool on;
    std::string_view id;
    // A reference, not a copy, which is enough because the table does not outlive this call.
    const std::string& suffix;
  };
  const Offered offered[] = {
      {GameSettings::haveUnlockNoAdsIAP, IapId_UnlockNoAds, GameSettings::unlockNoAdsIAPSuffix},
      {GameSettings::haveFastHintIAP, IapId_FastHint, GameSettings::fastHintIAPSuffix},
      {GameSettings::haveSkipIAP, IapId_Skip, GameSettings::skipIAPSuffix},
      {GameSettings::haveGoldMasterIAP, IapId_GoldMaster, GameSettings::goldMasterIAPSuffix},
      {GameSettings::haveUnlimitedEnergyIAP, IapId_UnlimitedEnergy,
       GameSettings::unlimitedEnergyIAPSuffix},
      {GameSettings::haveCoinsPackIAP, IapId_CoinsHandfulPack,
       GameSettings::coinsHandfulPackIAPSuffix},
      {GameSettings::haveCoinsPackIAP, IapId_CoinsBagPack, GameSettings::coinsBagPackIAPSuffix},
      {GameSettings::haveCoinsPackIAP, IapId_CoinsChestPack, GameSettings::coinsChestPackIAPSuffix},
  };
  // Emptied first, so running this again cannot list a product twice.
  products_.clear();
  for (const auto& o : offered) {
    if (!o.on) continue;
    Product p{std::string(o.id), GameSettings::currentGameBundleID + o.suffix};
    if (Engine::prefs)
      Engine::prefs->SetString(
          p.id,
          nlohmann::json{{"id", p.id}, {"storeId", p.storeId}, {"grants", Grants(p.id)}}.dump());
    // The move comes last because the record above still reads both strings of the product.
    products_.push_back(std::move(p));
  }
}

std::string BrelPurchasing::Grants(std::string_view productId) {
  // A product without configured grants yields an empty text rather than an error.
  return HelpFunctions::GetStringConfig(productId).value_or("");
}

bool BrelPurchasing::BuyItem(std::string_view productId) {
  BrelUtils::BrelDebugWarning("BrelPurchasing : no store to buy " + std::string(productId) +
                              " from");
  return false;
}

REGISTER_COMPONENT(BrelPurchasing);

}  // namespace hr
