#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/CrossPromoGame.h"
#include "core/PictureCache.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/services/RemoteConfigService.h"

namespace hr {

// Tunable values by key: this run's remote value, else the one cached from an earlier run, else
// the built-in default. Also reads the cross-promotion list and caches its pictures, and starts
// crash reporting.
class TAGsManager : public Component {
 public:
  // Keys; five fields are named otherwise than their keys.
  static constexpr std::string_view feature_ScenesBetweenADs = "feature_ScenesBetweenADs";
  static constexpr std::string_view feature_SecondsBetweenADs = "feature_SecondsBetweenADs";
  static constexpr std::string_view feature_TimeBetwenAds = "feature_TimeBetweenAds";
  static constexpr std::string_view useTestAds = "useTestAds";
  static constexpr std::string_view feature_ADsTestDeviceIDs = "ADsTestDeviceIDs";
  static constexpr std::string_view admobInitDelay = "admobInitDelay";
  static constexpr std::string_view showAdmobConsent = "showAdmobConsent";
  static constexpr std::string_view counterToSkipBeforeLandscapeAds =
      "counterToSkipBeforeLandscapeAds";
  static constexpr std::string_view adsLimitRam = "adsLimitRam";
  static constexpr std::string_view showBanner = "showBanner";
  static constexpr std::string_view useVungle = "useVungle";
  static constexpr std::string_view useLifeStreet = "useLifeStreet";
  static constexpr std::string_view firstUseVungle = "firstUseVungle";
  static constexpr std::string_view useBugsnag = "useBugsnag";
  static constexpr std::string_view feature_HintTimeout = "HintTimeout";
  static constexpr std::string_view feature_EnergyForTimeFrequency =
      "feature_EnergyForTimeFrequency";
  static constexpr std::string_view feature_EnergyForTimeMultiplier =
      "feature_EnergyForTimeMultiplier";
  static constexpr std::string_view feature_EnergyForRewardMultiplier =
      "feature_EnergyForRewardMultiplier";
  static constexpr std::string_view energyFlatPrice = "EnergyFlatPrice";
  static constexpr std::string_view rewarded_Energy = "rewarded_Energy";
  static constexpr std::string_view rewarded_Energy_DailyLimit = "rewarded_Energy_DailyLimit";
  static constexpr std::string_view rewarded_Coins = "rewarded_Coins";
  static constexpr std::string_view rewarded_Coins_DailyLimit = "rewarded_Coins_DailyLimit";
  static constexpr std::string_view openModePrice = "OpenModePrice";
  static constexpr std::string_view feature_OpensBetweenStartCrossPromo =
      "feature_OpensBetweenStartCrossPromo";
  static constexpr std::string_view feature_ScenesBetweenRateDialog =
      "feature_ScenesBetweenRateDialog";
  static constexpr std::string_view feature_ScenesWithRateDialog = "feature_ScenesWithRateDialog";
  static constexpr std::string_view sceneToReviewPrompt = "sceneToReviewPrompt";
  static constexpr std::string_view activeCrossPromoAfter = "activeCrossPromoAfter";
  static constexpr std::string_view feature_ScenesWithHintDialog = "feature_ScenesWithHintDialog";
  static constexpr std::string_view feature_ScenesWithPhotoHintDialog =
      "feature_ScenesWithPhotoHintDialog";
  static constexpr std::string_view feature_ScenesWithFirstOpenAllDialog =
      "feature_ScenesWithFirstOpenAllDialog";
  static constexpr std::string_view feature_ScenesWithSecondOpenAllDialog =
      "feature_ScenesWithSecondOpenAllDialog";
  static constexpr std::string_view feature_ScenesWithMasterPackSpecial =
      "feature_ScenesWithMasterPackSpecial";
  static constexpr std::string_view showPromo = "showPromo";
  static constexpr std::string_view showFinalCrossPromo = "showFinalCrossPromo";
  static constexpr std::string_view showFinalScript = "showFinalScript";
  static constexpr std::string_view openAllScenes = "openAllScenes";
  static constexpr std::string_view varRequiredPreviousStars = "varRequiredPreviousStars";
  static constexpr std::string_view starsDifficulty = "starsDifficulty";
  static constexpr std::string_view adjustMaxItemsToFind = "adjustMaxItemsToFind";
  static constexpr std::string_view adjustMaxItemsToFind_Differences =
      "adjustMaxItemsToFind_Differences";
  static constexpr std::string_view adjustMaxItemsToFind_Silhouettes =
      "adjustMaxItemsToFind_Silhouettes";
  static constexpr std::string_view adjustMaxItemsToFind_Night = "adjustMaxItemsToFind_Night";
  static constexpr std::string_view adjustInactiveLimit = "adjustInactiveLimit";
  static constexpr std::string_view adjustInactiveLimit_Differences =
      "adjustInactiveLimit_Differences";
  static constexpr std::string_view dimmingByVisibility = "dimmingByVisibility";
  static constexpr std::string_view daysBetweenPushes = "daysBetweenPushes";
  static constexpr std::string_view galleryGamesURL = "galleryGamesURL";
  static constexpr std::string_view promo_galleryGameID = "promo_galleryGameID";
  static constexpr std::string_view promo_galleryGamesInfo = "promo_galleryGamesInfo";
  // The purchasing component's product ids; the values are their grants.
  static constexpr std::string_view IAP_FastHint = "IAP_FastHint";
  static constexpr std::string_view IAP_UnlockNoAds = "IAP_UnlockNoAds";
  static constexpr std::string_view IAP_Skip = "IAP_Skip";
  static constexpr std::string_view IAP_UnlimitedEnergy = "IAP_UnlimitedEnergy";
  static constexpr std::string_view IAP_GoldMaster = "IAP_GoldMaster";
  static constexpr std::string_view IAP_CoinsHandfulPack = "IAP_CoinsHandfulPack";
  static constexpr std::string_view IAP_CoinsBagPack = "IAP_CoinsBagPack";
  static constexpr std::string_view IAP_CoinsChestPack = "IAP_CoinsChestPack";

