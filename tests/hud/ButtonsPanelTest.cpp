#include <gtest/gtest.h>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/KeyRouteTargets.h"
#include "core/LiveInstance.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/GameButtonsScrollBar.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectMask2D.h"
#include "play/GameLogicFind.h"
#include "play/ObjectList.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Level = GameSettings::LevelType;

TEST(ButtonsPanel, EveryGameTypeMakesItsKindOfLocationAndAnUnknownOneIsAFind) {
  const std::pair<int, Level> cases[] = {
      {0, Level::Find}, {1, Level::Find},   {2, Level::Difference}, {3, Level::FindPair},
      {4, Level::Find}, {5, Level::Puzzle}, {9, Level::Find},       {-1, Level::Find}};
  for (auto [type, level] : cases)
    EXPECT_EQ(GameButtonsPanel::LevelTypeFor(type), level) << "game type " << type;
}

// The demo game played in-process up to its first location, the panel at hand.
struct InAttic {
  InAttic() {
    ok = h.ok() && h.EnterLocation("Attic");
    h.Step(5);
    panel = GameButtonsPanel::Instance.get();
    app = AppController::Instance.get();
    dialogs = KeyInputManager::Instance.get();
    ok = ok && panel && app && dialogs;
  }
  // Moves to another location and waits there.
  bool MoveTo(int buildIndex, const std::string& name) {
    app->MoveToLevel(buildIndex, false, "", true);
    bool there = h.StepUntilScene(name, 600);
    h.Step(5);
    panel = GameButtonsPanel::Instance.get();
    return there && panel;
  }
  SceneObject* open() const { return dialogs->currentActiveDialog.get(); }

  test::GameHarness h;
  bool ok = false;
  GameButtonsPanel* panel = nullptr;
  AppController* app = nullptr;
  KeyInputManager* dialogs = nullptr;
};

// The panel fit lays out the location and starts its find; a later screen change fits it again
// and only re-arranges the task list.
TEST(ButtonsPanel, TheFitStartsTheFindAndEveryScreenChangeFitsThePanelAgain) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  auto* fit = a.panel->GetComponent<GUIPanelResizer>();
  auto* logic = GameLogicFind::Instance.get();
  auto* screen = GUIParameters::Instance.get();
  ASSERT_TRUE(fit && logic && screen && fit->LevelPanel.get());
  EXPECT_TRUE(logic->logicInitialized);
  const float share = fit->GetBottomPanelHeightInPercent();
  EXPECT_NEAR(screen->minZoom, 1 - share, 1e-5);
  EXPECT_NEAR(fit->LevelPanel->rect()->anchorMin.y, share, 1e-5);
  auto* mask = fit->LevelPanel->GetComponent<RectMask2D>();
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->enabled());
  const auto listed = objects::Raw(logic->activeItems);

  screen->screenHeightInInchs = 12;
  screen->ScreenSizeChanged.Raise(screen, {screen->screenWidth, screen->screenHeight, screen->dpi});
  EXPECT_NEAR(fit->GetBottomPanelHeightInPercent(), 0.11f, 1e-5);
  EXPECT_NEAR(screen->minZoom, 0.89f, 1e-5);
  EXPECT_NEAR(fit->LevelPanel->rect()->anchorMin.y, 0.11f, 1e-5);
  EXPECT_EQ(objects::Raw(logic->activeItems), listed);
}

// Skip on the location the route points at: it counts as finished without stars, the route moves
// on one step, the scene's completion is raised once and the location is left a second later,
// however often skip is pressed.
TEST(ButtonsPanel, SkipPressedTwiceOnTheRouteLocationFinishesItOnceAndLeavesOnce) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  ASSERT_EQ(a.app->CurrentStepIndex(), 0);
  ASSERT_LT(HelpFunctions::GetStarsForLevel("Attic"), 0);
  a.h.log().Clear();
  a.panel->Skip();
  a.panel->Skip();
  a.h.Step();
  EXPECT_EQ(a.h.log().Count("event: didSceneCompleted"), 1);
  EXPECT_EQ(a.h.log().Count("UseTimeJump"), 1);
  EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 0);
  EXPECT_EQ(a.app->CurrentStepIndex(), 1);
  a.h.Step(40);
  EXPECT_EQ(a.h.sceneName(), "Attic");
  // The panel's busy indicator is up while the map loads behind the location.
  Handle<SceneObject> spinner = a.panel->activityIndicator;
  ASSERT_TRUE(spinner.get());
  bool spun = false;
  for (int i = 0; i < 45 && spinner.get(); ++i, a.h.Step()) spun |= spinner->activeSelf();
  EXPECT_TRUE(spun);
  ASSERT_TRUE(a.h.StepUntilScene("MainMenu", 300));
  EXPECT_EQ(a.h.log().Count("AppCtrl: LoadLevel: 1 scene:"), 1);
  EXPECT_EQ(a.app->CurrentStepIndex(), 1);
}

TEST(ButtonsPanel, SkipOffTheRouteLeavesStarsAndRouteAsTheyWere) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(a.MoveTo(3, "Library"));
  const int step = a.app->CurrentStepIndex();
  a.panel->Skip();
  a.h.Step();
  EXPECT_LT(HelpFunctions::GetStarsForLevel("Library"), 0);
  EXPECT_EQ(a.app->CurrentStepIndex(), step);
  EXPECT_TRUE(a.h.StepUntilScene("MainMenu", 300));
}

