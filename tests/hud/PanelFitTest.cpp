#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/GUIParameters.h"
#include "hud/ExtraHintPanelManager.h"
#include "hud/GUIPanelResizer.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

SceneObject* Pictured(const char* name, SceneObject* parent, int w, int h) {
  auto* o = SceneObject::Create(name, parent, true);
  o->AddComponent<UIImage>()->SetSprite(Sprite::FromImage(std::make_shared<Image>(w, h), name));
  return o;
}

// A location's panel on its own: a bottom row drawn with a 320-pixel picture, the menu and hint
// buttons, the task panel, and a level panel under a scaled canvas; the screen is set by hand.
struct PanelScene {
  PanelScene() {
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    auto* controller = SceneObject::Create("Controller");
    screen = controller->AddComponent<GUIParameters>();
    screen->setEnabled(false);  // measures nothing: the test says what the screen is
    auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
    scaler = canvas->AddComponent<CanvasScaler>();
    level = SceneObject::Create("LevelPanel", canvas, true);
    level->rect()->anchorMin = {0, 0};
    level->rect()->anchorMax = {1, 1};
    auto* gui = SceneObject::Create("GuiPanel", nullptr, true);
    fit = gui->AddComponent<GUIPanelResizer>();
    fit->BottomPanel = Pictured("BottomPanel", gui, 8, 320);
    fit->MenuImage = menu = Pictured("MenuButton", gui, 112, 112);
    menu->rect()->anchoredPosition = {4, 10};
    menu->rect()->sizeDelta = {50, 50};
    fit->HintButton = Pictured("HintButton", gui, 128, 128);
    fit->TaskPanel = SceneObject::Create("TaskPanel", gui, true);
    fit->LevelPanel = level;
  }
  void Screen(float width, float height, float inches) {
    screen->screenWidth = width;
    screen->screenHeight = height;
    screen->screenHeightInInchs = inches;
    screen->dpi = height / inches;
  }
  void Fit() { fit->InitGUIPanelResizer(nullptr, {}); }
  float RowHeight() const { return fit->BottomPanel->rect()->size().y; }

  test::SceneFixture fx;
  GUIParameters* screen = nullptr;
  CanvasScaler* scaler = nullptr;
  SceneObject* level = nullptr;
  SceneObject* menu = nullptr;
  GUIPanelResizer* fit = nullptr;
};

struct FitCase {
  float width, height, inches;
  float panelSizeMultiplier = 1, levelPanelSize = 0;
  bool ignorePanelSize = false;
  float share, rowHeight, minZoom, levelBottom, canvasScale;
};

// The share of the screen height the row takes, the row, the smallest zoom and the level panel
// above it, by screen and by the scene's own settings.
TEST(PanelFit, ShareRowAndSmallestZoomFollowTheScreensHeightInInches) {
  const FitCase cases[] = {
      {1920, 1080, 2.5f, 1, 0, false, 0.15f, 67.5f, 0.85f, 0.15f, 0.85f},
      {1920, 1080, 3, 1, 0, false, 0.15f, 67.5f, 0.85f, 0.15f, 0.85f},
      {1920, 1080, 4, 1, 0, false, 0.144286f, 64.9286f, 0.855714f, 0.144286f, 0.855714f},
      {1920, 1080, 6.5f, 1, 0, false, 0.13f, 58.5f, 0.87f, 0.13f, 0.87f},
      {1920, 1080, 10, 1, 0, false, 0.11f, 49.5f, 0.89f, 0.11f, 0.89f},
      {1920, 1080, 12, 1, 0, false, 0.11f, 49.5f, 0.89f, 0.11f, 0.89f},
      // A 4:3 screen is taller in panel units: 600 of them.
      {1024, 768, 7.9f, 1, 0, false, 0.122f, 73.2f, 0.878f, 0.122f, 0.878f},
      // The multiplier leaves the row alone but doubles the share the level view gives up.
      {1920, 1080, 6.5f, 2, 0, false, 0.26f, 58.5f, 0.74f, 0.26f, 0.74f},
      {1920, 1080, 6.5f, 1, 0.8f, false, 0.2f, 58.5f, 0.2f, 0.2f, 0.8f},
      // The level panels keep the whole screen.
      {1920, 1080, 6.5f, 1, 0, true, 0.13f, 58.5f, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " " << c.inches << " in, multiplier "
                 << c.panelSizeMultiplier << ", level panel " << c.levelPanelSize << ", ignore "
                 << c.ignorePanelSize);
    PanelScene p;
    p.Screen(c.width, c.height, c.inches);
    p.fit->panelSizeMultiplier = c.panelSizeMultiplier;
    p.fit->levelPanelSize = c.levelPanelSize;
    p.fit->ignorePanelSize = c.ignorePanelSize;
    p.Fit();
    EXPECT_NEAR(p.fit->GetBottomPanelHeightInPercent(), c.share, 1e-4);
    EXPECT_NEAR(p.fit->BottomPanel->rect()->size().x, 800, 1e-3);
    EXPECT_NEAR(p.RowHeight(), c.rowHeight, 1e-3);
    EXPECT_NEAR(p.screen->minZoom, c.minZoom, 1e-4);
    EXPECT_NEAR(p.level->rect()->anchorMin.y, c.levelBottom, 1e-4);
    EXPECT_NEAR(p.scaler->scaleFactor, c.canvasScale, 1e-4);
  }
}

