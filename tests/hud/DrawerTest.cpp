#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/GameButtonsScrollBar.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A panel fit standing still (its sizes set by hand), the in-scene panel, and a 20 x 40 drawer
// whose "Map" fills its upper half less 4 units: menu button 50 wide and 40 high at x 4, a
// bottom panel 60 high, the smallest zoom 0.8.
struct DrawerScene {
  DrawerScene() {
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    screen = SceneObject::Create("Controller")->AddComponent<GUIParameters>();
    screen->setEnabled(false);
    screen->minZoom = 0.8f;
    auto* gui = SceneObject::Create("GuiPanel", nullptr, true);
    fit = gui->AddComponent<GUIPanelResizer>();
    fit->setEnabled(false);
    fit->menuButtonSize = 50;
    auto* menu = SceneObject::Create("MenuButton", gui, true);
    menu->rect()->anchoredPosition = {4, 3};
    menu->rect()->sizeDelta = {50, 40};
    fit->MenuButton = fit->MenuImage = menu;
    fit->BottomPanel = SceneObject::Create("BottomPanel", gui, true);
    fit->BottomPanel->rect()->sizeDelta = {800, 60};
    drawer = SceneObject::Create("PopupMenuPanel", gui, true);
    drawer->rect()->sizeDelta = {20, 40};
    auto* map = SceneObject::Create("Map", drawer, true);
    map->rect()->anchorMin = {0, 0.5f};
    map->rect()->anchorMax = {1, 1};
    map->rect()->sizeDelta = {0, -4};
    bar = drawer->AddComponent<GameButtonsScrollBar>();
    bar->panelSizeRelativeToMenuButtonSize = 0.8f;
    bar->centerOfPanelRelativeToMenuButtonSize = 0.5f;
    bar->panelStartPositionRelativeToMenuButtonSize = 1.5f;
    panel = gui->AddComponent<GameButtonsPanel>();
    panel->drawer = drawer;
    fx.Step();
  }
  RectTransform& r() const { return *drawer->rect(); }
  float y() const { return r().anchoredPosition.y; }
  void Resize() { screen->ScreenSizeChanged.Raise(screen, {1280, 720, 96}); }

  test::SceneFixture fx;
  GUIParameters* screen = nullptr;
  GUIPanelResizer* fit = nullptr;
  GameButtonsPanel* panel = nullptr;
  SceneObject* drawer = nullptr;
  GameButtonsScrollBar* bar = nullptr;
};

// Sized from the menu button a frame after start and a frame after every resize, the aspect
// kept; closed at half the menu image's height times the factor, less its own height.
TEST(Drawer, GeometryFollowsTheMenuButtonAFrameLater) {
  DrawerScene s;
  EXPECT_EQ(s.r().size(), (Vec2{20, 40}));  // the first frame only started it
  s.fx.Step();
  EXPECT_FLOAT_EQ(s.r().anchorMin.y, 1 - 0.8f);
  EXPECT_EQ(s.r().anchorMax, s.r().anchorMin);
  EXPECT_EQ(s.r().anchorMin.x, 0);
  EXPECT_EQ(s.r().size(), (Vec2{40, 80}));
  EXPECT_EQ(s.r().anchoredPosition, (Vec2{4 + 25, 40 * 1.5f * 0.5f - 80}));

  s.fit->menuButtonSize = 60;
  s.screen->minZoom = 0.75f;
  s.Resize();
  EXPECT_EQ(s.r().size(), (Vec2{40, 80}));
  s.fx.Step();
  EXPECT_FLOAT_EQ(s.r().anchorMin.y, 0.25f);
  EXPECT_EQ(s.r().size(), (Vec2{48, 96}));
  EXPECT_EQ(s.r().anchoredPosition, (Vec2{4 + 30, 30 - 96}));

  // Without the panel fit nothing is placed.
  s.fit->Destroy();
  s.fx.Step();
  s.fit = nullptr;
  s.r().anchoredPosition = {1, 2};
  s.Resize();
  s.fx.Step(2);
  EXPECT_EQ(s.r().anchoredPosition, (Vec2{1, 2}));
}

// Open: below the anchor by the bottom panel and the "Map" button, or by the panel alone where
// a "Gallery" stands; an open drawer stays open through a resize.
TEST(Drawer, OpenByTheBottomPanelAndTheMapButtonOrThePanelAloneBesideAGallery) {
  DrawerScene s;
  s.fx.Step();
  EXPECT_EQ(s.bar->OpenY(), -60 - 36);
  auto* gallery = SceneObject::Create("Gallery", nullptr, true);
  EXPECT_EQ(s.bar->OpenY(), -60);
  gallery->Destroy();
  s.fx.Step();

  s.panel->MenuOpenOrClose();
  s.fx.Step(10);
  ASSERT_TRUE(s.panel->drawerOpen);
  ASSERT_EQ(s.y(), -96);
  s.fit->menuButtonSize = 60;
  s.Resize();
  s.fx.Step();
  EXPECT_EQ(s.y(), -60 - 44);
  EXPECT_TRUE(s.panel->drawerOpen);
  s.fx.Step(10);
  EXPECT_EQ(s.y(), -60 - 44);
}

