/*
 * Carries out what the in-game buttons ask for: the pause dialog, the sliding drawer, replay, next
 * and skip. Buttons reach the methods by name through UiActions, and dialogs are opened and closed
 * through KeyInputManager, which holds the active one. Leaving the scene goes through
 * AppController::MoveToLevel. Replay and Next run at once or, while a lootbox is still open, leave
 * a flag; Skip first records the location as finished and loads a second later. The drawer's state
 * is shared by Menu, CloseMenuIfNeeded and the sequence that unlocks it.
 */
#include "hud/GameButtonsPanel.h"

#include <string>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsScrollBar.h"
#include "hud/HintInfoManager.h"
#include "hud/ModeChooserLink.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"
#include "play/GameLogicController.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/TextPanelWorker.h"
#include "scripting/GamePlayManager.h"

namespace hr {

REGISTER_COMPONENT(GameButtonsPanel);

namespace {

constexpr int kMapScene = 1;
constexpr std::string_view kRouteEnded = "routeEnded";

// A button's argument names a dialog: a path below the panel first, else from a scene root;
// dialogs are usually hidden, and the plain lookup sees shown objects only.
SceneObject* DialogByPath(SceneObject& panel, std::string_view path) {
  if (path.empty()) return nullptr;
  if (auto* below = panel.FindChild(path)) return below;
  return HelpFunctions::FindByPath(path);
}

void RegisterPanelAction(const char* method, void (GameButtonsPanel::*fn)()) {
  UiActions::Register<GameButtonsPanel>("GameButtonsPanel", method, fn);
}

// Resolves the dialog at the moment of the click, so it need not exist at registration. `method`
// is kept as a pointer, so it has to be a string that lives as long as the program, such as a
// literal.
void RegisterDialogAction(const char* method, void (GameButtonsPanel::*fn)(SceneObject*)) {
  UiActions::Register(
      "GameButtonsPanel", method, [fn, method](SceneObject& target, std::string_view argument) {
        auto* panel = target.GetComponent<GameButtonsPanel>();
        if (!panel) return;
        auto* dialog = DialogByPath(target, argument);
        if (!dialog) {
          BrelUtils::BrelDebugWarning("GameButtonsPanel : " + std::string(method) +
                                      " - no dialog '" + std::string(argument) + "'");
          return;
        }
        (panel->*fn)(dialog);
      });
}

// The constant exists for its initialiser, which registers the actions during static
// initialisation, before a scene can use them. The names are looked up as text, so renaming a
// method leaves its string to be kept as it is.
const bool kPanelWired [[maybe_unused]] = [] {
  RegisterPanelAction("Menu", &GameButtonsPanel::Menu);
  RegisterPanelAction("CloseMenuIfNeeded", &GameButtonsPanel::CloseMenuIfNeeded);
  RegisterPanelAction("OpenMainMenu", &GameButtonsPanel::OpenMainMenu);
  RegisterPanelAction("MenuButtonClickAfterLevelEnd",
                      &GameButtonsPanel::MenuButtonClickAfterLevelEnd);
  RegisterPanelAction("Replay", &GameButtonsPanel::Replay);
  RegisterPanelAction("Next", &GameButtonsPanel::Next);
  RegisterPanelAction("Skip", &GameButtonsPanel::Skip);
  RegisterPanelAction("HintButton", &GameButtonsPanel::HintButton);
  RegisterPanelAction("OnButtonClickScope", &GameButtonsPanel::OnButtonClickScope);
  RegisterPanelAction("CloseLight", &GameButtonsPanel::CloseLight);
  RegisterDialogAction("OpenPanel", &GameButtonsPanel::OpenPanel);
  RegisterDialogAction("ClosePanel", &GameButtonsPanel::ClosePanel);
  return true;
}();

void PlayMenuClick() {
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayMenuButton();
}

// No end screen controller means no lootbox to wait for.
bool LootboxFinished() {
  auto* end = LiveInstance<keys::EndScreenController>::Get();
  return !end || end->lootboxIsFinished();
}

KeyInputManager* Dialogs() { return KeyInputManager::Instance.get(); }

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

void GameButtonsPanel::Fields(FieldVisitor& f) {
  f("ovalTemplate", ovalTemplate);
  f("drawer", drawer);
  f("photoHintBG", photoHintBG);
  f("photoHintImage", photoHintImage);
  f("pausePanel", pausePanel);
  f("modePanel", modePanel);
  f("skipButton", skipButton);
  f("WallGO", WallGO);
  f("prescriptPanel", prescriptPanel);
  f("hintButton", hintButton);
  f("timer", timer);
  f("hintButtonEmptySprite", hintButtonEmptySprite);
  f("hintButtonSprite", hintButtonSprite);
  f("drawerOpenMenuSprite", drawerOpenMenuSprite);
  f("drawerClosedMenuSprite", drawerClosedMenuSprite);
  f("activityIndicator", activityIndicator);
  f("countHint", countHint);
  f("countScope", countScope);
  f("drawerOpen", drawerOpen);
  f("moveScrollBar", moveScrollBar);
  f("lightItem", lightItem);
  f("timeout", timeout);
  f("delayReplay", delayReplay);
  f("delayNext", delayNext);
}

// A number without a case of its own, unknown ones included, counts as a Find level.
GameSettings::LevelType GameButtonsPanel::LevelTypeFor(int gameType) {
  switch (static_cast<GameType>(gameType)) {
    case GameType::Difference: return GameSettings::LevelType::Difference;
    case GameType::Pair: return GameSettings::LevelType::FindPair;
    case GameType::Puzzle: return GameSettings::LevelType::Puzzle;
    default: return GameSettings::LevelType::Find;
  }
}

// Wall and spinner are registered here rather than in Start, so they are known by the time the
// Start methods run. Screen-size changes are followed only if the screen parameters already exist
// at this point.
void GameButtonsPanel::Awake() {
  Instance = this;
  LiveInstance<keys::GameButtonsPanel>::Set(*this, *this);
  LiveInstance<panel::GameButtonsPanel>::Set(*this, *this);
  if (auto* wall = WallGO.get()) GameLogicRegistry::RegisterScreenWall(*this, *wall);
  if (auto* spinner = activityIndicator.get())
    GameLogicRegistry::RegisterActivityIndicator(*this, *spinner);
  if (auto* screen = GUIParameters::Instance.get())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          AdjustZooming(source, args);
        });
}