// Buttons are sized from their pictures in proportion to the row and keep their place in
// proportion to their size; the task panel takes what the buttons leave.
TEST(PanelFit, ButtonsScaleWithTheRowAndTheTaskPanelTakesTheRest) {
  PanelScene p;
  p.Screen(1920, 1080, 6.5f);
  p.Fit();
  const float k = 58.5f / 320;
  EXPECT_NEAR(p.fit->menuButtonSize, 112 * k, 1e-3);
  EXPECT_NEAR(p.fit->hintButtonSize, 128 * k, 1e-3);
  EXPECT_NEAR(p.menu->rect()->anchoredPosition.x, 4 * 112 * k / 50, 1e-3);
  EXPECT_NEAR(p.menu->rect()->anchoredPosition.y, 10 * 112 * k / 50, 1e-3);
  auto* task = p.fit->TaskPanel->rect();
  EXPECT_NEAR(task->anchoredPosition.x, 112 * k, 1e-3);
  EXPECT_NEAR(task->size().x, 800 - 112 * k - 128 * k, 1e-3);
  EXPECT_NEAR(task->size().y, 58.5f * 0.85f, 1e-3);

  // A later fit scales from the layout the scene was built with, not from the last fit.
  p.Screen(1920, 1080, 12);
  p.Fit();
  EXPECT_NEAR(p.menu->rect()->anchoredPosition.x, 4 * 112 * (49.5f / 320) / 50, 1e-3);
}

TEST(PanelFit, ARepositoryOfThreeCellsSitsBesideTheMenuAndNarrowsTheTaskPanel) {
  PanelScene p;
  auto* repository = SceneObject::Create("RepositoryPanel", p.fit->BottomPanel->parent(), true);
  repository->AddComponent<GridLayoutGroup>();
  for (int i = 0; i < 3; ++i) SceneObject::Create("Slot" + std::to_string(i), repository, true);
  p.fit->RepositoryPanel = repository;
  p.Screen(1920, 1080, 6.5f);
  p.Fit();
  auto* grid = repository->GetComponent<GridLayoutGroup>();
  EXPECT_NEAR(grid->cellSize.x, 49.725f, 1e-3);
  EXPECT_NEAR(grid->spacing.x, 12.43125f, 1e-3);
  EXPECT_NEAR(repository->rect()->size().x, 174.0375f, 1e-3);
  const float menu = p.fit->menuButtonSize;
  EXPECT_NEAR(repository->rect()->anchoredPosition.x, menu, 1e-3);
  auto* task = p.fit->TaskPanel->rect();
  EXPECT_NEAR(task->anchoredPosition.x, menu + 174.0375f, 1e-3);
  EXPECT_NEAR(task->size().x, 800 - menu - p.fit->hintButtonSize - 174.0375f, 1e-3);
}

TEST(PanelFit, AnEmptyRepositoryIsHiddenAtTheFirstFitAndLeavesTheRowToTheTaskPanel) {
  PanelScene p;
  auto* repository = SceneObject::Create("RepositoryPanel", p.fit->BottomPanel->parent(), true);
  repository->AddComponent<GridLayoutGroup>();
  p.fit->RepositoryPanel = repository;
  p.Screen(1920, 1080, 6.5f);
  p.Fit();
  EXPECT_FALSE(repository->activeSelf());
  EXPECT_NEAR(p.fit->TaskPanel->rect()->size().x,
              800 - p.fit->menuButtonSize - p.fit->hintButtonSize, 1e-3);
}

