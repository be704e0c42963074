/*
 * Plays a scripted story and then decides where the player goes. StartAllAnimations starts the
 * elements and the skip guard, after which a raised moveNext or a direct MoveToNextKeypoint call
 * turns the page for all of them. CheckForEndOfAllAnimations starts
 * OpenLevelOrHidePrescriptCoroutine once no element is still running, and that coroutine picks the
 * ending by the kind of scene. The prescriptInProgress flag of AppController is up from the start
 * of the play until that ending. Once loadSceneInProgress is raised, further endings are ignored.
 */
#include "scripting/LoadSceneAnimationController.h"

#include <filesystem>

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "core/TAGsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/BorderBars.h"
#include "scripting/GamePlayManager.h"
#include "scripting/ZoomTutorial.h"

namespace hr {

REGISTER_COMPONENT(LoadSceneAnimationController);

namespace {

// PremenuManager counts starts under the same key; OpenPromotion here asks only whether the key
// exists.
constexpr std::string_view kSessionsKey = "SessionsFromLastPromo";

// A script without a name is announced as "_preScript", so the event carries a name in either
// case. Without a GamePlayManager nothing is announced.
void RaiseScriptFinished(const std::string& name) {
  if (auto* rules = GamePlayManager::Instance.get())
    rules->RiseEvent(Rule::ET_didScriptFinished, HelpFunctions::GetSceneName(-1),
                     name.empty() ? "_preScript" : name);
}

// Drops folder and extension, so "music/map.ogg" becomes "map".
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

void LoadSceneAnimationController::Fields(FieldVisitor& f) {
  f("activityIndicator", activityIndicator);
  f("loadingPanel", loadingPanel);
  f("progressBar", progressBar);
  f("crossPromoPanel", crossPromoPanel);
  f("activeElements", activeElements);
  f("scriptName", scriptName);
  f("moveNext", moveNext);
  f("isAnimationEnded", isAnimationEnded);
  f("isSkipable", isSkipable);
  f("loadSceneInProgress", loadSceneInProgress);
}

void LoadSceneAnimationController::Start() {
  // The first live controller takes all three registrations together; a later one leaves them as
  // they are.
  if (!Instance.get()) {
    Instance = this;
    LiveInstance<StoryPlayer>::Set(*this, *this);
    LiveInstance<keys::LoadSceneAnimationController>::Set(*this, *this);
  }
  if (HelpFunctions::IsPreMenu()) OpenPromotion();
  auto* app = AppController::Instance.get();
  if (loadingPanel.get() && app && app->showLoadscreen) loadingPanel->SetActive(true);
}

void LoadSceneAnimationController::OnDestroy() {
  LiveInstance<StoryPlayer>::Clear(*this);
  LiveInstance<keys::LoadSceneAnimationController>::Clear(*this);
}

// The first start finds no key, stores 1 and shows nothing. A later start finds the key and opens
// the panel, provided the panel is set and showPromo is on; otherwise it just stores 1 again.
void LoadSceneAnimationController::OpenPromotion() {
  auto* prefs = Engine::prefs;
  if (!prefs) return;
  if (crossPromoPanel.get() && HelpFunctions::GetBoolConfig(TAGsManager::showPromo) &&
      prefs->HasKey(kSessionsKey)) {
    if (auto* keys = KeyInputManager::Instance.get())
      keys->ActivateDialog(crossPromoPanel.get());
    else
      HelpFunctions::PlayDialogAnimation(crossPromoPanel.get());
    return;
  }
  prefs->SetInt(kSessionsKey, 1);
}

bool LoadSceneAnimationController::CrossPromoPanelActive() const {
  // Once its Continue has started the play, the panel still fading out holds back nothing: a
  // script built in that moment plays at once.
  auto* panel = crossPromoPanel.get();
  return panel && panel->activeInHierarchy() && !playStarted_;
}

void LoadSceneAnimationController::Update() {
  // A moveNext raised during the skip guard is not lost: it stays up until isSkipable is true and
  // then turns one page.
  if (isSkipable && moveNext) MoveToNextKeypoint();
}

// Calls fn for each element that still exists and carries an AnimatedItemController; other entries
// are passed over.
template <class Fn>
void LoadSceneAnimationController::EachElement(Fn&& fn) {
  // A copy: an element may end the script, and so change the list, while it is told.
  const auto elements = activeElements;
  for (const auto& element : elements)
    if (auto* animated = element.get() ? element->GetComponent<AnimatedItemController>() : nullptr)
      fn(*animated);
}

// Adds to the list without looking for duplicates, so an element added twice is also told twice.
void LoadSceneAnimationController::AddActiveElements(const std::vector<SceneObject*>& elements) {
  activeElements.insert(activeElements.end(), elements.begin(), elements.end());
}

void LoadSceneAnimationController::StartAllAnimations() {
  // Both flags change before any element starts. An element that ended the script at once would
  // otherwise have its ending lower prescriptInProgress first, and this method would raise it
  // again afterwards.
  playStarted_ = true;
  if (auto* app = AppController::Instance.get()) app->prescriptInProgress = true;
  StartSequence(MakeSkipable());
  EachElement([](AnimatedItemController& a) { a.StartAnimation(); });
}

// Lets one frame pass, turns clicks off, and opens paging after kSkipGuardSeconds more.
// EndInLocation is the place that may turn clicks on again.
Sequence LoadSceneAnimationController::MakeSkipable() {
  co_await Wait::Frame();
  HelpFunctions::IgnoreClicking(true);
  co_await Wait::Seconds(kSkipGuardSeconds);
  isSkipable = true;
}

void LoadSceneAnimationController::MoveToNextKeypoint() {
  if (!isSkipable) return;
  BrelUtils::BrelDebugOut("We move to next screen");
  // Cleared before the elements are told, so a request raised while they react survives until the
  // next Update.
  moveNext = false;
  EachElement([](AnimatedItemController& a) { a.NextKeypoint(); });
}

// Works during the skip guard too, and leaves a pending moveNext alone.
void LoadSceneAnimationController::StopAllWaitings() {
  EachElement([](AnimatedItemController& a) { a.StopWaiting(); });
}

void LoadSceneAnimationController::CheckForEndOfAllAnimations() {
  // Starting from true means that an empty list counts as ended. With three elements, two ended
  // and one running give false, and the script goes on.
  bool allEnded = true;
  EachElement([&allEnded](AnimatedItemController& a) { allEnded = allEnded && a.isEnded; });
  if (!allEnded) return;
  StartSequence(OpenLevelOrHidePrescriptCoroutine());
  if (auto* bar = progressBar.get(); bar && bar->parent()) bar->parent()->SetActive(true);
}

Sequence LoadSceneAnimationController::OpenLevelOrHidePrescriptCoroutine() {
  // An end reported again after LoadSceneAssync has begun loading must not start a second ending.
  if (loadSceneInProgress) co_return;
  BrelUtils::BrelDebugOut("OpenLevelOrHidePrescriptCoroutine started");
  isAnimationEnded = true;
  auto* app = AppController::Instance.get();
  if (app) app->prescriptInProgress = false;
  // These two answers are taken before the frame's wait and reused after it, so the spinner and
  // the ending chosen below agree on the scene.
  const bool startScreen = HelpFunctions::IsPreMenu();
  const bool loadingScreen = HelpFunctions::IsLoadingScreen();
  // With showLoadscreen set, Start has already put up the loading panel, so the spinner is for the
  // other case only.
  if (app && !app->showLoadscreen && (startScreen || loadingScreen))
    if (auto* spinner = activityIndicator.get()) spinner->SetActive(true);
  co_await Wait::Frame();
  if (startScreen) {
    EndOnStartScreen();
  } else if (loadingScreen) {
    EndOnLoadingScreen();
  } else if (HelpFunctions::IsMenu()) {
    // The end is announced while the script's canvas is still active, and hiding comes last;
    // EndInLocation keeps the same order.
    RaiseScriptFinished(scriptName);
    HideScript();
  } else if (HelpFunctions::IsPlayLevel()) {
    EndInLocation();
  } else if (app) {
    // A scene of no known kind leads to level 1, the map.
    app->MoveToLevel(1, false, "", false);
  }
}

// Goes to level 1 unless the map is skipped. When it is, a highest played level below 3 is loaded
// as it stands, for example 2, while 3 or more is replaced by GetNextLocation.
void LoadSceneAnimationController::EndOnStartScreen() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  if (!app->IsSkipMap()) {
    app->MoveToLevel(1, false, "", false);
    return;
  }
  int target = app->MaxPlayedLevel();
  if (target < 3)
    BrelUtils::BrelDebugOut("Load first level");
  else
    target = app->GetNextLocation();
  app->MoveToLevel(target, false, app->GetLocationOnRoute(false), false);
}

void LoadSceneAnimationController::EndOnLoadingScreen() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  const bool lastDialogShown = Engine::prefs && Engine::prefs->GetInt("isLastDialogShown") == 1;
  // Without a route, loading goes ahead when levelToLoad differs from the index compared here.
  // With a route, it goes ahead until the step is "routeEnded", and even then if isLastDialogShown
  // is 1. A route at "routeEnded" with that preference at 0 therefore falls through to the map.
  if ((!app->hasRoute && app->levelToLoad != HelpFunctions::GetSceneIndex("")) ||
      (app->hasRoute && (app->CurrentStep() != "routeEnded" || lastDialogShown))) {
    StartSequence(LoadSceneAssync(app->levelToLoad));
    return;
  }
  // After the final script: back to the map, with its music unless it already plays.
  auto* audio = app->AudioManager();
  auto* source = audio ? audio->BackgroundSource.get() : nullptr;
  const std::string menuMusic = app->GetMenuBackgroundMusic();
  // Comparing stems keeps a track playing when the two paths differ only in folder or extension,
  // instead of starting it over.
  if (source && !menuMusic.empty() && Stem(source->clip.path) != Stem(menuMusic)) {
    source->SetClip(menuMusic);
    audio->fadeIn(source, 1, 0);
  }
  app->MoveToLevel(1, false, "", false);
}