void GameButtonsPanel::Start() {
  if (auto* skip = skipButton.get()) skip->SetActive(HelpFunctions::isSkipable());
  hintInfoPanel = SceneObject::Find("HintInfoPanel");
  if (auto* tutorials = hintInfoPanel.get())
    hintInfoScript = tutorials->GetComponent<HintInfoManager>();
  // The running game logic knows its type best; the type is looked up by scene name only when
  // there is no logic.
  if (auto* logic = GameLogicController::Instance.get())
    levelType = LevelTypeFor(static_cast<int>(logic->currentGameType));
  else if (auto* app = AppController::Instance.get())
    levelType = app->GetLevelTypeByLevelName(HelpFunctions::GetSceneName(-1));
}

void GameButtonsPanel::OnDestroy() {
  screenSizeChanged_.Reset();
  LiveInstance<keys::GameButtonsPanel>::Clear(*this);
  LiveInstance<panel::GameButtonsPanel>::Clear(*this);
}

// Opens the pause dialog when the application loses focus. It stays out of the way if another
// dialog is active or the prescript has not ended, and regaining focus does not close the pause.
void GameButtonsPanel::OnApplicationFocus(bool focused) {
  if (focused) return;
  auto* pause = pausePanel.get();
  auto* dialogs = Dialogs();
  if (!pause || !dialogs || dialogs->currentActiveDialog.get() || !HelpFunctions::isPrescriptEnd())
    return;
  dialogs->ActivateDialog(pause);
}

// With a pause dialog that is not shown, the button opens it; without one, or with it already up,
// the button works the drawer. Highlighting goes first, so it does not stay on behind the dialog.
void GameButtonsPanel::Menu() {
  PlayMenuClick();
  RemoveWordsHighlightingIfNeeded();
  if (auto* pause = pausePanel.get(); pause && !Shown(pause)) {
    if (auto* dialogs = Dialogs()) dialogs->ActivateDialog(pause);
    return;
  }
  MenuOpenOrClose();
}