  static constexpr float kPictureRetrySeconds = PictureCache::kPictureRetrySeconds;

  static inline CrossPromoLimits& pictureLimits = PictureCache::limits;

  // What this build sends with the fetch.
  struct AppAttributes {
    bool isXbox = false, isWinStore = false, isHuawei = false, isAmazon = false,
         isGooglePlay = true, isStandalone = false, isSteam = false, isMacStore = false,
         isIOS = false;
    RemoteConfigService::Attributes ToMap() const;
  };

  // The fetch sends no user facts.
  struct UserAttributes {
    RemoteConfigService::Attributes ToMap() const { return {}; }
  };

  // Where downloaded pictures live: <folder>/data/Images/. Empty keeps them in memory only.
  static inline std::filesystem::path& persistentDataPath = PictureCache::persistentDataPath;

  TAGsManager();
  ~TAGsManager() override;

  void Awake() override;
  void Start() override;

  std::optional<std::string> getTAGsValue(std::string_view key);
  std::optional<std::string> GetDefaultValue(std::string_view key);
  CrossPromoGame* GetCrossPromoGame(std::string_view packageName);
  // A title's picture to show: the one kept in memory, else decoded from the picture folder for as
  // long as the caller holds it. Null while none is there.
  std::shared_ptr<Sprite> CrossPromoPicture(std::string_view packageName, bool gallery);

  // The built-in defaults, in table order.
  static std::vector<std::pair<std::string_view, std::string>> BuiltInDefaults();
  // Under which preferences key a remote value is cached.
  static std::string CacheKey(std::string_view key);
  // The cache file of a picture address: a safe name inside the picture folder.
  static std::filesystem::path PicturePath(std::string_view address) {
    return PictureCache::PicturePath(address);
  }
  // The run's one picture cache, shared with the gallery's pictures.
  const std::shared_ptr<PictureCache>& pictures() const { return pictures_; }
  // Ends once the live controller's configuration has been fetched, looking every `seconds`, or
  // after `checks` looks (kept as a deadline too, since waits end on frame boundaries).
  static Sequence WaitUntilFetched(int checks, float seconds);

  std::map<std::string, std::string, std::less<>> defaultValues;
  std::map<std::string, std::unique_ptr<CrossPromoGame>, std::less<>> galleryGamesInfo;
  bool isConfigFetched = false;
  bool firebaseIsInitialized = false;
  UserAttributes userAttributes;
  AppAttributes appAttributes;

 private:
  void AddDefaultValues();
  void ApplyRemoteSettings(ConfigOrigin origin);
  void SetCrossPromoGames(std::string_view key);
  void SaveRemoteSettings();
  void OnCrashDependencies(bool available);
  void DownloadImage(const std::string& packageName, const std::string& address, bool gallery);

  std::map<std::pair<std::string, bool>, std::weak_ptr<Sprite>, std::less<>> shown_;

  bool owner_ = false;  // false for a second copy that came with a second controller object
  std::thread::id gameThread_;
  Subscription fetchCompleted_;
  std::shared_ptr<PictureCache> pictures_ = std::make_shared<PictureCache>();
};

}  // namespace hr