struct MoveCase {
  float distance;
  std::vector<float> frames;  // where it stands after the press and each frame while it runs
};

// At most 30 units a frame, the first step at once; once the way before a step was 1 unit or
// less it stands exactly on the target.
TEST(Drawer, AMovementGoesThirtyUnitsAFrameAndEndsOnTheTarget) {
  const MoveCase cases[] = {
      {100, {30, 60, 90, 100, 100}},
      {-45, {-30, -45, -45}},
      {20, {20, 20}},
      {1.5f, {1.5f, 1.5f}},
      {0.5f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    DrawerScene s;
    s.fx.Step();
    s.r().anchoredPosition = {7, 0};
    auto move = s.bar->StartSequence(s.bar->MovePanel(c.distance));
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_FLOAT_EQ(s.y(), c.frames[i]) << "frame " << i;
      EXPECT_TRUE(move.IsRunning()) << "frame " << i;
      s.fx.Step();
    }
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FLOAT_EQ(s.y(), c.distance);
    EXPECT_EQ(s.r().anchoredPosition.x, 7);
  }
}

// A new movement stops the one under way, and so does an instant close: two movements to opposite
// ends would undo each other's steps for ever.
TEST(Drawer, ANewMovementOrAnInstantCloseStopsTheOneUnderWay) {
  DrawerScene s;
  s.fx.Step();
  const float closed = s.y(), open = s.bar->OpenY();
  s.bar->OpenOrCloseDrawer(true);
  s.fx.Step();
  s.bar->OpenOrCloseDrawer(false);
  s.fx.Step(5);
  EXPECT_FALSE(s.bar->isMoving());
  EXPECT_EQ(s.y(), closed);

  s.bar->OpenOrCloseDrawer(true);
  ASSERT_NE(s.y(), open);
  s.bar->CloseDrawerInstantly();
  EXPECT_FALSE(s.bar->isMoving());
  EXPECT_EQ(s.y(), closed);
  s.fx.Step(5);
  EXPECT_EQ(s.y(), closed);
}

// The demo game in a location, its drawer at hand.
struct InLocation {
  explicit InLocation(const std::string& name = "Attic", const std::string& step = "") {
    ok = h.ok() && (step.empty() ? h.EnterLocation(name) : h.JumpToLocation(name, step));
    h.Step(5);
    app = AppController::Instance.get();
    panel = GameButtonsPanel::Instance.get();
    bar = GameButtonsScrollBar::Instance.get();
    ok = ok && app && panel && bar;
  }
  // Also a reload: done once the scene has a new drawer.
  bool MoveTo(int buildIndex, const std::string& name) {
    app->MoveToLevel(buildIndex, false, "", true);
    for (int i = 0; i < 600 && GameButtonsScrollBar::Instance.get() == bar; ++i) h.Step();
    bool there = h.sceneName() == name;
    h.Step(5);
    panel = GameButtonsPanel::Instance.get();
    bar = GameButtonsScrollBar::Instance.get();
    return there && panel && bar;
  }
  test::GameHarness h;
  bool ok = false;
  AppController* app = nullptr;
  GameButtonsPanel* panel = nullptr;
  GameButtonsScrollBar* bar = nullptr;
};

constexpr int kShakeFrames = static_cast<int>(GameButtonsScrollBar::kShakeSeconds * 45);

enum class Where { OnRoute, OffRoute, RouteEnded, MapSkipped };
struct JumpCase {
  const char* name;
  Where where;
  float atticStars, libraryStars;
  int stepIndex;  // -1: the route's length, as "routeEnded" has it
  int leadsTo;
};

