/*
 * Measures how long DrawScene takes for a canvas with a background, 300 small pictures and 40
 * labels. After one scene step, the same unchanged scene is drawn again and again, and the median
 * frame time is recorded. It also checks that the labels' text is rendered once and then reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/resources/SystemFonts.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
// GCC and Clang define __OPTIMIZE__ when optimising; with a compiler that does not, the time limit
// is not enforced.
constexpr bool kTimed = true;
#else
constexpr bool kTimed = false;  // sanitizers and debug builds only check that it works
#endif

class DrawPerformanceTest : public UiDrawTest {
 protected:
  DrawPerformanceTest() : UiDrawTest(1280, 720) {}
};

TEST_F(DrawPerformanceTest, BusySceneDrawsWellUnderAFrameBudget) {
  if (!SystemFonts::Default()) GTEST_SKIP() << "no system font";
  // Used in place of the fixture's renderer, which is built with a third argument of 1.
  SoftwareRenderer screen(1280, 720);  // threads as the game picks them
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  scaler->matchWidthOrHeight = 0.5f;
  // Alpha alternates between 160 and 255 from pixel to pixel, so the pictures have to be blended.
  auto pattern = std::make_shared<Image>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      pattern->at(x, y) = {uint8_t(x * 4), uint8_t(y * 4), 128, uint8_t((x + y) % 2 ? 255 : 160)};
  auto sprite = Sprite::FromImage(pattern, "pattern");
  ImageBox("Background", &canvas->gameObject(), {0, 0, 1024, 768}, kWhite)->SetSprite(sprite);
  for (int i = 0; i < 300; ++i) {
    // 37 shares no factor with 980, nor 53 with 720, so no two items get the same x or the same y,
    // and each run has the same layout.
    float x = float((i * 37) % 980), y = float((i * 53) % 720);
    ImageBox("Item" + std::to_string(i), &canvas->gameObject(), {x, y, 48, 48}, kWhite)
        ->SetSprite(sprite);
  }
  std::vector<Text*> texts;
  for (int i = 0; i < 40; ++i) {
    auto* t = Box("Label" + std::to_string(i), &canvas->gameObject(),
                  {float(i % 4) * 250, float(i / 4) * 70, 240, 40})
                  ->AddComponent<Text>();
    t->text = "Find the <color=#FFD040>key</color> #" + std::to_string(i);
    t->fontSize = 24;
    texts.push_back(t);
  }
  fx.Step(1);
  auto frame = [&] {
    screen.BeginFrame(Color::Black());
    DrawScene(screen);
    screen.EndFrame();
  };
  // Two untimed frames keep first-time work, such as rendering the labels, out of the
  // measurements.
  frame();
  frame();
  // The median frame: other work on a shared machine shows up as a few slow frames.
  std::vector<double> times;
  for (int i = 0; i < 21; ++i) {
    auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  // Of 21 samples, index 10 is the median; nth_element puts it in place without a full sort.
  std::nth_element(times.begin(), times.begin() + 10, times.end());
  double ms = times[10];
  // After 23 frames the count must still be 1.
  for (Text* t : texts) EXPECT_EQ(t->renderCount(), 1);
  RecordProperty("drawSceneMs", std::to_string(ms));
  if (kTimed) {
    EXPECT_LT(ms, 8.0) << "DrawScene took " << ms << " ms a frame";
  }
}

}  // namespace
}  // namespace hr::test