// With a pause dialog the menu button opens it; pressed while it is up it toggles the drawer,
// which takes no second toggle for half a second.
TEST(ButtonsPanel, TheMenuOpensThePauseDialogAndThenTogglesTheDrawer) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  auto* pause = a.panel->pausePanel.get();
  auto* drawer = a.panel->drawer.get();
  ASSERT_TRUE(pause && drawer);
  a.panel->Menu();
  a.h.Step();
  EXPECT_EQ(a.open(), pause);
  EXPECT_FALSE(a.panel->drawerOpen);
  auto* bar = drawer->GetComponent<GameButtonsScrollBar>();
  ASSERT_NE(bar, nullptr);
  a.panel->Menu();
  EXPECT_TRUE(a.panel->drawerOpen);
  EXPECT_TRUE(a.panel->moveScrollBar);
  EXPECT_TRUE(bar->isMoving());
  a.h.Step(9);  // 0.2 s
  a.panel->Menu();
  EXPECT_TRUE(a.panel->drawerOpen);
  EXPECT_EQ(drawer->rect()->anchoredPosition.y, bar->OpenY());
  a.h.Step(15);  // past the half second
  EXPECT_FALSE(a.panel->moveScrollBar);
  a.panel->Menu();
  EXPECT_FALSE(a.panel->drawerOpen);
  a.h.Step(9);
  EXPECT_EQ(drawer->rect()->anchoredPosition.y, bar->ClosedY());
}

TEST(ButtonsPanel, WithoutAPauseDialogTwoQuickPressesOpenTheDrawerOnce) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  a.panel->pausePanel = nullptr;
  a.panel->Menu();
  a.h.Step(9);
  a.panel->Menu();
  EXPECT_TRUE(a.panel->drawerOpen);
  EXPECT_EQ(a.open(), nullptr);
}

// Losing the focus pauses a running location, but not over an open dialog or its intro script.
TEST(ButtonsPanel, LosingTheFocusOpensThePauseOnlyWhenNothingElseHoldsTheScene) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  logic->isPrescriptEnds = false;
  a.h.game().scenes().ApplicationFocus(false);
  EXPECT_EQ(a.open(), nullptr);
  logic->isPrescriptEnds = true;
  auto* other = SceneObject::Create("OtherDialog");
  a.dialogs->ActivateDialog(other);
  a.h.game().scenes().ApplicationFocus(false);
  EXPECT_EQ(a.open(), other);
  a.dialogs->DeactivateDialog(other, false);
  a.h.Step(10);
  ASSERT_EQ(a.open(), nullptr);
  a.h.game().scenes().ApplicationFocus(true);
  EXPECT_EQ(a.open(), nullptr);
  a.h.game().scenes().ApplicationFocus(false);
  EXPECT_EQ(a.open(), a.panel->pausePanel.get());
}

class EndScreenFake : public Component, public keys::EndScreenController {
 public:
  void Awake() override { LiveInstance<keys::EndScreenController>::Set(*this, *this); }
  bool lootboxIsFinished() const override { return finished; }
  void NextLootboxOrClosePanel() override {}
  bool finished = false;
};

TEST(ButtonsPanel, NextBeforeTheLootboxHasFinishedWaitsForTheEndScreen) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  auto* end = SceneObject::Create("EndScreenFake")->AddComponent<EndScreenFake>();
  a.panel->Next();
  EXPECT_TRUE(a.panel->delayNext);
  EXPECT_FALSE(a.app->loadSceneInProgress);
  end->finished = true;
  a.panel->InvokeNext();
  EXPECT_TRUE(a.app->loadSceneInProgress);
  EXPECT_EQ(a.app->LevelToLoad(), 1);
}

// Once the route has ended, next goes to the map only after the final story script was shown;
// before that it goes on to the scene after this one.
TEST(ButtonsPanel, AfterTheRouteEndedNextGoesOnUntilTheFinalScriptWasShown) {
  for (bool finalShown : {false, true}) {
    SCOPED_TRACE(finalShown ? "final script shown" : "final script due");
    InAttic a;
    ASSERT_TRUE(a.ok);
    a.app->CurrentStep("routeEnded");
    if (finalShown) Engine::prefs->SetInt("finalScriptShown", 1);
    a.panel->InvokeNext();
    EXPECT_EQ(a.app->LevelToLoad(), finalShown ? 1 : 3);
  }
}

// Replay reloads the location being played, by its build index, and says where from.
TEST(ButtonsPanel, ReplayReloadsTheRunningLocation) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(a.MoveTo(3, "Library"));
  a.h.log().Clear();
  a.panel->Replay();
  EXPECT_EQ(a.app->LevelToLoad(), 3);
  EXPECT_TRUE(a.h.log().Contains("Log Event ReplayLevel"));
  EXPECT_TRUE(a.h.log().Contains("{From, WinScreen Replay}"));
  EXPECT_FALSE(a.app->forceLoadMap);
  a.panel->InvokeReplay();  // a load runs: a second press starts nothing
  EXPECT_EQ(a.h.log().Count("Log Event ReplayLevel"), 1);
}

// After the route has ended, skip goes on to the next location itself instead of the map (by
// the loading screen while the final script is due).
TEST(ButtonsPanel, SkipAfterTheRouteEndedLeavesForTheNextLocation) {
  InAttic a;
  ASSERT_TRUE(a.ok);
  a.app->CurrentStep("routeEnded");
  a.h.log().Clear();
  a.panel->Skip();
  a.h.Step(40);
  EXPECT_EQ(a.h.log().Count("AppCtrl: LoadLevel:"), 0);  // a second passes first
  a.h.Step(10);
  EXPECT_EQ(a.app->LevelToLoad(), 3);
  EXPECT_EQ(a.h.log().Count("AppCtrl: LoadLevel: 3 scene:Library"), 1);
}

}  // namespace
}  // namespace hr
