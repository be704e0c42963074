/*
 * Checks the camera's conversions between world units, viewport fractions and target pixels. The
 * first two tests compare against positions worked out by hand, which pins down scale and axis
 * directions. The last sends points out and back through each pair of conversions; an error shared
 * by both directions would cancel out there, so the fixed numbers are needed too.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera2D.h"

namespace hr {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
}

TEST(Camera2D, MapsTheViewToTheTarget) {
  Camera2D cam;
  cam.position = {10, 20};
  cam.orthographicSize = 5;
  cam.targetSize = {1280, 720};
  ExpectNear(cam.WorldToScreen({10, 20}), {640, 360}, 1e-3f, "centre");
  ExpectNear(cam.WorldToScreen({10, 25}), {640, 0}, 1e-3f, "top edge is orthographicSize above");
  ExpectNear(cam.WorldToScreen({10 + 5 * 16.f / 9, 15}), {1280, 720}, 1e-2f, "bottom-right corner");
  // Twice the orthographicSize spans the viewport's height, so 720 / (2 * 5) gives 72.
  EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 72);
  cam.zoom = 2;
  ExpectNear(cam.WorldToScreen({10, 22.5f}), {640, 0}, 1e-3f, "zoom 2 shows half as much");
  EXPECT_EQ(cam.worldBounds(), (Rect{10 - 2.5f * 16 / 9, 17.5f, 5 * 16.f / 9, 5}));
}

TEST(Camera2D, ViewportRectIsBottomLeftBasedAndScreenIsYDown) {
  Camera2D cam;
  cam.targetSize = {200, 100};
  cam.viewport = {0.5f, 0, 0.5f, 0.5f};  // bottom-right quarter
  cam.orthographicSize = 1;
  // Counted from the top, the quarter starts at 100 - (0 + 50) = 50. Its 50 rows show 2 world
  // units at 25 pixels each, so its 100 columns show 4 units and the left edge lies at x = -2.
  EXPECT_EQ(cam.pixelViewport(), (Rect{100, 50, 100, 50}));
  ExpectNear(cam.WorldToScreen({0, 0}), {150, 75}, 1e-4f, "centre of the quarter");
  ExpectNear(cam.WorldToViewport({0, 0}), {0.5f, 0.5f}, 1e-6f, "viewport centre");
  ExpectNear(cam.WorldToViewport({-2, -1}), {0, 0}, 1e-6f, "viewport bottom-left");
  ExpectNear(cam.WorldToScreen(cam.ViewportToWorld({1, 1})), {200, 50}, 1e-3f,
             "viewport top-right on screen");
}

TEST(Camera2D, ConversionsRoundTrip) {
  struct Case {
    Vec2 position;
    float size, zoom;
    Rect viewport;
    Vec2 target;
  } cases[] = {
      {{0, 0}, 5, 1, {0, 0, 1, 1}, {1280, 720}},
      {{-3.5f, 12}, 2.25f, 1.7f, {0.1f, 0.2f, 0.6f, 0.5f}, {1024, 768}},
      {{1000, -400}, 40, 0.25f, {0, 0, 1, 1}, {640, 1136}},
      {{0, 0}, 5, 0, {0, 0, 1, 1}, {800, 600}},  // zoom 0 behaves as 1
  };
  const Vec2 points[] = {{0, 0}, {1.5f, -2}, {-7, 3.25f}, {100, 100}};
  for (const Case& c : cases) {
    Camera2D cam;
    cam.position = c.position;
    cam.orthographicSize = c.size;
    cam.zoom = c.zoom;
    cam.viewport = c.viewport;
    cam.targetSize = c.target;
    for (Vec2 p : points) {
      Vec2 w = c.position + p;
      // World error grows with the world size of a pixel, so the tolerance follows size over zoom.
      // The 0.25 floor keeps the zoom 0 case from dividing by zero: 5 / 0.25 = 20 gives 0.02.
      float eps = 1e-3f * std::max(1.f, c.size / std::max(c.zoom, 0.25f));
      ExpectNear(cam.ScreenToWorld(cam.WorldToScreen(w)), w, eps, "screen round trip");
      ExpectNear(cam.ViewportToWorld(cam.WorldToViewport(w)), w, eps, "viewport round trip");
      ExpectNear(cam.WorldToPixel().Apply(w), cam.WorldToScreen(w), 1e-3f, "affine agrees");
    }
  }
}

}  // namespace
}  // namespace hr
