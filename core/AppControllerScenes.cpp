/*
 * Carries the game from one scene to the next and sets up the scene that arrives. A change starts
 * in MoveToLevel, may be held by an offer or an advertisement, resumes through
 * HelperCallbackLoadLevel and ends in the SafeApplicationLoadLevel sequence. loadSceneInProgress
 * refuses a second change, changeHeld_ marks one that waits, and levelToLoad keeps its target for
 * the resume. OnSceneWasLoaded releases the guard, records progress, loads the scene's rules and
 * raises its events. Locations start at scene index 2, hence the offsets of 2 between the two
 * numberings.
 */
#include "core/AdsLink.h"
#include "core/AnalyticsLink.h"
#include "core/AppController.h"

#include <optional>
#include "core/AudioManager.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/KeyRouteTargets.h"
#include "core/RuleEngineLink.h"
#include "core/TAGsManager.h"
#include "core/XmlResource.h"
#include "core/standins/LevelCarousel.h"
#include "platform/base/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"

namespace hr {
namespace {

constexpr const char* kLoadTag = "loadLevel";
constexpr std::string_view kLastDialogShown = "isLastDialogShown";

Preferences* Store() { return Engine::prefs; }
bool HasKey(std::string_view key) { return Store() && Store()->HasKey(key); }
void SetInt(std::string_view key, int value) {
  if (Store()) Store()->SetInt(key, value);
}
int GetInt(std::string_view key, int def = 0) { return Store() ? Store()->GetInt(key, def) : def; }

// A remote number that cannot be read switches its offer off instead of ending the change.
std::optional<int> ReadIntConfig(std::string_view key) {
  try {
    return HelpFunctions::GetIntConfig(key);
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugError(std::string("AppCtrl: ") + e.what());
    return std::nullopt;
  }
}

// -1 for one that cannot be read: no location number equals it.
int IntConfig(std::string_view key) { return ReadIntConfig(key).value_or(-1); }

bool IsFixedScene(std::string_view name) {
  return name == "PreMenu" || name == "MainMenu" || name == "LoadScreen";
}

AnalyticsLink::Parameters ActiveLevel() {
  return {{"LevelName", HelpFunctions::GetSceneName(-1)},
          {"LevelIndex", HelpFunctions::GetLocationIndex("")}};
}

}  // namespace

// Turns a name into a scene index while a route is in force; without a route or a name, the number
// passed in stands. Location index 3 gives 5.
int AppController::ResolveTarget(int levelNum, std::string_view levelName) const {
  if (!hasRoute || levelName.empty()) return levelNum;
  // The start scene, the map and the loading screen are no locations, but scenes all the same.
  if (IsFixedScene(levelName)) return HelpFunctions::GetSceneIndex(levelName);
  return HelpFunctions::GetLocationIndex(levelName) + 2;  // unknown: -1, so the map
}

// Tries an offer first, then an advertisement, and starts the load itself only when neither holds
// the change. While another change is under way, the call has no effect.
void AppController::MoveToLevel(int levelNum, bool tryToShowAds, std::string_view levelName,
                                bool skipPromo) {
  levelNum = ResolveTarget(levelNum, levelName);
  if (loadSceneInProgress) return;
  if (auto* ads = ADsManager()) ads->CleanUpBanner(false);
  if (auto& rules = RuleEngineLink::current(); rules.live()) rules.stopActions();
  loadSceneInProgress = true;
  // A change still held by an open offer is replaced by this one, so its resume must no longer
  // count.
  changeHeld_ = false;
  SwitchMusic(levelNum);
  // Stored before the offers are tried: OfferChain reads it, and so does a later
  // HelperCallbackLoadLevel.
  levelToLoad = levelNum;
  if (HelpFunctions::GetBoolConfig(TAGsManager::showPromo) && !skipPromo && OfferChain(levelNum))
    return;
  if (tryToShowAds && !GameSettings::showAdsOnLoadingScreen) {
    // Marked before the advertisement is asked for, because HelperCallbackLoadLevel refuses to run
    // without the mark, even if it is called from inside BrelShowInterstitial.
    changeHeld_ = true;
    if (auto* ads = ADsManager())
      ads->BrelShowInterstitial();
    else
      HelperCallbackLoadLevel();
    return;
  }
  if (tryToShowAds) needShowAdsOnLoadingScreen = true;
  // Leaving the loading screen without the last dialog spends its chance: OfferChain opens it only
  // while this key is absent.
  if (HelpFunctions::IsLoadingScreen() && !HasKey(kLastDialogShown)) SetInt(kLastDialogShown, 1);
  StartSequence(SafeApplicationLoadLevel(levelNum), kLoadTag);
}

void AppController::HelperCallbackLoadLevel() {
  BrelUtils::BrelDebugOut("AppCtrl: helperCallbackLoadLevel" + std::to_string(levelToLoad));
  // An advertisement may report both its close and its failure: the change resumes once.
  if (!changeHeld_) {
    BrelUtils::BrelDebugOut("AppCtrl: helperCallbackLoadLevel: no change is waiting");
    return;
  }
  changeHeld_ = false;
  // OpenOffer released this guard while the dialog was open, so it is taken again for the load.
  loadSceneInProgress = true;
  StartSequence(SafeApplicationLoadLevel(levelToLoad), kLoadTag);
}

// Drops the change at whatever stage it is. Both flags are cleared so that the next MoveToLevel is
// accepted and a late HelperCallbackLoadLevel is ignored.
void AppController::BreakLoadingLevel() {
  skippedOffers_.clear();
  ShowSpinner(false);
  StopSequences();
  loadingOp_.reset();
  changeHeld_ = false;
  loadSceneInProgress = false;
}

// Chooses the music by target index. With 10 scenes, 1 plays the menu music unless the pre-menu is
// active, 2 to 8 play the level's own, and 9 plays the final script's if that sound exists.
// Without a source or a clip the music goes on as it is.
void AppController::SwitchMusic(int levelNum) {
  auto* audio = this->AudioManager();
  auto* source = audio ? audio->BackgroundSource.get() : nullptr;
  if (!source) return;
  std::string clip;
  float seconds = 2.0f;
  if (levelNum == 1 && !HelpFunctions::IsPreMenu()) {
    clip = GetMenuBackgroundMusic();
  } else if (levelNum + 1 < HelpFunctions::GetSceneCountInGame()) {
    clip = GetMusicForLevel(levelNum);
  } else if (HelpFunctions::CheckForExist("Sounds/finalscript")) {
    clip = "Sounds/finalscript";
    seconds = 1.0f;
  }
  if (clip.empty() || clip == source->clip.path) return;
  // A fade calls Play only on a source that is not playing, so the old clip is stopped first for
  // the new one to start.
  source->Stop();
  source->SetClip(clip);
  audio->fadeIn(source, seconds, 0);
}

// Tries the offers in a fixed order and returns true when a dialog now holds the change. The two
// hint offers return false early when they are not needed, which also passes over the offers after
// them. Each one-time mark is written before its dialog opens, so a failed opening uses it up too.
bool AppController::OfferChain(int levelNum) {
  int location = HelpFunctions::GetLocationIndex("") + 1;
  auto* player = this->BrelPlayer();
  bool goldMaster = BrelPlayer::HaveGoldMasterIAP();
  if (GameSettings::haveOpenAllIAP && !BrelPlayer::GetFeature(BrelPlayer::FeatureId_OpenAll)) {
    // levelToLoad - 1 counts locations from 1: scene 2 gives 1. The first dialog needs an exact
    // match and opens once; the second is due from its bound on, so with a bound of 5 scene 6
    // qualifies and scene 5 does not.
    bool first = levelToLoad - 1 == IntConfig(TAGsManager::feature_ScenesWithFirstOpenAllDialog) &&
                 GetInt("isOpenAllDialogShown") == 0;
    if (first) SetInt("isOpenAllDialogShown", 1);
    // A bound that cannot be read is no bound at all: it opens nothing, not every change.
    const auto second = ReadIntConfig(TAGsManager::feature_ScenesWithSecondOpenAllDialog);
    if ((first || (second && levelToLoad - 1 >= *second)) &&
        OpenOffer(openAllDialogPrefab, "OpenAllDialog", {}))
      return true;
  }
  if (HelpFunctions::ShowMasterSpecial() && !masterPackSpecialPrefab.empty() && !goldMaster &&
      !SceneObject::Find("MasterPackSpecialPanel") &&
      !skippedOffers_.contains("MasterPackSpecialPanel") && !(levelNum == 0 && IsSkipMap())) {
    // The count is raised and saved before the dialog opens, so it holds attempts, including those
    // that open nothing.
    SetInt("isMasterPackSpecialShown", GetInt("isMasterPackSpecialShown") + 1);
    if (Store()) Store()->Save();
    if (OpenOffer(masterPackSpecialPrefab, "MasterPackSpecialPanel", "OpenMasterPackSpecialDialog"))
      return true;
  }
  bool mapSkipped = levelNum == 1 && IsSkipMap();
  if (location == IntConfig(TAGsManager::feature_ScenesWithHintDialog) &&
      !HasKey("isInstantHintBonusShown")) {
    if (BrelPlayer::GetFeature(BrelPlayer::FeatureId_FastHint) || goldMaster ||
        SceneObject::Find("InstantHintBonusDialog") || mapSkipped)
      return false;
    SetInt("isInstantHintBonusShown", 1);
    if (OpenOffer(hintBonusPanelPrefab, "InstantHintBonusDialog", "OpenInstantHintBonusDialog"))
      return true;
  }
  if (location == IntConfig(TAGsManager::feature_ScenesWithPhotoHintDialog) &&
      !HasKey("isPhotoHintBonusShown")) {
    if ((player && player->FeaturePreviewHint() > 998) ||
        SceneObject::Find("PhotoHintBonusDialog") || mapSkipped)
      return false;
    SetInt("isPhotoHintBonusShown", 1);
    if (OpenOffer(hintBonusPanelPrefab, "PhotoHintBonusDialog", "OpenPhotoHintBonusDialog"))
      return true;
  }
  if (HelpFunctions::GetBoolConfig(TAGsManager::showFinalCrossPromo) &&
      HelpFunctions::IsLoadingScreen() && !HasKey(kLastDialogShown) &&
      !SceneObject::Find("LastDialog")) {
    SetInt(kLastDialogShown, 1);
    if (OpenOffer(hintBonusPanelPrefab, "LastDialog", "OpenLastDialog")) return true;
  }
  return false;
}

// Opens one offer and hands the change over to it; false means that nothing holds the change and
// the caller goes on. A name that failed is passed over until the next load starts or the change
// is broken off, since both clear skippedOffers_.
bool AppController::OpenOffer(const TemplateRef& prefab, const std::string& name,
                              std::string_view event) {
  if (skippedOffers_.contains(name)) return false;
  auto* dialog = InstantiateDialog(prefab, name, true);
  // Every offer of this build is the hint-bonus card: a dialog without it has no button that
  // could go on with the change, and one that could not be made holds nothing either.
  if (!dialog || !dialog->GetComponent<keys::HintBonusPanelManager>()) {
    if (dialog) {
      dialog->SetActive(false);
      dialog->Destroy();
    }
    skippedOffers_.insert(name);
    BrelUtils::BrelDebugOut("AppCtrl: skipped the offer " + name + ": nothing here can take it");
    return false;
  }
  // While the dialog is open the guard is free, so MoveToLevel can begin another change, and
  // changeHeld_ lets HelperCallbackLoadLevel resume this one.
  loadSceneInProgress = false;
  changeHeld_ = true;
  PushDialog(dialog);
  if (!event.empty()) AnalyticsLink::LogEvent(event, ActiveLevel());
  return true;
}

SceneObject* AppController::InstantiateDialog(const TemplateRef& prefab, const std::string& name,
                                              bool stretch) {
  auto* scenes = SceneManager::Current();
  auto* canvas = SceneObject::Find("DialogCanvas");
  SceneObject* dialog =
      scenes && !prefab.empty() ? scenes->loader().Instantiate(prefab, canvas) : nullptr;
  if (!dialog) {
    BrelUtils::BrelDebugError("AppCtrl: cannot open " + name + " from template \"" + prefab.name +
                              "\"");
    return nullptr;
  }
  // OfferChain looks open dialogs up by this name to avoid a second copy.
  dialog->setName(name);
  if (auto* r = dialog->rect()) {
    if (stretch) {
      r->anchorMin = {0, 0};
      r->anchorMax = {1, 1};
    }
    r->setOffsetMin({0, 0});
    r->setOffsetMax({0, 0});
  }
  dialog->transform().setLocalScale({1, 1, 1});
  return dialog;
}

void AppController::PushDialog(SceneObject* dialog) {
  if (!dialog) return;
  if (auto* stack = KeyInputManager::Instance.get())
    stack->ActivateDialog(dialog);
  else
    BrelUtils::BrelDebugError("AppCtrl: no dialog stack for " + dialog->name());
}

Sequence AppController::SafeApplicationLoadLevel(int levelNum) {
  skippedOffers_.clear();
  ShowSpinner(true);
  // Frames can pass here, which lets the spinner show before the scene is chosen.
  co_await Wait::Seconds(0.1f);
  std::string name = GetLevelNameByIndex(levelNum - 2);
  BrelUtils::BrelDebugNote("AppCtrl: LoadLevel: " + std::to_string(levelNum) + " scene:" + name);
  bool preScript = PreScriptDue(levelNum, name);
  int count = HelpFunctions::GetSceneCountInGame();
  bool onLoadScreen = HelpFunctions::IsLoadingScreen();
  auto* scenes = SceneManager::Current();
  if (!scenes) co_return;
  std::shared_ptr<AsyncOperation> op;
  std::string target;
  // The loading screen comes first unless it is already active. With asset bundles in use it is
  // taken only for the map and for the index one past the last scene, 10 when there are 10 scenes.
  if (GameSettings::useLoadingScreen && !onLoadScreen &&
      (!GameSettings::useAssetBundles || levelNum == 1 || levelNum == count)) {
    showLoadscreen = true;
    target = "LoadScreen";
  } else if (levelNum == 1 || levelNum == count) {
    target = "MainMenu";
  } else if (HelpFunctions::CheckForExist("Images/Map/FinalScript") &&
             FinalScriptDue(levelNum, preScript)) {
    // OnSceneWasLoaded writes this value only for locations, so it is noted here while the loading
    // screen stands in between.
    LastPlayedLevel(levelNum);
    target = "LoadScreen";
  } else if (levelNum == LastPlayedGameLevel()) {
    target = name;  // a replay goes by name
  }
  if (!target.empty()) {
    op = scenes->LoadSceneAsync(target);
  } else {
    target = "build index " + std::to_string(levelNum);
    op = scenes->LoadSceneAsync(levelNum);
  }
  if (!op) {
    BrelUtils::BrelDebugError("AppCtrl: LoadLevel: no scene " + target + " to load");
    ShowSpinner(false);
    loadSceneInProgress = false;
    co_return;
  }
  // Shared with OnSceneWasLoaded, which resets it once a scene has arrived; the local op keeps the
  // operation alive for the loop below.
  loadingOp_ = op;
  while (!op->isDone) co_await Wait::Frame();
  // A loaded scene freed the guard in the scene-loaded handler; a later change may hold it now.
  if (loadingOp_ != op) co_return;
  loadingOp_.reset();
  loadSceneInProgress = false;
  if (op->failed) {
    BrelUtils::BrelDebugError("AppCtrl: LoadLevel: " + target + " failed to load");
    ShowSpinner(false);
  }
}

// True when a script has to come before the location. The map's entry can ask for it in any case.
// The level's own description asks through the attribute of the current route step or, without a
// route, through pre_script, which a replay of the last played location ignores.
bool AppController::PreScriptDue(int levelNum, const std::string& name) {
  if (name.empty()) return false;
  bool due = false;
  if (xmlGamemap && levelNum - 2 < LocationCount()) {
    if (auto script = locations_[size_t(levelNum - 2)].attribute("script")) {
      BrelUtils::BrelDebugOut(script.value());
      due = true;
    }
  }
  pugi::xml_document doc;
  // The description's faults are the scene-loaded handler's to report.
  if (!XmlResource::Read("Levels/" + GetLevelNameByIndex(levelToLoad - 2), doc).found) return due;
  auto scene = doc.select_node("//scene").node();
  if (hasRoute) {
    std::string onRoute = GetLocationOnRoute(false);
    if (!onRoute.empty() && levelToLoad == HelpFunctions::GetLocationIndex(onRoute) + 2 &&
        scene.attribute(("pre_script_" + CurrentStep()).c_str()))
      due = true;
  } else if (levelToLoad != LastPlayedGameLevel() &&
             (scene.attribute("pre_script") || doc.select_node("//pre_script"))) {
    due = true;
  }
  return due;
}

// A due pre-script wins even after the final script has been shown, if the settings want it before
// the scene. Without a route, the final script is due when leaving the last scene but one, index 8
// of 10, for a different scene.
bool AppController::FinalScriptDue(int levelNum, bool preScript) {
  if (preScript && GameSettings::showPrescriptBeforeScene) return true;
  if (HasKey("finalScriptShown")) return false;
  if (hasRoute)
    return CurrentStep() == "routeEnded" &&
           HelpFunctions::GetBoolConfig(TAGsManager::showFinalScript);
  int active = HelpFunctions::GetSceneIndex("");
  return levelNum != active && active + 2 == HelpFunctions::GetSceneCountInGame();
}

// Looks the indicator up on each call, as locations and the menu keep it in different places; in
// other scenes, or when it is missing, nothing happens.
void AppController::ShowSpinner(bool shown) {
  SceneObject* spinner = nullptr;
  if (HelpFunctions::IsPlayLevel()) {
    spinner = GameLogicRegistry::ActivityIndicator();  // the in-scene panel's
  } else if (HelpFunctions::IsMenu()) {
    auto* canvas = SceneObject::Find("DialogCanvas");
    auto* holder = canvas ? canvas->GetComponent<keys::MainMenuObjectHolder>() : nullptr;
    spinner = holder ? holder->activityIndicatorObject() : nullptr;
  }
  if (spinner) spinner->SetActive(shown);
}

void AppController::OnSceneWasLoaded(const SceneInfo& scene) {
  // The nameless scene outside the build list is the game clearing the stage as it quits: no
  // scene of the game has started, so nothing is logged or set up for it.
  if (scene.name.empty() && scene.buildIndex < 0) return;
  if (loadingOp_) {
    loadingOp_.reset();
    loadSceneInProgress = false;
  }
  int index = HelpFunctions::GetSceneIndex("");
  const std::string& name = scene.name;
  BrelUtils::BrelDebugNote("AppCtrl: SceneLoaded: " + std::to_string(index));
  std::string step = CurrentStep();
  bool routeOver = !hasRoute || step == "routeEnded";
  AnalyticsLink::LogEvent(routeOver ? "EventLevelStartAfterRouteEnded" : "EventLevelStart",
                          {{"LevelName", routeOver ? name : name + " #" + step},
                           {"LevelIndex", index},
                           {"PassCount", HelpFunctions::GetPassCountForLevel(name)}});
  if (auto* stack = KeyInputManager::Instance.get()) stack->ClearActiveDialogs();
  bool preMenu = HelpFunctions::IsPreMenu();
  if (!preMenu) openAllLevels = ShouldOpenAllLevels();
  bool location = HelpFunctions::IsPlayLevel();
  if (HelpFunctions::IsMenu()) {
    forceLoadMap = false;
    auto* view = SceneObject::Find("MapScrollPanel/SelectLevelScrollView");
    if (auto* carousel = view ? view->GetComponent<LevelCarousel>() : nullptr) {
      int last = LastPlayedGameLevel();
      // Scene 5 selects button 3. With 10 scenes, the last location, scene 8, goes back to button
      // 0.
      int button = last == HelpFunctions::GetSceneCountInGame() - 2 ? 0 : last - 2;
      // A catalogue that shrank since the last run must not point past the buttons.
      button = std::clamp(button, 0, std::max(0, carousel->buttonCount() - 1));
      carousel->GoToButton(button);
    }
  } else if (location) {
    firstOpenMenu = false;
    showLoadscreen = false;
    LastPlayedLevel(index);
    LastPlayedGameLevel(index);
    if (ShowEndscreen(HelpFunctions::GetSceneName(-1)))
      ScenesPlayedFromLastAD(ScenesPlayedFromLastAD() + 1);
    if (MaxPlayedLevel() < index) MaxPlayedLevel(index);
    if (GameSettings::showPrescriptBeforeScene) HelpFunctions::SetPrescriptEnd();
  }
  if (location && ADsManager() && this->BrelPlayer() &&
      !BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds))
    HelpFunctions::RequestAds();
  else
    BrelUtils::BrelDebugOut("AppCtrl: no ADs need to load");
  if (auto* ads = ADsManager()) ads->CleanUpBanner(false);
  CleanScore();
  // The rules go in before the events below are raised, or this scene's rules could not answer
  // them.
  LoadSceneRules(name);
  if (auto& rules = RuleEngineLink::current(); rules.live() && !preMenu) {
    gamepadButtonsBlocked = false;
    // A rule that takes an event over switches the mode's standard logic off; both are raised.
    for (int event : {RuleEngineLink::ET_didSceneLoad, RuleEngineLink::ET_beforeSceneShow})
      if (rules.riseEvent(event, name)) HelpFunctions::CancelStandardLogic(true);
  }
  ZoomTutorialFlag(index);
  // Comes last so that the progress, counters and tutorial marks written above are all included.
  if (Store()) Store()->Save();
}

