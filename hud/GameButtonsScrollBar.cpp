/*
 * Places and slides the in-scene drawer, runs its two buttons and shows its tutorial. Start and
 * later screen-size events both lead to a sequence that sizes the drawer from the menu button and
 * puts it at its open or closed height, as the panel's `drawerOpen` says. A slide runs as one
 * sequence held in `move_`, which a refit, a new slide or an instant close stops first. The time
 * jump passes from button to shake to `MoveToNextLvl`, with flags that let it through once.
 */
#include "hud/GameButtonsScrollBar.h"

#include <string>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/BubbleLink.h"
#include "core/ControllerValues.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/PopupInfoBubbleManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(GameButtonsScrollBar);

namespace {

constexpr int kMapScene = 1;
constexpr float kShakeStrength = 5;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;
constexpr float kTutorialCloseDelay = 0.5f;
constexpr int kArrowLeft = static_cast<int>(PopupInfoBubbleManager::BubbleArrowPosition::left);

const bool kDrawerWired [[maybe_unused]] = [] {
  UiActions::Register<GameButtonsScrollBar>("GameButtonsScrollBar", "MapInGame",
                                            &GameButtonsScrollBar::MapInGame);
  UiActions::Register<GameButtonsScrollBar>("GameButtonsScrollBar", "JumpTimeInGame",
                                            &GameButtonsScrollBar::JumpTimeInGame);
  return true;
}();

// Looked up afresh on each call and null when the panel or its resizer is absent, so callers check
// the result before use.
GUIPanelResizer* PanelFit() {
  auto* gui = SceneObject::Find("GuiPanel");
  return gui ? gui->GetComponent<GUIPanelResizer>() : nullptr;
}

// A missing object or rect counts as height 0, which lets the resting heights be summed without
// further checks.
float HeightOf(const SceneObject* o) { return o && o->rect() ? o->rect()->size().y : 0; }

GameButtonsPanel* Panel() { return GameButtonsPanel::Instance.get(); }

// The key carries the scene name, so the tutorial is remembered separately for each scene.
std::string TutorialKey() { return "mapInfoPanelShown_" + HelpFunctions::GetSceneName(-1); }

}  // namespace

void GameButtonsScrollBar::Fields(FieldVisitor& f) {
  f("centerOfPanelRelativeToMenuButtonSize", centerOfPanelRelativeToMenuButtonSize);
  f("panelSizeRelativeToMenuButtonSize", panelSizeRelativeToMenuButtonSize);
  f("panelStartPositionRelativeToMenuButtonSize", panelStartPositionRelativeToMenuButtonSize);
  f("rect1", rect1);
  f("rect2", rect2);
  f("mapInfo", mapInfo);
  f("timeJumpInfo", timeJumpInfo);
  f("isMovingToNextLevel", isMovingToNextLevel);
  f("startEnds", startEnds);
  f("readyToSkip", readyToSkip);
}

// The subscription captures `this`, so OnDestroy has to reset it before the component goes away.
void GameButtonsScrollBar::Awake() {
  Instance = this;
  if (auto* screen = GUIParameters::Instance.get())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          AdjustZooming(source, args);
        });
}

void GameButtonsScrollBar::Start() {
  const bool tutorialScene = HelpFunctions::GetSceneIndex("") == GameSettings::drawerTutorialLevel;
  if (tutorialScene && Engine::prefs && !Engine::prefs->HasKey(TutorialKey()))
    StartSequence(MapInfoCoroutine(), "MapInfoCoroutine");
  StartSequence(AdjustZoomingCoroutine(), "AdjustZoomingCoroutine");
  // Screen-size events that arrive before this point are ignored by AdjustZooming; the sequence
  // started above does the first fit.
  startEnds = true;
}

void GameButtonsScrollBar::OnDestroy() { screenSizeChanged_.Reset(); }

void GameButtonsScrollBar::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  if (startEnds) StartSequence(AdjustZoomingCoroutine(), "AdjustZoomingCoroutine");
}