void LoadSceneAnimationController::EndInLocation() {
  if (auto* bars = GetComponent<BorderBars>()) bars->DeactivateBorders();
  RaiseScriptFinished(scriptName);
  auto* app = AppController::Instance.get();
  auto level = app ? app->GetLevelParameters(HelpFunctions::GetSceneName(-1)) : std::nullopt;
  // Undoes the click block set by MakeSkipable, but only in a level with a positive ItemScore;
  // elsewhere the block is left on.
  if (level && level->ItemScore > 0) HelpFunctions::IgnoreClicking(false);
  HelpFunctions::SetPrescriptEnd();
  HelpFunctions::PauseGame(false);
  auto* zoomPanel = SceneObject::Find("ZoomInfoPanel");
  if (auto* zoom = zoomPanel ? zoomPanel->GetComponent<ZoomTutorial>() : nullptr)
    zoom->WaitBeforeSetup();
  HideScript();
}

// Switches off the parent object, so whatever else lies under that canvas disappears with the
// script.
void LoadSceneAnimationController::HideScript() {
  if (auto* canvas = gameObject().parent()) canvas->SetActive(false);
}

// Shows an advertisement first if the settings ask for one, then loads the scene and reports
// progress every frame. AppController is fetched again after the waits, because it may have gone
// in the meantime.
Sequence LoadSceneAnimationController::LoadSceneAssync(int index) {
  auto* app = AppController::Instance.get();
  if (GameSettings::showAdsOnLoadingScreen && app) {
    app->needShowAdsOnLoadingScreen = true;
    if (auto* ads = app->ADsManager(); ads && ads->BrelShowInterstitialOnLoadingScreen()) {
      // Looks up both controllers on each call; if either has gone, the wait ends instead of
      // lasting forever.
      auto adShowing = [] {
        auto* live = AppController::Instance.get();
        return live && live->ADsManager() && live->ADsManager()->adsInProcess;
      };
      // The wait comes before the first test, which gives the advertisement 0.1 s to raise
      // adsInProcess.
      do {
        co_await Wait::Seconds(0.1f);
      } while (adShowing());
    }
  }
  loadSceneInProgress = true;
  const std::string name = HelpFunctions::GetSceneName(index);
  BrelUtils::BrelDebugWarning("LoadSceneInProgress: " + name);
  auto* scenes = SceneManager::Current();
  // Without a scene manager the operation is null: the loop is skipped and the failure path below
  // is taken.
  auto op = scenes ? scenes->LoadSceneAsync(name) : nullptr;
  while (op && !op->isDone) {
    app = AppController::Instance.get();
    if (app && GameSettings::useLoadingScreen && app->showLoadscreen)
      UpdateProgressBar(op->progress);
    co_await Wait::Frame();
  }
  app = AppController::Instance.get();
  if (op && !op->failed) {
    if (app) app->showLoadscreen = false;
    co_return;
  }
  // A scene that cannot be loaded must not keep the player on the loading screen.
  BrelUtils::BrelDebugError("LoadSceneAssync: cannot load " + name + "; back to the map");
  if (app) app->MoveToLevel(1, false, "", false);
}

// Does nothing without a loading panel. The panel is switched on at the first progress report if
// it is still hidden, and a missing bar or image is tolerated.
void LoadSceneAnimationController::UpdateProgressBar(float progress) {
  auto* panel = loadingPanel.get();
  if (!panel) return;
  if (!panel->activeSelf()) panel->SetActive(true);
  auto* bar = progressBar.get();
  if (auto* image = bar ? bar->GetComponent<UIImage>() : nullptr) image->fillAmount = progress;
}

}  // namespace hr
