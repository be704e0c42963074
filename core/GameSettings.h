/*
 * Gathers the game's tunable values in one struct of static inline members, so all code that
 * includes it shares a single copy and no source file has to define them. The values are plain
 * mutable variables without locks, which is why they must be settled before other code reads them.
 * The enums number their members from 0 without gaps, and the name lists at the end follow that
 * same order, so an enum and its list have to be changed together.
 */
#pragma once
#include <string>
#include <vector>

#include "core/GameType.h"
#include "platform/scene/Fields.h"

namespace hr {

// The build's fixed configuration. Filled before any game code runs and not written afterwards
// (tests flip a switch and put it back).
struct GameSettings {
  // Not interchangeable with GameType, although some numbers agree: Puzzle is 1 here and 5 there,
  // so casting LevelType::Puzzle would give GameType::FindObjectByImage. Convert by name.
  enum class LevelType { Find = 0, Puzzle = 1, Difference = 2, FindPair = 3, Other = 4 };
  enum class DialogType {
    FastHint = 0,
    PreviewHint = 1,
    Skip = 2,
    Energy = 3,
    Coins = 4,
    DoubleBonus = 5
  };
  // Null is an ordinary member with value 3; a zero-initialised UISize is Small, not Null.
  enum class UISize { Small = 0, Medium = 1, Big = 2, Null = 3 };
  enum class AndroidSubPlatform {
    GooglePlay = 0,
    Amazon = 1,
    AmazonUnderground = 2,
    SamsungGalaxyApps = 3
  };
  // A zero-initialised value means russian, so a language that is not yet known needs its own
  // marker, such as an empty optional.
  enum class SupportedLanguages {
    russian = 0,
    english = 1,
    ukrainian = 2,
    german = 3,
    spanish = 4,
    italian = 5,
    french = 6,
    tchinese = 7,
    schinese = 8,
    korean = 9,
    japanese = 10,
    portuguese = 11,
    czech = 12,
    dutch = 13,
    polish = 14,
    hungarian = 15,
    romanian = 16,
    danish = 17
  };
  enum class ItemType { passive = 0, active = 1, latent = 2 };
  // Numbered independently of DialogType: Energy is 1 here but 3 there.
  enum class AwardType { Artefact = 0, Energy = 1, PreviewHints = 2, Puzzle = 3 };
  enum class LootboxRarity { Gold = 0, Silver = 1, Bronze = 2 };

  // Feature switches.
  static inline bool useAssetBundles = false;
  static inline bool useLoadingScreen = false;
  // The list below leaves out GameType::FindObjectByImage and GameType::Pair, and it runs in its
  // own order, with DarkMode first, not by enum value.
  static inline bool haveModes = false;
  // The play modes a location may offer, once play modes are switched on.
  static inline std::vector<GameType> availableTypes = {GameType::DarkMode, GameType::FindObject,
                                                        GameType::Difference, GameType::Puzzle};
  static inline bool useNewStarsLogic = true;
  static inline bool showPrescriptOnScene = true;
  // Independent of showPrescriptOnScene: nothing here stops both from being on or both from being
  // off.
  static inline bool showPrescriptBeforeScene = false;
  static inline bool showCrossPromo = true;
  static inline bool showFinalCrossPromo = true;
  static inline bool showFinalScript = true;
  static inline bool showBlackScreen = true;
  static inline bool showAdsOnLoadingScreen = false;
  static inline bool alwaysShowMenu = false;
  static inline bool useInAppReview = true;
  static inline bool useBugsnag = true;
  static inline bool showPanoramaScrollTutorial = false;
  static inline bool showNewEnergyDialog = false;

  // Purchases on offer.
  static inline bool haveGoldMasterIAP = true;
  static inline bool haveFastHintIAP = true;
  static inline bool haveSkipIAP = false;
  static inline bool havePreviewPackIAP = true;
  static inline bool haveMasterSpecialIAP = true;
  // A single switch, while the suffixes below name three coin packs.
  static inline bool haveCoinsPackIAP = false;
  static inline bool haveUnlockNoAdsIAP = true;
  static inline bool haveOpenAllIAP = false;
  static inline bool haveUnlimitedEnergyIAP = false;

  // A store product id is the bundle id followed by one of these.
  static inline std::string unlockNoAdsIAPSuffix = ".unlocknoads";
  // The dot belongs to the suffix, so the two parts are joined with nothing between: "a.b" and
  // ".fasthint" give "a.b.fasthint".
  static inline std::string fastHintIAPSuffix = ".fasthint";
  static inline std::string skipIAPSuffix = ".skip";
  static inline std::string goldMasterIAPSuffix = ".goldmaster";
  static inline std::string previewHintPackIAPSuffix = ".previewhintpack";
  static inline std::string unlimitedEnergyIAPSuffix = ".unlimitedenergy";
  static inline std::string openAllIAPSuffix = ".openall";
  // Starts with the whole of goldMasterIAPSuffix, so a search for ".goldmaster" inside a product
  // id finds both products. Compare full ids, or test the end of the id.
  static inline std::string masterSpecialIAPSuffix = ".goldmasterspecial";
  static inline std::string coinsHandfulPackIAPSuffix = ".coinshandfulpack";
  static inline std::string coinsBagPackIAPSuffix = ".coinsbagpack";
  static inline std::string coinsChestPackIAPSuffix = ".coinschestpack";

  // Windows-store product ids; nothing is sold there.
  static inline std::string iap_fastHint, iap_unlockNoAds, iap_skip, iap_goldMaster,
      iap_previeHintPack, iap_unlimitedEnergy, iap_openAll, iap_masterPackSpecial,
      iap_coinsHandfulPack, iap_coinsBagPack, iap_coinsChestPack;

