/*
 * Supplies the values that tunable keys fall back to, the preferences names they are cached under
 * and the attributes sent with the fetch. Values are all text, like the remote ones, so numbers
 * and switches from GameSettings are formatted here. AddDefaultValues and SaveRemoteSettings both
 * name their preferences entries through CacheKey, which is what lets one run read what an earlier
 * one wrote. A key absent from the table has no fallback, and its remote value is not cached.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "core/GameSettings.h"
#include "core/PromoTitles.h"
#include "core/TAGsManager.h"

namespace hr {
namespace {

// Lower case, matching the literal "true" and "false" in the table; the "True" and "False" of the
// picture version keys are a separate spelling.
std::string Flag(bool b) { return b ? "true" : "false"; }

// Gives the fewest digits that read back as the same float: 0.1f becomes "0.1", where
// std::to_string would give "0.100000". to_chars writes no terminating zero, so the string is
// built from the two pointers.
std::string Shortest(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(f);
}

// Advertising test devices of ours.
constexpr std::string_view kTestDevices =
    "A3EBBDA6FE77B148B27B73A3A537FF68,89A9932AB17DB0D9D9DBC33E6EC1455F,E1AD8ECCB88DDE2E77CA43A1B5A8A7F3,"
    "4CB4C231EC9C082F39FA1C656EE82B62,0E9FD0652A6E255B7D5025F76BAE70A5,14D6A66FF9F70B5B1F59B538DDB1EC9F,"
    "ED070316085B605A712B7C0F17D3A017,1BA6A6104050285542C7588E0A94D80F,3A40D8182309582FEAC9F1BAE20E5DFF,"
    "0CCA15E9EEB12DA44795611DD9F9BC32,C0CAE0A6213DDE3FCFFB94E0B428854D,C20B8518D2CA06EB692ED0030DBFC92E,"
    "25867235021CC27D0ABC99BEF21AA30F,63CFBD90122D6987EF96614D93D66FDC,BD40D1423A6937765E6ECCFFD8786D8D";

// Our titles, each followed by a comma; this one drops out.
std::string SiblingTitles() {
  // The last id keeps its comma too, so a plain split on commas yields an empty final piece. If
  // this game's id is not in the table, all the titles are listed.
  std::string ids;
  for (const auto& title : kPromoTitles)
    if (title.id != GameSettings::currentGameBundleID) ids += std::string(title.id) + ",";
  return ids;
}

}  // namespace

// Builds a new list on each call. The keys are views of string literals and stay valid for the
// whole run, while the values are owned by the list. A key entered twice would end with its later
// value, since AddDefaultValues assigns in table order.
std::vector<std::pair<std::string_view, std::string>> TAGsManager::BuiltInDefaults() {
  using G = GameSettings;
  return {
      {feature_ScenesBetweenADs, "1"},
      {feature_SecondsBetweenADs, "0"},
      {feature_TimeBetwenAds, "0"},
      {useTestAds, "false"},
      {feature_ADsTestDeviceIDs, std::string(kTestDevices)},
      {admobInitDelay, "0"},
      {showAdmobConsent, "true"},
      {counterToSkipBeforeLandscapeAds, "0"},
      {adsLimitRam, "1792"},
      {showBanner, G::showBanner},
      {useVungle, G::useVungle},
      {useLifeStreet, G::useLifeStreet},
      {firstUseVungle, G::firstUseVungle},
      {useBugsnag, Flag(G::useBugsnag)},
      {feature_HintTimeout, "30"},
      {feature_EnergyForTimeFrequency, "0.5"},
      {feature_EnergyForTimeMultiplier, "20"},
      {feature_EnergyForRewardMultiplier, "50"},
      {energyFlatPrice, std::to_string(G::energyFlatPrice)},
      {rewarded_Energy, std::to_string(G::rewarded_Energy)},
      {rewarded_Energy_DailyLimit, std::to_string(G::rewarded_Energy_DailyLimit)},
      {rewarded_Coins, std::to_string(G::rewarded_Coins)},
      {rewarded_Coins_DailyLimit, std::to_string(G::rewarded_Coins_DailyLimit)},
      {openModePrice, std::to_string(G::openModePrice)},
      {feature_OpensBetweenStartCrossPromo, "0"},
      {feature_ScenesBetweenRateDialog, "7"},
      {feature_ScenesWithRateDialog, "9,14,20"},
      {sceneToReviewPrompt, "6"},
      {activeCrossPromoAfter, "5"},
      {feature_ScenesWithHintDialog, "6"},
      {feature_ScenesWithPhotoHintDialog, "10"},
      {feature_ScenesWithFirstOpenAllDialog, "7"},
      {feature_ScenesWithSecondOpenAllDialog, "10"},
      {feature_ScenesWithMasterPackSpecial, "2,5"},
      {showPromo, Flag(G::showCrossPromo)},
      {showFinalCrossPromo, Flag(G::showFinalCrossPromo)},
      {showFinalScript, Flag(G::showFinalScript)},
      {openAllScenes, "NO"},
      {varRequiredPreviousStars, "2:1,15:2,25:3"},
      {starsDifficulty, Shortest(G::starsDifficulty)},
      {adjustMaxItemsToFind, "1:6,2:7,3:8,4:10,5:11,6:12,8:14,10:16,14:18,16:20"},
      {adjustMaxItemsToFind_Differences, "1:3,2:4,4:5,6:6"},
      {adjustMaxItemsToFind_Silhouettes, "1:5,2:6,3:7,6:8,8:10,10:12"},
      {adjustMaxItemsToFind_Night, "1:5,2:6,3:7,4:9,5:11,6:13,7:14"},
      {adjustInactiveLimit, "1:5,2:10,3:15,6:25,9:50"},
      {adjustInactiveLimit_Differences, "1:10,2:20,3:30"},
      {dimmingByVisibility, "false"},
      {daysBetweenPushes, "1,2,5,10,15,20,28,35,49,63,77"},
      {galleryGamesURL, G::galleryGamesURL},
      {promo_galleryGameID, SiblingTitles()},
      {promo_galleryGamesInfo, ""},
      {IAP_FastHint, "FastHint:Ever"},
      {IAP_UnlockNoAds, "UnlockNoAds:Ever"},
      {IAP_Skip, "Skip:Ever"},
      {IAP_UnlimitedEnergy, "UnlimitedEnergy:Ever"},
      {IAP_GoldMaster,
       "FastHint:Ever, Skip:Ever, UnlockNoAds:Ever, PreviewHint:Ever, UnlimitedEnergy:Ever"},
      {IAP_CoinsHandfulPack, "Coins:100"},
      {IAP_CoinsBagPack, "Coins:800"},
      {IAP_CoinsChestPack, "Coins:2000"},
  };
}

// "IAP_Skip" is cached as "TAGsCache_IAP_Skip", while "showBanner" keeps its own name. Changing
// either form would hide values cached by earlier runs, and the built-in ones would return until
// the next remote answer is saved.
std::string TAGsManager::CacheKey(std::string_view key) {
  // The purchasing component keeps each product's record under its id; the grants cache must not
  // read that record back as a value.
  if (key.starts_with("IAP_")) return "TAGsCache_" + std::string(key);
  return std::string(key);
}

// Attribute names repeat the field names by hand, so a new field is not sent until it gets a row
// here. With the fields at their initial values, isGooglePlay goes out as "true" and the rest as
// "false".
RemoteConfigService::Attributes TAGsManager::AppAttributes::ToMap() const {
  return {{"isXbox", Flag(isXbox)},
          {"isWinStore", Flag(isWinStore)},
          {"isHuawei", Flag(isHuawei)},
          {"isAmazon", Flag(isAmazon)},
          {"isGooglePlay", Flag(isGooglePlay)},
          {"isStandalone", Flag(isStandalone)},
          {"isSteam", Flag(isSteam)},
          {"isMacStore", Flag(isMacStore)},
          {"isIOS", Flag(isIOS)}};
}

}  // namespace hr