// A frame later than asked: the panel fit, which subscribed after the drawer, has sized the menu
// button and the bottom panel by then.
Sequence GameButtonsScrollBar::AdjustZoomingCoroutine() {
  co_await Wait::Frame();
  auto* fit = PanelFit();
  auto* r = rect();
  if (!fit || !r) co_return;
  if (auto* screen = GUIParameters::Instance.get())
    r->anchorMin = r->anchorMax = {0, 1 - screen->minZoom};
  const Vec2 old = r->size();
  const float width = fit->menuButtonSize * panelSizeRelativeToMenuButtonSize;
  // Keeps the drawer's proportions: a 100 by 300 drawer with a menu button of 120 and a ratio of
  // 0.5 becomes 60 wide and 180 high. A zero width would divide by zero, so the height then stays.
  const float height = old.x != 0 ? width * old.y / old.x : old.y;
  r->sizeDelta = {width, height};
  auto* menu = fit->MenuButton.get();
  const float menuX = menu && menu->rect() ? menu->rect()->anchoredPosition.x : 0;
  r->anchoredPosition.x = menuX + fit->menuButtonSize * centerOfPanelRelativeToMenuButtonSize;
  // A movement under way would go on to where the drawer rested before.
  move_.Stop();
  auto* panel = Panel();
  Place(panel && panel->drawerOpen ? OpenY() : ClosedY());
}

// The drawer rests below its anchor by the bottom panel's height plus that of its "Map" child: 100
// and 60 give -160. With a "Gallery" object in the scene the child is not counted, giving -100.
float GameButtonsScrollBar::OpenY() const {
  auto* fit = PanelFit();
  const float bottom = fit ? HeightOf(fit->BottomPanel.get()) : 0;
  if (SceneObject::Find("Gallery")) return -bottom;
  return -bottom - HeightOf(gameObject().FindChild("Map"));
}

// A menu image 100 high, a ratio of 0.4 and a drawer 300 high give 100 * 0.4 * 0.5 - 300 = -280.
float GameButtonsScrollBar::ClosedY() const {
  auto* fit = PanelFit();
  const float menu = fit ? HeightOf(fit->MenuImage.get()) : 0;
  return menu * panelStartPositionRelativeToMenuButtonSize * 0.5f - HeightOf(&gameObject());
}

void GameButtonsScrollBar::Place(float y) {
  if (auto* r = rect()) r->anchoredPosition.y = y;
}

void GameButtonsScrollBar::OpenOrCloseDrawer(bool open) {
  move_.Stop();
  move_ = StartSequence(MovePanel(open ? OpenY() : ClosedY()), "MovePanel");
}

void GameButtonsScrollBar::CloseDrawerInstantly() {
  move_.Stop();
  Place(ClosedY());
}

// Moves in a straight line by at most `kStep` a frame: 70 units take steps of 30, 30 and 10. The x
// is fixed at the start, so a refit that shifts the drawer must stop this sequence first.
Sequence GameButtonsScrollBar::MovePanel(float targetY) {
  auto* r = rect();
  if (!r) co_return;
  const Vec2 target{r->anchoredPosition.x, targetY};
  float d = Vec2::Distance(target, r->anchoredPosition);
  while (d > 1) {
    // Fetched again after each wait, since the rect may have gone in the meantime.
    r = rect();
    if (!r) co_return;
    const Vec2 way = target - r->anchoredPosition;
    d = way.length();
    // The last step lands on the target exactly, which also keeps a distance of 0 out of the
    // division.
    r->anchoredPosition = d <= kStep ? target : r->anchoredPosition + way * (kStep / d);
    co_await Wait::Frame();
  }
  // Covers a start within one unit of the target, where the loop never runs.
  if ((r = rect())) r->anchoredPosition = target;
}

void GameButtonsScrollBar::MapInGame() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  ControllerValues::PlayMenuButton();
  AnalyticsLink::LogEvent("LoadMenuBeforeEndLevel");
  app->MoveToLevel(kMapScene, false, "", false);
}