// moveScrollBar is the lock for the slide: calls that come while it is set are dropped, not
// queued. drawerOpen changes at once, so during the slide it already tells the state being moved
// to. An Animator takes the whole change; without one the scroll bar is moved and the menu picture
// is swapped here.
void GameButtonsPanel::MenuOpenOrClose() {
  auto* box = drawer.get();
  if (!box || moveScrollBar) return;
  moveScrollBar = true;
  const bool opening = !drawerOpen;
  if (auto* animator = box->GetComponent<Animator>()) {
    animator->SetTrigger(opening ? "menuOpen" : "menuClose");
  } else {
    if (auto* bar = box->GetComponent<GameButtonsScrollBar>()) bar->OpenOrCloseDrawer(opening);
    PutMenuSprite(opening ? drawerOpenMenuSprite : drawerClosedMenuSprite);
  }
  StartSequence(MoveScrollBar(), "MoveScrollBar");
  drawerOpen = opening;
}

// The menu image belongs to the resizer on the same object, so it is reached through that. An
// unset sprite leaves the picture alone.
void GameButtonsPanel::PutMenuSprite(const SpriteRef& sprite) {
  if (!sprite) return;
  auto* resizer = GetComponent<GUIPanelResizer>();
  auto* menu = resizer ? resizer->MenuImage.get() : nullptr;
  if (auto* image = menu ? menu->GetComponent<UIImage>() : nullptr) image->SetSprite(sprite.sprite);
}

// Releases the lock half a second after the slide starts. If this sequence did not run, the drawer
// would ignore every later call.
Sequence GameButtonsPanel::MoveScrollBar() {
  co_await Wait::Seconds(0.5f);
  moveScrollBar = false;
}

void GameButtonsPanel::CloseMenuIfNeeded() {
  if (drawerOpen && !moveScrollBar) MenuOpenOrClose();
}

void GameButtonsPanel::RemoveWordsHighlightingIfNeeded() {
  if (lightItem) LightItem(false);
  if (auto* photo = photoHintBG.get(); Shown(photo)) photo->SetActive(false);
}

// The flag is stored before the logic is looked up, so it is right even in a scene that has no
// word list to light.
void GameButtonsPanel::LightItem(bool value) {
  lightItem = value;
  GameLogicFind* logic = GameLogicFind::Instance.get();
  if (!logic) logic = GameLogicFindPair::Instance.get();
  if (!logic) return;
  if (auto* list = logic->TextPanelList()) list->HighlightWords(value);
}

void GameButtonsPanel::OpenMainMenu() {
  PlayMenuClick();
  if (auto* app = AppController::Instance.get()) app->MoveToLevel(kMapScene, false, "", false);
}

void GameButtonsPanel::MenuButtonClickAfterLevelEnd() {
  PlayMenuClick();
  BrelUtils::BrelDebugOut("GameButtonsPanel : MenuButtonClickAfterLevelEnd");
  AnalyticsLink::LogEvent("LoadMenuAfterEndLevel");
  if (auto* app = AppController::Instance.get()) app->MoveToLevel(kMapScene, true, "", false);
}

// The active dialog is closed before the new one is activated; in the other order the close would
// hit the dialog just opened.
void GameButtonsPanel::OpenPanel(SceneObject* panel) {
  PlayMenuClick();
  auto* dialogs = Dialogs();
  if (!dialogs || !panel) return;
  dialogs->CloseActiveDialog(true);
  dialogs->ActivateDialog(panel);
}

void GameButtonsPanel::ClosePanel(SceneObject* panel) {
  if (auto* dialogs = Dialogs(); dialogs && panel) dialogs->DeactivateDialog(panel, false);
}

// With play modes, the end screen gives way to the mode chooser and nothing is reloaded here.
// Otherwise the replay runs at once, or delayReplay notes the request while the lootbox is
// unfinished.
void GameButtonsPanel::Replay() {
  BrelUtils::BrelDebugOut("GameButtonsPanel : Replay");
  if (modePanel.get() && GameSettings::haveModes) {
    if (auto* end = SceneObject::Find("EndScreen"); end && Dialogs())
      Dialogs()->DeactivateDialog(end, false);
    auto* app = AppController::Instance.get();
    if (auto* chooser = modePanel->GetComponent<ModeChooserLink>(); chooser && app)
      chooser->OpenPanelForLocation(HelpFunctions::GetSceneName(-1), app->gameType);
    else
      BrelUtils::BrelDebugWarning("GameButtonsPanel : Replay - no play-mode chooser");
    return;
  }
  PlayMenuClick();
  if (LootboxFinished())
    InvokeReplay();
  else
    delayReplay = true;
}