  // Identity of this title and its services: placeholders of our own, no keys.
  static inline std::string currentGamePrefix = "hr";
  // Changing this changes every product id built from it, so the store's entries have to match.
  static inline std::string currentGameBundleID = "com.hiddenroute.game";
  static inline std::string oneSignalID = "6f1d2c3b-4a59-4e68-9d7c-8b0a1f2e3d4c";
  static inline std::string googlePlayAdUnitBannerId = "hr-ads/banner";
  static inline std::string googlePlayAdUnitRewardedId = "hr-ads/rewarded";
  static inline std::string googlePlayAdUnitLowId = "hr-ads/interstitial-low";
  static inline std::string googlePlayAdUnitHighId = "hr-ads/interstitial-high";
  static inline std::string googlePlayAdUnitHighestId = "";
  static inline std::string testAdUnitBanner = "hr-ads-test/banner";
  static inline std::string testAdUnitInterstitial = "hr-ads-test/interstitial";
  static inline std::string testAdUnitRewarded = "hr-ads-test/rewarded";
  // Text, not a bool: "false" is a non-empty string too, so the content must be compared.
  // GetBoolConfig's rule accepts exactly "true" or "yes", which makes "True" count as off.
  static inline std::string showBanner = "true";
  static inline std::string useVungle = "true";
  static inline std::string useLifeStreet = "false";
  static inline std::string firstUseVungle = "true";
  static inline std::string galleryGamesURL =
      "https://files.hiddenroute.example/Gallery-Android.json";

  // Play and presentation.
  static inline int targetFrameRate = 45;
  static inline float animationTimePerFrame = 0.015f;
  // Matches the scene numbering in HelpFunctions: PreMenu, MainMenu and LoadScreen are the three
  // scenes that are no location. With 10 locations there are 13 scenes, numbered 0 to 12.
  static inline int nonplayScenesCount = 3;
  static inline float timeBeforeClosePremenu = 20.0f;
  static inline float hintCooldown = 3.0f;
  static inline float timeBeforeRemoveText = 1.7f;
  // A fraction despite the name: 0.75 of an extent of 800 is 600, and the second string's 0.25 is
  // 200, equally far from the middle at 400.
  static inline float centerOfFirstStringInPerncent = 0.75f;
  static inline float centerOfSecondStringInPerncent = 0.25f;
  static inline float wordsMinHorizontalSpacingMultiplier = 0.75f;
  static inline float imageMinHorizontalSpacingMultiplier = 0.7f;
  static inline int maxActiveItemsToDraw = 30;
  static inline float puzzleRotationAngleSpeed = 5.0f;
  static inline float startSoundVolume = 0.5f;
  static inline float startMusicVolume = 0.5f;
  // A scene index, not a count of locations: 0 and 1 are the two menus, so 2 is the first
  // location.
  static inline int firstTutorialLevel = 2;
  static inline int secondTutorialLevel = 0;  // 0 is the start scene: never
  static inline int hintTutorialLevel = 2;
  static inline int drawerTutorialLevel = 0;  // 0 is the start scene: never
  static inline float timeBeforeShowHintTutorial = 5.0f;
  static inline float timeBeforeShowPhotoHintTutorial = 5.0f;
  static inline float startMapScale = 1.15f;
  static inline float mobileMapScaleMultiplier = 1.25f;
  // A float, like the result of GetStarsForLevel, so a rating between whole stars can be held.
  static inline float starsMax = 5.0f;
  static inline float scoreStarsMultiplier = 0.8f;
  static inline float roundToMax = 12.0f;
  static inline float starsDifficulty = 1.0f;

  // Economy: built-in defaults of remote keys.
  static inline int openModePrice = 50;
  static inline int rewarded_Coins = 20;
  // Taken as a number of grants, 3 times 20 coins is 60 a day: enough for one mode at
  // openModePrice 50, with 10 left over.
  static inline int rewarded_Coins_DailyLimit = 3;
  static inline int energyFlatPrice = 15;
  static inline int rewarded_Energy = 40;
  // By the same reckoning 5 times 40 is 200 energy a day, which covers 13 charges of
  // energyFlatPrice 15 and leaves 5.
  static inline int rewarded_Energy_DailyLimit = 5;
};

}  // namespace hr

// Placed outside the namespace, hence the full qualification. Names go by position: Difference has
// value 2 and is therefore the third name.
HR_ENUM_NAMES(hr::GameSettings::LevelType, "Find", "Puzzle", "Difference", "FindPair", "Other");
HR_ENUM_NAMES(hr::GameSettings::DialogType, "FastHint", "PreviewHint", "Skip", "Energy", "Coins",
              "DoubleBonus");
HR_ENUM_NAMES(hr::GameSettings::UISize, "Small", "Medium", "Big", "Null");
HR_ENUM_NAMES(hr::GameSettings::AndroidSubPlatform, "GooglePlay", "Amazon", "AmazonUnderground",
              "SamsungGalaxyApps");
// A new language belongs at the end of both the enum and this list; one inserted midway in only
// one of them would shift the name of every language after it.
HR_ENUM_NAMES(hr::GameSettings::SupportedLanguages, "russian", "english", "ukrainian", "german",
              "spanish", "italian", "french", "tchinese", "schinese", "korean", "japanese",
              "portuguese", "czech", "dutch", "polish", "hungarian", "romanian", "danish");
HR_ENUM_NAMES(hr::GameSettings::ItemType, "passive", "active", "latent");
HR_ENUM_NAMES(hr::GameSettings::AwardType, "Artefact", "Energy", "PreviewHints", "Puzzle");
HR_ENUM_NAMES(hr::GameSettings::LootboxRarity, "Gold", "Silver", "Bronze");