// The photo-hint button is hidden when the scene first fits and shown later: its start is taken
// then, so it is placed from a real size instead of a division by zero.
TEST(PanelFit, AButtonHiddenAtTheFirstFitTakesItsStartFromTheFitThatShowsIt) {
  PanelScene p;
  auto* scope = Pictured("ScopeButton", p.fit->BottomPanel->parent(), 128, 128);
  scope->rect()->anchoredPosition = {-120, 6};
  scope->rect()->sizeDelta = {40, 40};
  scope->SetActive(false);
  p.fit->ScopeButton = scope;
  p.Screen(1920, 1080, 6.5f);
  p.Fit();
  EXPECT_EQ(p.fit->scopeButtonSize, 0);
  scope->SetActive(true);
  p.Fit();
  const float size = 128 * 58.5f / 320;
  EXPECT_NEAR(p.fit->scopeButtonSize, size, 1e-3);
  EXPECT_NEAR(scope->rect()->anchoredPosition.x, -120 * size / 40, 1e-3);
  p.Screen(1920, 1080, 12);
  p.Fit();
  const float smaller = 128 * 49.5f / 320;
  EXPECT_NEAR(scope->rect()->anchoredPosition.x, -120 * smaller / 40, 1e-3);
  EXPECT_TRUE(std::isfinite(scope->rect()->anchoredPosition.y));
}

TEST(PanelFit, AMissingRowIsLoggedAndKeepsTheSmallestZoom) {
  PanelScene p;
  p.fit->BottomPanel = nullptr;
  p.screen->minZoom = 0.9f;
  p.Screen(1920, 1080, 6.5f);
  LogCapture log;
  p.Fit();
  EXPECT_TRUE(log.Contains("BottomPanel is empty"));
  EXPECT_FLOAT_EQ(p.screen->minZoom, 0.9f);
  EXPECT_NEAR(p.fit->GetBottomPanelHeightInPercent(), 0.13f, 1e-4);
  EXPECT_NEAR(p.level->rect()->anchorMin.y, 0.13f, 1e-4);
}

// A missing piece of the panel is logged by name and every later step still runs: the buttons
// after it, the level panels and the extra-hint panel.
TEST(PanelFit, EachMissingPieceIsLoggedAndTheRestStillFits) {
  struct Case {
    const char* what;
    std::function<void(PanelScene&)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"no menu picture", [](PanelScene& p) { p.fit->MenuImage = nullptr; }, "MenuImage is empty"},
      {"a menu without its picture",
       [](PanelScene& p) { p.menu->GetComponent<UIImage>()->SetSprite(nullptr); },
       "MenuImage is empty"},
      {"no hint button", [](PanelScene& p) { p.fit->HintButton = nullptr; }, "HintButton is empty"},
      {"a level panel under no canvas scaler",
       [](PanelScene& p) { p.level->SetParent(SceneObject::Create("BareCanvas", nullptr, true)); },
       "LevelPanel is empty: LevelPanel has no canvas scaler"},
      {"no level panel at all", [](PanelScene& p) { p.fit->LevelPanel = nullptr; },
       "LevelPanel is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PanelScene p;
    auto* counter = Pictured("Counter", p.fit->BottomPanel->parent(), 64, 64);
    p.fit->ItemCountPanel = counter;
    p.fit->ExtraHintPanel = Pictured("ExtraHint", p.fit->BottomPanel->parent(), 400, 100);
    p.Screen(1920, 1080, 6.5f);
    c.spoil(p);
    LogCapture log;
    p.Fit();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    const float k = 58.5f / 320;
    if (p.fit->HintButton) EXPECT_NEAR(p.fit->hintButtonSize, 128 * k, 1e-3);
    EXPECT_NEAR(p.fit->counterSize, 64 * k, 1e-3);
    if (p.fit->LevelPanel) EXPECT_NEAR(p.level->rect()->anchorMin.y, 0.13f, 1e-4);
    EXPECT_NEAR(p.fit->ExtraHintPanel->rect()->size().y, 58.5f, 1e-3);
    EXPECT_NEAR(p.fit->TaskPanel->rect()->size().y, 58.5f * 0.85f, 1e-3);
  }
}