// Once a load is under way further calls end here, so a repeated tap neither logs the event twice
// nor starts a second load.
void GameButtonsPanel::InvokeReplay() {
  auto* app = AppController::Instance.get();
  if (!app || app->loadSceneInProgress) return;
  AnalyticsLink::LogEvent("ReplayLevel", {{"LevelName", HelpFunctions::GetSceneName(-1)},
                                          {"LevelIndex", HelpFunctions::GetLocationIndex("")},
                                          {"From", "WinScreen Replay"}});
  app->MoveToLevel(HelpFunctions::GetSceneIndex(""), true, "", false);
}

void GameButtonsPanel::Next() {
  PlayMenuClick();
  BrelUtils::BrelDebugOut("GameButtonsPanel : Next");
  if (LootboxFinished())
    InvokeNext();
  else
    delayNext = true;
}

// Goes to the map if the route is still running and the map is not skipped, or if the route has
// ended and the final script was shown. The next scene is loaded in the two other cases: the map
// is skipped on a running route, or the route has ended with the final script not yet shown.
// Missing preferences count as not shown.
void GameButtonsPanel::InvokeNext() {
  auto* app = AppController::Instance.get();
  if (!app || app->loadSceneInProgress) return;
  const bool ended = app->CurrentStep() == kRouteEnded;
  const bool finalShown = Engine::prefs && Engine::prefs->HasKey("finalScriptShown");
  if ((!app->IsSkipMap() && !ended) || (ended && finalShown)) {
    AnalyticsLink::LogEvent("LoadMenu");
    app->MoveToLevel(kMapScene, true, "", false);
    return;
  }
  // The next scene is the one after this in the index, so from scene 7 it loads 8, along with the
  // route's current location.
  app->MoveToLevel(HelpFunctions::GetSceneIndex("") + 1, true, app->GetLocationOnRoute(false),
                   false);
}

// skipping_ stays set, so a second tap during the one-second wait cannot finish another location.
// The location is finished before the load is started, because LeaveSkippedLocation reads the
// route step this may have moved.
void GameButtonsPanel::Skip() {
  if (skipping_) return;
  skipping_ = true;
  PlayMenuClick();
  CloseMenuIfNeeded();
  AnalyticsLink::LogEvent("UseTimeJump");
  // Only an open pause dialog is closed: closing one that is not open would unwind the stack.
  if (auto* pause = pausePanel.get(); Shown(pause) && Dialogs())
    Dialogs()->DeactivateDialog(pause, false);
  RemoveWordsHighlightingIfNeeded();
  FinishSkippedLocation();
  StartSequence(LoadScene(), "LoadScene");
}

void GameButtonsPanel::FinishSkippedLocation() {
  const std::string scene = HelpFunctions::GetSceneName(-1);
  if (auto* app = AppController::Instance.get();
      app && app->hasRoute && app->CurrentStep() != kRouteEnded) {
    // The route moves on only if its current location is this scene, so skipping a location
    // visited out of turn leaves the step alone. The zero stars are written under the name read
    // before SetCurrentStep changes it.
    if (std::string location = app->GetLocationOnRoute(false); location == scene) {
      HelpFunctions::SetStarsForLevel(location, 0);
      app->SetCurrentStep();
    }
  }
  // An exception from the scripting is logged and stops here. If it got out, Skip would end before
  // starting LoadScene, with skipping_ set and the player left in the scene.
  try {
    if (auto* rules = GamePlayManager::Instance.get())
      rules->RiseEvent(Rule::ET_didSceneCompleted, scene);
  } catch (...) {
    BrelUtils::BrelDebugError("didSceneCompleted event failed");
  }
}

Sequence GameButtonsPanel::LoadScene() {
  co_await Wait::Seconds(1);
  LeaveSkippedLocation();
}

// Reads the route after FinishSkippedLocation, so the step and location are those following the
// skipped one. Unlike InvokeNext, an ended route leads to the next scene whether or not the final
// script was shown.
void GameButtonsPanel::LeaveSkippedLocation() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  if (app->IsSkipMap() || app->CurrentStep() == kRouteEnded)
    app->MoveToLevel(HelpFunctions::GetSceneIndex("") + 1, false, app->GetLocationOnRoute(false),
                     true);
  else
    app->MoveToLevel(kMapScene, false, "", false);
}

}  // namespace hr
