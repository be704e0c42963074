/*
 * Checks how a canvas is scaled to the screen and how points travel between screen pixels, UI
 * space and a camera's view. The scale factor is tested first on a bare scaler, then through a
 * scene step that applies it to a canvas with anchored children. Screen points count y downwards
 * and world points upwards, so the conversions flip y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

TEST(CanvasScalerTest, FactorsForScreensAndMatchValues) {
  struct Case {
    Vec2 screen;
    Mode mode;
    Match match;
    float matchValue;
    float expected;
  };
  // For 1280x1440 the width ratio is 1 and the height ratio 2, so match 0 gives 1 and match 1
  // gives 2. Expand takes the smaller ratio and Shrink the larger; ConstantPixelSize ignores the
  // screen and returns scaleFactor.
  const Case cases[] = {
      {{1280, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.f, 1.f},
      {{2560, 1440}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 2.f},
      {{1280, 1440}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.f, 1.f},
      {{1280, 1440}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.f, 2.f},
      // Blended in log space: a linear blend would give 1.5 and 0.75.
      {{1280, 1440}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
      {{640, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
      {{2560, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
      {{2560, 720}, Mode::ScaleWithScreenSize, Match::Expand, 0.f, 1.f},
      {{2560, 720}, Mode::ScaleWithScreenSize, Match::Shrink, 0.f, 2.f},
      {{2560, 720}, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0.f, 1.5f},
  };
  CanvasScaler s;
  s.referenceResolution = {1280, 720};
  s.scaleFactor = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.screen.x << "x" << c.screen.y << " match " << c.matchValue);
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchValue;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.expected, 1e-4f);
  }
}

class CanvasLayoutTest : public UiDrawTest {
 protected:
  // The pixel positions expected in these tests rest on this screen size.
  CanvasLayoutTest() : UiDrawTest(1280, 720) {}
};

TEST_F(CanvasLayoutTest, ScaledRootFollowsTheScreenAndPlacesAnchoredChildren) {
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = Mode::ScaleWithScreenSize;
  scaler->referenceResolution = {640, 360};
  // The scaler's factor is read after a step: 1280x720 over 640x360 gives 2 on both axes.
  fx.Step(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.f);
  RectTransform* root = canvas->gameObject().rect();
  EXPECT_EQ(root->rect().size(), (Vec2{640, 360}));

  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 worldMin, worldMax;  // screen pixels, y up
  };
  // Offsets and sizes are in canvas units and double on screen. In the first case the pivot lands
  // at (1280 - 20, 720 - 40) = (1260, 680), and the 200x100 pixel box reaches back to (1060, 580).
  const Case cases[] = {
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1060, 580}, {1260, 680}},
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {540, 310},
       {740, 410}},
      {"bottom band, inset 10",
       {0, 0},
       {1, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {20, 20},
       {1260, 340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* o = SceneObject::Create(c.name, &canvas->gameObject(), true);
    RectTransform* rt = o->rect();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    // Corner 0 is the bottom-left and corner 2 the top-right, so these two fix the whole rect.
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.worldMin.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.worldMin.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.worldMax.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.worldMax.y, 1e-3f);
  }

  // The ratios are now 1.25 across and 1.667 down; with the match value left at its default, the
  // width ratio is expected.
  Canvas::SetScreenSize({800, 600});
  fx.Step(1);
  EXPECT_NEAR(canvas->scaleFactor, 800.f / 640.f, 1e-5f);
  EXPECT_NEAR(root->rect().width * root->localScale().x, 800.f, 1e-3f);
}

TEST_F(CanvasLayoutTest, ScreenPointsMapToUiSpaceAndBack) {
  Canvas* overlay = MakeCanvas();
  auto* box =
      Box("Box", &overlay->gameObject(), {100, 600, 50, 40});  // bottom-left at (100, 600), y up
  auto* g = box->AddComponent<Graphic>();

  Vec2 world =
      overlay->ScreenToWorldPoint({110, 90});  // y down: 90 from the top is 630 from the bottom
  EXPECT_EQ(world, (Vec2{110, 630}));
  EXPECT_EQ(overlay->WorldToScreenPoint(world), (Vec2{110, 90}));
  Vec2 local;
  // The local point is measured from the box's bottom-left pivot: (110 - 100, 630 - 600) = (10,
  // 30).
  ASSERT_TRUE(g->ScreenPointToLocal({110, 90}, local));
  EXPECT_NEAR(local.x, 10, 1e-4f);
  EXPECT_NEAR(local.y, 30, 1e-4f);
  // With y down the box covers columns 100 to 150 and rows 80 to 120, so x 151 and y 125 both miss
  // it.
  EXPECT_TRUE(g->ContainsScreenPoint({149, 81}));
  EXPECT_FALSE(g->ContainsScreenPoint({151, 81}));
  EXPECT_FALSE(g->ContainsScreenPoint({120, 125}));

  // A camera canvas covers the camera's view: its UI world is the camera's world.
  auto* camObj = SceneObject::Create("Cam");
  camObj->transform().setPosition({3, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  Canvas* onCamera = MakeCanvas("CameraCanvas");
  onCamera->renderMode = RenderMode::ScreenSpaceCamera;
  onCamera->worldCamera = cam;
  // MakeCanvas fitted the canvas before it had a camera, so it is fitted again here.
  onCamera->FitToScreen();
  Vec2 w = onCamera->ScreenToWorldPoint({640 + 72, 360});
  EXPECT_NEAR(w.x, 4, 1e-4f);  // 72 pixels per unit at orthographic size 5 on 720 rows
  EXPECT_NEAR(w.y, 0, 1e-4f);
  Vec3 corners[4];
  onCamera->gameObject().rect()->GetWorldCorners(corners);
  // The view reaches 640 / 72 units to the left of the camera at x 3, and 5 units above its centre
  // at y 0.
  EXPECT_NEAR(corners[0].x, 3 - 640.f / 72, 1e-3f);
  EXPECT_NEAR(corners[2].y, 5, 1e-3f);
}

TEST_F(CanvasLayoutTest, CameraConversionsAndMainCamera) {
  auto* a = SceneObject::Create("A");
  auto* first = a->AddComponent<Camera>();
  auto* b = SceneObject::Create("B");
  b->setTag("MainCamera");
  b->transform().setPosition({2, 1, 0});
  auto* cam = b->AddComponent<Camera>();
  cam->zoom = 2;  // half height 2.5 units: 144 pixels per unit
  EXPECT_EQ(Camera::main(), cam);

  EXPECT_EQ(cam->WorldToScreenPoint({2, 1}), (Vec2{640, 360}));
  // 144 pixels are one unit here: moving right adds 1 to x and moving down the screen takes 1 from
  // y, so (2, 1) becomes (3, 0).
  Vec2 w = cam->ScreenToWorldPoint({640 + 144, 360 + 144});
  EXPECT_NEAR(w.x, 3, 1e-4f);
  EXPECT_NEAR(w.y, 0, 1e-4f);
  // Viewport (0, 0) is the bottom-left corner of the view; the camera's own position is at (0.5,
  // 0.5).
  Vec2 v = cam->ViewportToWorldPoint({0, 0});
  EXPECT_NEAR(v.x, 2 - 640.f / 144, 1e-4f);
  EXPECT_NEAR(v.y, 1 - 2.5f, 1e-4f);
  Vec2 back = cam->WorldToViewportPoint({2, 1});
  EXPECT_NEAR(back.x, 0.5f, 1e-5f);
  EXPECT_NEAR(back.y, 0.5f, 1e-5f);

  // With the tagged camera's object inactive the untagged camera takes over; once that is disabled
  // too, none is left.
  b->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hr::test