void GameButtonsScrollBar::JumpTimeInGame() {
  if (jumping_) return;
  // Set before anything else and not cleared here, so further presses during the shake do nothing.
  jumping_ = true;
  ControllerValues::PlayMenuButton();
  if (auto* panel = Panel()) {
    panel->CloseMenuIfNeeded();
    panel->RemoveWordsHighlightingIfNeeded();
  }
  AnalyticsLink::LogEvent("UseTimeJump");
  // As a skip has it: a jump from a location the route does not point at moves no step on.
  GameButtonsPanel::FinishSkippedLocation();
  // Two separate calls rather than one `||` expression, which would leave the second display still
  // whenever the first one shakes.
  const bool first = ShakeDisplay(rect1.get());
  const bool second = ShakeDisplay(rect2.get());
  // Without a shake no completion callback will come, so the move is made directly.
  if (!first && !second) {
    BrelUtils::BrelDebugWarning("GameButtonsScrollBar : JumpTimeInGame - nothing to shake");
    MoveToNextLvl();
  }
}

// Returns whether a shake was started, and with it a later call of MoveToNextLvl. The callback
// holds a handle rather than `this`, because the drawer may be destroyed during the three seconds.
bool GameButtonsScrollBar::ShakeDisplay(SceneObject* display) {
  if (!display) return false;
  Handle<GameButtonsScrollBar> self(this);
  Tweens::ShakePosition(*display, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                        true)
      .OnComplete([self] {
        if (auto* bar = self.get()) bar->MoveToNextLvl();
      });
  return true;
}

void GameButtonsScrollBar::MoveToNextLvl() {
  // With two displays shaking, both completions arrive here; the second one stops at this check.
  if (isMovingToNextLevel) return;
  isMovingToNextLevel = true;
  BrelUtils::BrelDebugOut("GameButtonsScrollBar : MoveToNextLvl");
  GameButtonsPanel::LeaveSkippedLocation();
}

// Waits for the load screen to go and for the drawer to be closed, because the toggle below would
// shut an open one. The bubbles come once the panel has stopped moving, and clicks count after a
// further half second.
Sequence GameButtonsScrollBar::MapInfoCoroutine() {
  while (SceneObject::Find("LoadscreenPanel")) co_await Wait::Seconds(1);
  while (Panel() && Panel()->drawerOpen) co_await Wait::Seconds(1);
  // The toggle itself: the menu button would open the pause dialog where a location has one.
  if (auto* panel = Panel()) panel->MenuOpenOrClose();
  while (Panel() && Panel()->moveScrollBar) co_await Wait::Frame();
  if (auto* app = AppController::Instance.get()) {
    mapInfo = app->CreatePopupBubble(SceneObject::Find("PopupMenuPanel/Map"),
                                     "Click here to overview your roadmap", "MapInfo", 0,
                                     kArrowLeft, -1, true);
    timeJumpInfo =
        app->CreatePopupBubble(SceneObject::Find("PopupMenuPanel/TimeJump"),
                               "Pass through any location to the next challenge with a single tap",
                               "TimeJumpInfo", 0, kArrowLeft, -1, true);
  }
  co_await Wait::Seconds(kTutorialCloseDelay);
  readyToSkip = true;
}

void GameButtonsScrollBar::Update() {
  // Until the tutorial sequence has finished, clicks leave the bubbles alone.
  if (readyToSkip && Input::Current().GetButtonDown("Fire1")) CloseTutorial();
}

// The key is stored here and not when the bubbles appear, so a tutorial left before the closing
// click is shown again on the next visit. Clearing `readyToSkip` first makes one click close it
// once.
void GameButtonsScrollBar::CloseTutorial() {
  readyToSkip = false;
  if (Engine::prefs) Engine::prefs->SetInt(TutorialKey(), 1);
  if (auto* panel = Panel()) panel->CloseMenuIfNeeded();
  for (auto* bubble : {mapInfo.get(), timeJumpInfo.get()})
    if (auto* link = bubble ? bubble->GetComponent<BubbleLink>() : nullptr) link->CloseBubble();
}

}  // namespace hr
