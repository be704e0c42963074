/*
 * Brings the controller up and ties it to the components beside it on its scene object. Awake
 * settles which controller stays, fetches the siblings, then loads the catalogue and the route and
 * subscribes to scene loads; Start launches the background sequences and push messages. The
 * sibling accessors keep a handle after their first lookup, which PlayingMusic relies on.
 * UpdateMetaData gathers the scene and advertising state into one section for the crash reporter.
 */
#include "core/AppController.h"

#include "core/AdsLink.h"
#include "core/AudioManager.h"
#include "core/BrelPlayer.h"
#include "core/BrelPurchasing.h"
#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/PictureCache.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/net/Http.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"

namespace hr {

AppController::AppController() = default;
AppController::~AppController() = default;

void AppController::Fields(FieldVisitor& f) {
  f("subPlatform", subPlatform);
  f("firstOpenMenu", firstOpenMenu);
  f("rateDialogPrefab", rateDialogPrefab);
  f("dialogPrefab", dialogPrefab);
  f("popupBubblePrefab", popupBubblePrefab);
  f("openAllDialogPrefab", openAllDialogPrefab);
  f("hintBonusPanelPrefab", hintBonusPanelPrefab);
  f("instantHintDialogPrefab", instantHintDialogPrefab);
  f("masterPackSpecialPrefab", masterPackSpecialPrefab);
}

void AppController::Awake() {
  // A second controller comes only with a reload of the start scene: it goes, the first stays.
  if (Instance.get() && Instance.get() != this) {
    // The return keeps the duplicate from reaching the lines below, so the session count goes up
    // once per run and scene loads are not handled twice.
    gameObject().Destroy();
    return;
  }
  Instance = this;
  Time::setTargetFrameRate(GameSettings::targetFrameRate);
  isDebugBuild = Log::IsDevelopmentBuild();
  BrelUtils::BrelDebugOut("AppCtrl: Awake");
  // The results are dropped on purpose: each first call looks the sibling up and stores its
  // handle.
  this->BrelPlayer();
  this->GUIParameters();
  this->TAGsManager();
  this->BrelPurchasing();
  this->AudioManager();
  FillLevelsData();
  hasRoute = LoadRoute();
  // Getter and setter share a name: this reads the stored count and writes it back one higher.
  SessionCount(SessionCount() + 1);
  PlayedLevelsRateCount(0);
  if (auto* scenes = SceneManager::Current())
    sceneLoaded_ =
        scenes->sceneLoaded.Subscribe([this](const SceneInfo& s) { OnSceneWasLoaded(s); });
  BrelUtils::BrelDebugOut("AppCtrl: Awake end");
}

void AppController::Start() {
  // A duplicate turned away in Awake must not start a second set of sequences.
  if (Instance.get() != this) return;
  BrelUtils::BrelDebugOut("AppCtrl: Start");
  // The one controller lives for the whole run.
  gameObject().DontDestroyOnLoad();
  StartSequence(FetchGalleryGames());
  StartSequence(CheckWhatAppsInstalled());
  if (Engine::services && Engine::services->push)
    Engine::services->push->Start(GameSettings::oneSignalID);
}

void AppController::OnApplicationFocus(bool focused) {
  BrelUtils::BrelDebugOut(std::string("AppCtrl: OnApplicationFocused = ") +
                          (focused ? "True" : "False"));
}

hr::TAGsManager* AppController::TAGsManager() {
  if (!tagsManager_) tagsManager_ = GetComponent<hr::TAGsManager>();
  return tagsManager_.get();
}

hr::BrelPlayer* AppController::BrelPlayer() {
  if (!brelPlayer_) brelPlayer_ = GetComponent<hr::BrelPlayer>();
  return brelPlayer_.get();
}

hr::AudioManager* AppController::AudioManager() {
  if (!audioManager_) audioManager_ = GetComponent<hr::AudioManager>();
  return audioManager_.get();
}

hr::GUIParameters* AppController::GUIParameters() {
  if (!guiParameters_) guiParameters_ = GetComponent<hr::GUIParameters>();
  return guiParameters_.get();
}

// Being const, this reads the stored handle without looking the component up, so it depends on
// AudioManager() having run in Awake. The result is empty when the audio component or its
// background source is absent.
std::string AppController::PlayingMusic() const {
  auto* audio = audioManager_.get();
  auto* source = audio ? audio->BackgroundSource.get() : nullptr;
  return source ? source->clip.path : std::string();
}

// Looked up at each call and not stored, so a component added or removed later is noticed.
AdsLink* AppController::ADsManager() const { return GetComponent<AdsLink>(); }

hr::BrelPurchasing* AppController::BrelPurchasing() {
  if (!brelPurchasing_) brelPurchasing_ = GetComponent<hr::BrelPurchasing>();
  return brelPurchasing_.get();
}

void AppController::UpdateMetaData() {
  auto* crash = Engine::services ? Engine::services->crashReporter.get() : nullptr;
  if (!crash) return;
  auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
  // Used when there is no advertising component: its flags keep their defaults, so the section has
  // the same keys either way. It is declared at function level because the reference below may
  // bind to it.
  struct : AdsLink {
    bool BrelShowInterstitial() override { return false; }
    bool BrelShowInterstitialOnLoadingScreen() override { return false; }
    void CleanUpBanner(bool) override {}
  } none;
  const AdsLink* present = ADsManager();
  const AdsLink& ads = present ? *present : none;
  std::map<std::string, std::string> stats;
  stats["currentSceneName"] = HelpFunctions::GetSceneName(-1);
  // The target is named only while a change is under way; otherwise the key stays, with an empty
  // text.
  stats["levelToLoad"] = loadSceneInProgress ? HelpFunctions::GetSceneName(levelToLoad) : "";
  stats["loadSceneInProgress"] = flag(loadSceneInProgress);
  stats["adsInProcess"] = flag(ads.adsInProcess);
  stats["rewardLoaded"] = flag(ads.IsRewardReady());
  stats["BannerLoaded"] = flag(ads.IsAdmobBannerLoaded());
  stats["intLoaded"] = flag(ads.IsLowInterReady);
  stats["intHighLoaded"] = flag(ads.IsHightInterReady);
  stats["intHighestLoaded"] = flag(ads.IsHighestInterReady);
  stats["isRequestInterstitialInProcess"] = flag(ads.isRequestInterstitialInProcess);
  stats["isRequestRewardedVideoInProcess"] = flag(ads.isRequestRewardedVideoInProcess);
  crash->ReplaceSection("GameStats", std::move(stats));
}

REGISTER_COMPONENT(AppController);

}  // namespace hr
