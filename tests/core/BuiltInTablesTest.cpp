/*
 * Holds the tables built into the game against a second copy written out here: the remote
 * defaults, the static settings, and the names and numbers of the shared enums. Expected values
 * are kept as text, so one loop per test can cover bools, numbers and strings alike. Nothing is
 * set up first: the settings are read as they stand when the test runs, so a test in the same
 * program that changes one has to put it back. A deliberate change to a table has to be made here
 * as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "core/GameSettings.h"
#include "core/TAGsManager.h"

namespace hr {
namespace {

// Every remote key, in order, with the built-in default it must have: a changed default or a
// misspelt key fails here. Our own values (test devices, sibling titles, gallery address) are
// checked for their form.
TEST(BuiltInTables, RemoteDefaultsAreTheAgreedOnes) {
  using G = GameSettings;
  // Values in angle brackets are not compared; they mark the three keys whose form is checked in
  // the loop below. Such a mark on another key would be compared literally and fail. The rows must
  // keep the order of the real table, so a new key goes at the same position in both.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"feature_ScenesBetweenADs", "1"},
      {"feature_SecondsBetweenADs", "0"},
      {"feature_TimeBetweenAds", "0"},
      {"useTestAds", "false"},
      {"ADsTestDeviceIDs", "<15 hashes>"},
      {"admobInitDelay", "0"},
      {"showAdmobConsent", "true"},
      {"counterToSkipBeforeLandscapeAds", "0"},
      {"adsLimitRam", "1792"},
      {"showBanner", "true"},
      {"useVungle", "true"},
      {"useLifeStreet", "false"},
      {"firstUseVungle", "true"},
      {"useBugsnag", "true"},
      {"HintTimeout", "30"},
      {"feature_EnergyForTimeFrequency", "0.5"},
      {"feature_EnergyForTimeMultiplier", "20"},
      {"feature_EnergyForRewardMultiplier", "50"},
      {"EnergyFlatPrice", "15"},
      {"rewarded_Energy", "40"},
      {"rewarded_Energy_DailyLimit", "5"},
      {"rewarded_Coins", "20"},
      {"rewarded_Coins_DailyLimit", "3"},
      {"OpenModePrice", "50"},
      {"feature_OpensBetweenStartCrossPromo", "0"},
      {"feature_ScenesBetweenRateDialog", "7"},
      {"feature_ScenesWithRateDialog", "9,14,20"},
      {"sceneToReviewPrompt", "6"},
      {"activeCrossPromoAfter", "5"},
      {"feature_ScenesWithHintDialog", "6"},
      {"feature_ScenesWithPhotoHintDialog", "10"},
      {"feature_ScenesWithFirstOpenAllDialog", "7"},
      {"feature_ScenesWithSecondOpenAllDialog", "10"},
      {"feature_ScenesWithMasterPackSpecial", "2,5"},
      {"showPromo", "true"},
      {"showFinalCrossPromo", "true"},
      {"showFinalScript", "true"},
      {"openAllScenes", "NO"},
      {"varRequiredPreviousStars", "2:1,15:2,25:3"},
      {"starsDifficulty", "1"},
      {"adjustMaxItemsToFind", "1:6,2:7,3:8,4:10,5:11,6:12,8:14,10:16,14:18,16:20"},
      {"adjustMaxItemsToFind_Differences", "1:3,2:4,4:5,6:6"},
      {"adjustMaxItemsToFind_Silhouettes", "1:5,2:6,3:7,6:8,8:10,10:12"},
      {"adjustMaxItemsToFind_Night", "1:5,2:6,3:7,4:9,5:11,6:13,7:14"},
      {"adjustInactiveLimit", "1:5,2:10,3:15,6:25,9:50"},
      {"adjustInactiveLimit_Differences", "1:10,2:20,3:30"},
      {"dimmingByVisibility", "false"},
      {"daysBetweenPushes", "1,2,5,10,15,20,28,35,49,63,77"},
      {"galleryGamesURL", "<address>"},
      {"promo_galleryGameID", "<sibling ids>"},
      {"promo_galleryGamesInfo", ""},
      {"IAP_FastHint", "FastHint:Ever"},
      {"IAP_UnlockNoAds", "UnlockNoAds:Ever"},
      {"IAP_Skip", "Skip:Ever"},
      {"IAP_UnlimitedEnergy", "UnlimitedEnergy:Ever"},
      {"IAP_GoldMaster",
       "FastHint:Ever, Skip:Ever, UnlockNoAds:Ever, PreviewHint:Ever, UnlimitedEnergy:Ever"},
      {"IAP_CoinsHandfulPack", "Coins:100"},
      {"IAP_CoinsBagPack", "Coins:800"},
      {"IAP_CoinsChestPack", "Coins:2000"},
  };
  // Two views of one table: the map finds a value by key but sorts its keys, so the vector keeps
  // the order in which they came.
  std::map<std::string, std::string> actual;
  std::vector<std::string> order;
  for (auto& [key, value] : TAGsManager::BuiltInDefaults()) {
    // emplace leaves an existing entry alone and returns false in second, which is how a repeated
    // key is noticed. The repeat still enters the order list, so the size check below would
    // normally fail too.
    EXPECT_TRUE(actual.emplace(std::string(key), value).second) << "twice: " << key;
    order.emplace_back(key);
  }
  // Has to stop the test on a mismatch, because the loop indexes order by the length of expected
  // and would read past the end of a shorter table.
  ASSERT_EQ(order.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [key, value] = expected[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(order[i], key) << "table order";
    // Guards the lookup on the next line: operator[] would insert an empty string for a missing
    // key, and the failure would look like a wrong value. With a misspelt key the order check
    // reports first, then this one ends the test.
    ASSERT_TRUE(actual.count(key));
    const std::string& got = actual[key];
    if (key == "ADsTestDeviceIDs") {
      // One hash and fourteen more, each of 32 hex digits, make fifteen. The whole text has to
      // match, so a space after a comma or a comma at the end fails.
      EXPECT_TRUE(std::regex_match(got, std::regex("[0-9A-Fa-f]{32}(,[0-9A-Fa-f]{32}){14}")))
          << got;
    } else if (key == "galleryGamesURL") {
      EXPECT_TRUE(got.starts_with("https://") && got.ends_with("/Gallery-Android.json")) << got;
      // The address exists twice, as a remote default and as a static setting, and the two must
      // not drift apart.
      EXPECT_EQ(got, G::galleryGamesURL);
    } else if (key == "promo_galleryGameID") {
      // Every id ends in a comma, the last one included, and needs at least one dot:
      // "ab.cd,ab.ef," passes, while "ab.cd,ab.ef" without the final comma and "Ab.cd," with a
      // capital do not.
      EXPECT_TRUE(std::regex_match(got, std::regex("([a-z][a-z0-9_]*(\\.[a-z0-9_]+)+,)+"))) << got;
      // The game must not list itself among its siblings. Commas around both sides make this a
      // search for a whole id: a game called "ab.cd" is found in ",ab.cd," but not in ",ab.cde,".
      // It relies on the closing comma that the pattern above demands.
      EXPECT_EQ(("," + got).find("," + G::currentGameBundleID + ","), std::string::npos) << got;
    } else {
      EXPECT_EQ(got, value);
    }
  }
}

using FieldRef = std::variant<bool*, int*, float*, std::string*>;

// Every static setting that the game reads, with this build's value.
TEST(BuiltInTables, StaticSettingsAreTheAgreedOnes) {
  using G = GameSettings;
  // The name serves only to label a failure. The field is a pointer, so the setting is read when
  // the row is checked and not when the table is built.
  struct Row {
    const char* name;
    FieldRef field;
    const char* value;
  };
  // Several settings also have a remote default in the test above, for example openModePrice here
  // and OpenModePrice there, both 50. The tests do not compare the two, so a change has to be made
  // in both lists. A setting of a type that FieldRef lacks will not compile here.
  const std::vector<Row> rows = {
      {"useAssetBundles", &G::useAssetBundles, "false"},
      {"useLoadingScreen", &G::useLoadingScreen, "false"},
      {"haveModes", &G::haveModes, "false"},
      {"useNewStarsLogic", &G::useNewStarsLogic, "true"},
      {"showPrescriptOnScene", &G::showPrescriptOnScene, "true"},
      {"showPrescriptBeforeScene", &G::showPrescriptBeforeScene, "false"},
      {"showCrossPromo", &G::showCrossPromo, "true"},
      {"showFinalCrossPromo", &G::showFinalCrossPromo, "true"},
      {"showFinalScript", &G::showFinalScript, "true"},
      {"showBlackScreen", &G::showBlackScreen, "true"},
      {"showAdsOnLoadingScreen", &G::showAdsOnLoadingScreen, "false"},
      {"alwaysShowMenu", &G::alwaysShowMenu, "false"},
      {"useInAppReview", &G::useInAppReview, "true"},
      {"useBugsnag", &G::useBugsnag, "true"},
      {"showPanoramaScrollTutorial", &G::showPanoramaScrollTutorial, "false"},
      {"showNewEnergyDialog", &G::showNewEnergyDialog, "false"},
      {"haveGoldMasterIAP", &G::haveGoldMasterIAP, "true"},
      {"haveFastHintIAP", &G::haveFastHintIAP, "true"},
      {"haveSkipIAP", &G::haveSkipIAP, "false"},
      {"havePreviewPackIAP", &G::havePreviewPackIAP, "true"},
      {"haveMasterSpecialIAP", &G::haveMasterSpecialIAP, "true"},
      {"haveCoinsPackIAP", &G::haveCoinsPackIAP, "false"},
      {"haveUnlockNoAdsIAP", &G::haveUnlockNoAdsIAP, "true"},
      {"haveOpenAllIAP", &G::haveOpenAllIAP, "false"},
      {"haveUnlimitedEnergyIAP", &G::haveUnlimitedEnergyIAP, "false"},
      {"unlockNoAdsIAPSuffix", &G::unlockNoAdsIAPSuffix, ".unlocknoads"},
      {"fastHintIAPSuffix", &G::fastHintIAPSuffix, ".fasthint"},
      {"skipIAPSuffix", &G::skipIAPSuffix, ".skip"},
      {"goldMasterIAPSuffix", &G::goldMasterIAPSuffix, ".goldmaster"},
      {"previewHintPackIAPSuffix", &G::previewHintPackIAPSuffix, ".previewhintpack"},
      {"unlimitedEnergyIAPSuffix", &G::unlimitedEnergyIAPSuffix, ".unlimitedenergy"},
      {"openAllIAPSuffix", &G::openAllIAPSuffix, ".openall"},
      {"masterSpecialIAPSuffix", &G::masterSpecialIAPSuffix, ".goldmasterspecial"},
      {"coinsHandfulPackIAPSuffix", &G::coinsHandfulPackIAPSuffix, ".coinshandfulpack"},
      {"coinsBagPackIAPSuffix", &G::coinsBagPackIAPSuffix, ".coinsbagpack"},
      {"coinsChestPackIAPSuffix", &G::coinsChestPackIAPSuffix, ".coinschestpack"},
      {"showBanner", &G::showBanner, "true"},
      {"useVungle", &G::useVungle, "true"},
      {"useLifeStreet", &G::useLifeStreet, "false"},
      {"firstUseVungle", &G::firstUseVungle, "true"},
      {"googlePlayAdUnitHighestId", &G::googlePlayAdUnitHighestId, ""},
      {"targetFrameRate", &G::targetFrameRate, "45"},
      {"animationTimePerFrame", &G::animationTimePerFrame, "0.015"},
      {"nonplayScenesCount", &G::nonplayScenesCount, "3"},
      {"timeBeforeClosePremenu", &G::timeBeforeClosePremenu, "20.0"},
      {"hintCooldown", &G::hintCooldown, "3.0"},
      {"timeBeforeRemoveText", &G::timeBeforeRemoveText, "1.7"},
      {"centerOfFirstStringInPerncent", &G::centerOfFirstStringInPerncent, "0.75"},
      {"centerOfSecondStringInPerncent", &G::centerOfSecondStringInPerncent, "0.25"},
      {"wordsMinHorizontalSpacingMultiplier", &G::wordsMinHorizontalSpacingMultiplier, "0.75"},
      {"imageMinHorizontalSpacingMultiplier", &G::imageMinHorizontalSpacingMultiplier, "0.7"},
      {"maxActiveItemsToDraw", &G::maxActiveItemsToDraw, "30"},
      {"puzzleRotationAngleSpeed", &G::puzzleRotationAngleSpeed, "5.0"},
      {"startSoundVolume", &G::startSoundVolume, "0.5"},
      {"startMusicVolume", &G::startMusicVolume, "0.5"},
      {"firstTutorialLevel", &G::firstTutorialLevel, "2"},
      {"secondTutorialLevel", &G::secondTutorialLevel, "0"},
      {"hintTutorialLevel", &G::hintTutorialLevel, "2"},
      {"drawerTutorialLevel", &G::drawerTutorialLevel, "0"},
      {"timeBeforeShowHintTutorial", &G::timeBeforeShowHintTutorial, "5.0"},
      {"timeBeforeShowPhotoHintTutorial", &G::timeBeforeShowPhotoHintTutorial, "5.0"},
      {"startMapScale", &G::startMapScale, "1.15"},
      {"mobileMapScaleMultiplier", &G::mobileMapScaleMultiplier, "1.25"},
      {"starsMax", &G::starsMax, "5.0"},
      {"scoreStarsMultiplier", &G::scoreStarsMultiplier, "0.8"},
      {"roundToMax", &G::roundToMax, "12.0"},
      {"starsDifficulty", &G::starsDifficulty, "1.0"},
      {"openModePrice", &G::openModePrice, "50"},
      {"rewarded_Coins", &G::rewarded_Coins, "20"},
      {"rewarded_Coins_DailyLimit", &G::rewarded_Coins_DailyLimit, "3"},
      {"energyFlatPrice", &G::energyFlatPrice, "15"},
      {"rewarded_Energy", &G::rewarded_Energy, "40"},
      {"rewarded_Energy_DailyLimit", &G::rewarded_Energy_DailyLimit, "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string want = row.value;
    // The lambda is compiled once for each pointer type in FieldRef. The branches need if
    // constexpr because a plain if would also compile the ones that do not fit, such as to_string
    // on a string.
    std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          // Bools and ints are turned into text, so their rows must be written in exactly that
          // form. Floats go the other way: the text is parsed to the nearest float and compared
          // without tolerance, so "20.0" and "20" would both do, and to_string's "20.000000" never
          // comes into play.
          if constexpr (std::is_same_v<T, bool>)
            EXPECT_EQ(*field ? "true" : "false", want);
          else if constexpr (std::is_same_v<T, int>)
            EXPECT_EQ(std::to_string(*field), want);
          else if constexpr (std::is_same_v<T, float>)
            EXPECT_EQ(*field, std::strtof(want.c_str(), nullptr));
          else
            EXPECT_EQ(*field, want);
        },
        row.field);
  }
}

// Writes the members as "name number" pairs in the order given, so that one string comparison
// covers spelling, values and count. Passing passive, active and latent yields "passive 0, active
// 1, latent 2".
template <class E>
std::string Describe(std::initializer_list<E> members) {
  // The names are looked up with the enum's value as the index, which suits enums that count up
  // from 0 without gaps.
  auto names = EnumNames<E>::names();
  std::string out;
  for (E e : members) {
    auto v = static_cast<size_t>(e);
    // A value beyond the name list becomes "?" instead of an out-of-range read; a negative one
    // lands there too, since the cast to size_t makes it huge. The brackets around the choice of
    // separator are needed because + binds tighter than ?:.
    out += (out.empty() ? "" : ", ") + std::string(v < names.size() ? names[v] : "?") + " " +
           std::to_string(v);
  }
  // Catches a member that the caller did not pass. If a fourth name joined the three item types,
  // the text would end in "(4 names)" and no longer match.
  if (names.size() != members.size()) out += " (" + std::to_string(names.size()) + " names)";
  return out;
}

TEST(BuiltInTables, SharedEnumsHaveTheAgreedNamesAndValues) {
  using G = GameSettings;
  using L = G::LevelType;
  using D = G::DialogType;
  using U = G::UISize;
  using A = G::AndroidSubPlatform;
  using S = G::SupportedLanguages;
  using I = G::ItemType;
  using W = G::AwardType;
  using R = G::LootboxRarity;
  // The members are named in code, so removing or renaming one stops the build, while a changed
  // number or a differently spelt name shows up in the text. Swapping Gold and Silver in both the
  // enum and its name list would give "Gold 1, Silver 0, Bronze 2".
  const std::vector<std::pair<std::string, std::string>> rows = {
      {Describe({L::Find, L::Puzzle, L::Difference, L::FindPair, L::Other}),
       "Find 0, Puzzle 1, Difference 2, FindPair 3, Other 4"},
      {Describe({D::FastHint, D::PreviewHint, D::Skip, D::Energy, D::Coins, D::DoubleBonus}),
       "FastHint 0, PreviewHint 1, Skip 2, Energy 3, Coins 4, DoubleBonus 5"},
      {Describe({U::Small, U::Medium, U::Big, U::Null}), "Small 0, Medium 1, Big 2, Null 3"},
      {Describe({A::GooglePlay, A::Amazon, A::AmazonUnderground, A::SamsungGalaxyApps}),
       "GooglePlay 0, Amazon 1, AmazonUnderground 2, SamsungGalaxyApps 3"},
      {Describe({S::russian, S::english, S::ukrainian, S::german, S::spanish, S::italian, S::french,
                 S::tchinese, S::schinese, S::korean, S::japanese, S::portuguese, S::czech,
                 S::dutch, S::polish, S::hungarian, S::romanian, S::danish}),
       "russian 0, english 1, ukrainian 2, german 3, spanish 4, italian 5, french 6, tchinese 7, "
       "schinese 8, korean 9, japanese 10, portuguese 11, czech 12, dutch 13, polish 14, "
       "hungarian 15, romanian 16, danish 17"},
      {Describe({I::passive, I::active, I::latent}), "passive 0, active 1, latent 2"},
      {Describe({W::Artefact, W::Energy, W::PreviewHints, W::Puzzle}),
       "Artefact 0, Energy 1, PreviewHints 2, Puzzle 3"},
      {Describe({R::Gold, R::Silver, R::Bronze}), "Gold 0, Silver 1, Bronze 2"},
  };
  // EXPECT instead of ASSERT, so that one run reports each enum that differs.
  for (const auto& [actual, expected] : rows) EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace hr