// Loads the rules of the folder named by the scene element in the level's description. No
// description means no rules; a faulty one is reported and used as far as it could be parsed.
void AppController::LoadSceneRules(const std::string& name) {
  std::string path = "Levels/" + name;
  pugi::xml_document doc;
  auto r = XmlResource::Read(path, doc);
  if (!r.found) return;
  if (!r.error.empty()) BrelUtils::BrelDebugError("In: " + path + " error: " + r.error);
  std::string folder = doc.select_node("//scene").node().attribute("name").value();
  auto& rules = RuleEngineLink::current();
  if (!folder.empty() && rules.live()) rules.loadRulesForScene(name, folder);
}

// Lets the zoom panel appear once on each of the two tutorial levels by hiding it on repeat
// visits. The mark goes from absent to 1 on the first level and from 1 to 2 on the second. On the
// second level without that 1, mark and panel stay as they are.
void AppController::ZoomTutorialFlag(int index) {
  constexpr std::string_view key = "ZoomInfoWasShown";
  auto* panel = SceneObject::Find("ZoomInfoPanel");
  if (!panel) return;
  if (index == GameSettings::firstTutorialLevel) {
    if (!HasKey(key))
      SetInt(key, 1);
    else
      panel->SetActive(false);
  } else if (index == GameSettings::secondTutorialLevel) {
    if (GetInt(key) == 1)
      SetInt(key, 2);
    else if (GetInt(key) == 2)
      panel->SetActive(false);
  }
}

}  // namespace hr