// The time jump counts the location as a skip does (0 stars and the next step, only where the
// route points at the running scene), raises the scene's completion, shakes both displays for
// 3 s and leaves once: for the map, or past it once the route has ended or the map is skipped.
// A second press during the jump changes nothing.
TEST(Drawer, TheTimeJumpCountsAsASkipShakesBothDisplaysAndLeavesOnce) {
  const JumpCase cases[] = {
      {"on the route", Where::OnRoute, 0, -1, 1, 1},
      {"off the route", Where::OffRoute, -1, -1, 0, 1},
      {"route ended", Where::RouteEnded, -1, -1, -1, 3},
      // The map's pointer stays on the Attic while the Library lacks its star: the Attic again.
      {"map skipped", Where::MapSkipped, 0, -1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InLocation l;
    ASSERT_TRUE(l.ok);
    if (c.where == Where::OffRoute) ASSERT_TRUE(l.MoveTo(3, "Library"));
    if (c.where == Where::RouteEnded) l.app->CurrentStep("routeEnded");
    if (c.where == Where::MapSkipped) l.app->isSkipMap = true;
    const int routeEnd = static_cast<int>(l.app->route.size());
    // Held by handle: a jump that leaves too early takes them with its scene.
    Handle<SceneObject> first = l.bar->rect1;
    Handle<SceneObject> second = SceneObject::Find("GuiCanvas/GuiPanel/Score");
    ASSERT_TRUE(first.get() && second.get());
    l.bar->rect2 = second;
    const Vec3 firstAt = first->transform().localPosition();
    const Vec3 secondAt = second->transform().localPosition();
    l.h.log().Clear();

    l.bar->JumpTimeInGame();
    l.h.Step(30);
    l.bar->JumpTimeInGame();
    EXPECT_NE(first->transform().localPosition(), firstAt);
    EXPECT_NE(second->transform().localPosition(), secondAt);
    EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Attic"), c.atticStars);
    EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Library"), c.libraryStars);
    EXPECT_EQ(l.app->CurrentStepIndex(), c.stepIndex < 0 ? routeEnd : c.stepIndex);
    EXPECT_EQ(l.h.log().Count("Log Event UseTimeJump"), 1);
    EXPECT_EQ(l.h.log().Count("event: didSceneCompleted"), 1);
    l.h.Step(kShakeFrames - 30 - 3);
    EXPECT_FALSE(l.app->loadSceneInProgress);
    l.h.Step(5);
    ASSERT_TRUE(first.get() && second.get());
    EXPECT_EQ(first->transform().localPosition(), firstAt);
    EXPECT_EQ(second->transform().localPosition(), secondAt);
    EXPECT_EQ(l.h.log().Count("GameButtonsScrollBar : MoveToNextLvl"), 1);
    EXPECT_TRUE(l.app->loadSceneInProgress);
    EXPECT_EQ(l.app->LevelToLoad(), c.leadsTo);
    EXPECT_EQ(SceneObject::Find("MapInfo"), nullptr);  // no drawer tutorial in this build
  }
}

// A player in the Attic: the menu button over the pause dialog opens the drawer, whose time jump
// leads to the map with the Attic counted and the route one step on.
TEST(Drawer, TappedInTheAtticTheTimeJumpLeadsToTheMapOneRouteStepOn) {
  InLocation l;
  ASSERT_TRUE(l.ok);
  const std::string drawer = "GuiCanvas/GuiPanel/MenuButton/DrawerMask/DrawerLine/PopupMenuPanel";
  l.h.log().Clear();
  ASSERT_TRUE(l.h.Tap(drawer + "/TimeJump"));  // closed: hidden below the panel's edge
  l.h.Step();
  EXPECT_EQ(l.h.log().Count("UseTimeJump"), 0);
  ASSERT_TRUE(l.h.Tap("GuiCanvas/GuiPanel/MenuButton"));
  l.h.Step(5);
  ASSERT_TRUE(l.h.Tap("GuiCanvas/GuiPanel/MenuButton"));
  l.h.Step(25);
  ASSERT_TRUE(l.panel->drawerOpen);
  EXPECT_EQ(l.bar->rect()->anchoredPosition.y, l.bar->OpenY());
  ASSERT_TRUE(l.h.Tap(drawer + "/TimeJump"));
  l.h.Step(10);
  EXPECT_FALSE(l.panel->drawerOpen);
  EXPECT_EQ(l.bar->rect()->anchoredPosition.y, l.bar->ClosedY());
  ASSERT_TRUE(l.h.StepUntilScene("MainMenu", kShakeFrames + 600));
  EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 0);
  EXPECT_EQ(l.app->CurrentStep(), "library");
}

// Set to a location, the drawer's tutorial opens the drawer there on a first visit and points
// at both buttons; a tap from half a second on closes it all, for good.
TEST(Drawer, TheMapTutorialShowsBothButtonsOnceUntilATap) {
  struct Level {
    Level() { GameSettings::drawerTutorialLevel = 3; }
    ~Level() { GameSettings::drawerTutorialLevel = 0; }
  } level;
  InLocation l("Library", "library");
  ASSERT_TRUE(l.ok);
  l.h.Step(30);
  EXPECT_TRUE(l.panel->drawerOpen);
  auto* map = SceneObject::Find("MapInfo");
  auto* jump = SceneObject::Find("TimeJumpInfo");
  ASSERT_TRUE(map && jump);
  EXPECT_EQ(map->GetComponentInChildren<Text>()->text, "Click here to overview your roadmap");
  EXPECT_EQ(jump->GetComponentInChildren<Text>()->text,
            "Pass through any location to the next challenge with a single tap");
  EXPECT_FALSE(Engine::prefs->HasKey("mapInfoPanelShown_Library"));
  l.h.Step(30);
  ASSERT_TRUE(l.bar->readyToSkip);
  l.h.TapScreenCentre();
  l.h.Step(30);
  EXPECT_EQ(Engine::prefs->GetInt("mapInfoPanelShown_Library"), 1);
  EXPECT_FALSE(l.panel->drawerOpen);
  EXPECT_EQ(SceneObject::Find("MapInfo"), nullptr);
  EXPECT_EQ(SceneObject::Find("TimeJumpInfo"), nullptr);

  ASSERT_TRUE(l.MoveTo(3, "Library"));
  l.h.Step(60);
  EXPECT_FALSE(l.panel->drawerOpen);
  EXPECT_EQ(SceneObject::Find("MapInfo"), nullptr);
}

}  // namespace
}  // namespace hr
