#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GUIParameters.h"
#include "hud/GUIPanelResizer.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UIImage.h"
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
    fit->TaskPanel = SceneObject::Create("TaskStrip", gui, true);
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

}  // namespace
}  // namespace hr