// What the scene's kind does to the row: a pairs scene has no found counter, the photo hint has
// no place in a puzzle or a differences scene, and the counter's width is kept free only when the
// scene asks for it.
TEST(PanelFit, TheCounterAndThePhotoHintFollowTheKindOfScene) {
  enum class Kind { Find, Pairs, Differences, Puzzle };
  struct Case {
    Kind kind;
    bool counterShown, scopeShown;
  };
  for (auto c : {Case{Kind::Find, true, true}, Case{Kind::Pairs, false, true},
                 Case{Kind::Differences, true, false}, Case{Kind::Puzzle, true, false}}) {
    SCOPED_TRACE(int(c.kind));
    PanelScene p;
    auto* logic = SceneObject::Create("Logic", nullptr, false);
    if (c.kind == Kind::Pairs)
      GameLogicFindPair::Instance = Handle(logic->AddComponent<GameLogicFindPair>());
    if (c.kind == Kind::Differences)
      GameLogicDifference::Instance = Handle(logic->AddComponent<GameLogicDifference>());
    if (c.kind == Kind::Puzzle)
      GameLogicPuzzle::Instance = Handle(logic->AddComponent<GameLogicPuzzle>());
    auto* row = p.fit->BottomPanel->parent();
    p.fit->ItemCountPanel = Pictured("Counter", row, 64, 64);
    auto* scope = Pictured("ScopeButton", row, 96, 96);
    auto* count = SceneObject::Create("Count", scope, true)->AddComponent<Text>();
    p.fit->ScopeButton = scope;
    p.fit->taskPanelCounterMultiplier = 1;
    p.screen->TextParams.ScopeSize = 23;
    p.Screen(1920, 1080, 6.5f);
    p.Fit();
    const float k = 58.5f / 320;
    EXPECT_EQ(p.fit->ItemCountPanel->activeSelf(), c.counterShown);
    EXPECT_NEAR(p.fit->counterSize, c.counterShown ? 64 * k : 0, 1e-3);
    EXPECT_NEAR(p.fit->TaskPanel->rect()->size().x,
                800 - (112 + 128 + (c.counterShown ? 64 : 0)) * k, 1e-3);
    EXPECT_EQ(scope->activeSelf(), c.scopeShown);
    EXPECT_EQ(count->fontSize, 23);
    GameLogicFindPair::Instance = {};
    GameLogicDifference::Instance = {};
    GameLogicPuzzle::Instance = {};
  }
}

// Parallax layers found by their tag stand above the panel as the level panel does; the
// extra-hint panel keeps its picture's proportions at the height its factors give.
TEST(PanelFit, ParallaxLayersAndTheExtraHintPanelFollowTheShare) {
  PanelScene p;
  auto* layer = SceneObject::Create("Far", &p.scaler->gameObject(), true);
  layer->setTag("ParallaxPanel");
  layer->rect()->anchorMin = {0, 0};
  layer->rect()->anchorMax = {1, 1};
  layer->rect()->sizeDelta = {0, 0};
  layer->rect()->setOffsetMin({5, 40});
  auto* hint = Pictured("ExtraHint", p.fit->BottomPanel->parent(), 400, 100);
  hint->rect()->anchoredPosition = {30, 30};
  p.fit->ExtraHintPanel = hint;
  p.fit->extraHintModifier = {0.5f, 2};
  p.Screen(1920, 1080, 6.5f);
  p.fit->Start();
  EXPECT_NEAR(layer->rect()->anchorMin.y, 0.13f, 1e-4);
  EXPECT_NEAR(layer->rect()->offsetMin().x, 0, 1e-4);
  EXPECT_NEAR(layer->rect()->offsetMin().y, 0, 1e-4);
  // 450 units high, a share of 0.13, twice that high and half the width its picture gives.
  EXPECT_NEAR(hint->rect()->size().y, 117, 1e-3);
  EXPECT_NEAR(hint->rect()->size().x, 0.5f * 117 * 4, 1e-3);
  EXPECT_EQ(hint->rect()->anchoredPosition.x, 0);
  EXPECT_EQ(hint->rect()->anchoredPosition.y, 0);
}

// A refit gives the strip its new height: one holding a tip stays out at that height, one
// sliding arrives there, and an empty one stays in.
TEST(PanelFit, TheExtraHintPanelKeepsItsTipOutThroughAResize) {
  PanelScene p;
  auto* hint = Pictured("ExtraHint", p.fit->BottomPanel->parent(), 400, 100);
  SceneObject::Create("Text", hint, true)->AddComponent<Text>();
  auto* strip = hint->AddComponent<ExtraHintPanelManager>();
  p.fit->ExtraHintPanel = hint;
  p.Screen(1920, 1080, 6.5f);
  p.fit->Start();
  const float tall = hint->rect()->size().y;
  ASSERT_GT(tall, 10);
  strip->SetExtraHint("tip");
  p.fx.Step(3 * 45);
  p.Screen(1920, 1080, 12);
  p.Fit();
  const float low = hint->rect()->size().y;
  ASSERT_LT(low, tall - 5);
  EXPECT_EQ(hint->rect()->anchoredPosition, (Vec2{0, low}));
  strip->ClearExtraHint(false);
  p.fx.Step(10);
  p.Screen(1920, 1080, 6.5f);
  p.Fit();
  p.fx.Step(3 * 45);
  EXPECT_NEAR(hint->rect()->anchoredPosition.y, 0, 0.5f);
  p.Fit();
  EXPECT_EQ(hint->rect()->anchoredPosition, (Vec2{0, 0}));
  strip->SetExtraHint("tip");
  p.fx.Step(10);
  p.Screen(1920, 1080, 12);
  p.Fit();
  p.fx.Step(3 * 45);
  EXPECT_NEAR(hint->rect()->anchoredPosition.y, low, 0.5f);
}

}  // namespace
}  // namespace hr
