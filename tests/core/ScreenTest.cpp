/*
 * Checks how a window's pixel size and dpi are turned into the tablet flag, zoom limit and text
 * sizes, and how later changes are announced. The fixture puts a test screen behind the engine's
 * renderer pointer, then loads a scene holding one GUIParameters component, which measures the
 * screen during the load. Tests then alter the screen's fields directly and step the run, so a
 * change is noticed in a frame and not at the assignment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GUIParameters.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalDeviceInfo.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/TestScreen.h"

namespace hr {
namespace {

using test::TestScreen;

class ScreenTest : public ::testing::Test {
 protected:
  // The constructor body runs once the members exist, and the destructor body runs before they are
  // destroyed, so the global pointer never outlives the screen it names.
  ScreenTest() { Engine::renderer = &screen; }
  ~ScreenTest() override { Engine::renderer = nullptr; }

  // Size and dpi must be set before the load, because callers read the measured values without
  // stepping a frame.
  GUIParameters* Start(Vec2 pixels, float dpi) {
    screen.pixels = pixels;
    static_cast<LocalDeviceInfo&>(*run.services->device).SetDpi(dpi);
    run.fx.LoadJson(R"({"objects": [{"name": "AppController", "components": [
                       {"type": "GUIParameters"}]}]})",
                    "PreMenu", 0);
    return GUIParameters::Instance.get();
  }

  // The run is built from the disk, so the disk has to be declared first.
  test::Disk disk;
  test::CoreRun run{disk};
  TestScreen screen;
};

TEST_F(ScreenTest, TheDiagonalChoosesTheClassZoomAndTextSizes) {
  struct Case {
    Vec2 pixels;
    float dpi;
    bool tablet;
    float maxZoom;
    int wordsSize;
    int okSize;
    const char* font;
  };
  // The diagonal in pixels divided by dpi picks the row: 1080x1920 gives about 2203 pixels, which
  // is 5.51 in at 400 dpi but 5.25 in at 420. The large font and the word size of 15 already apply
  // at exactly 10 in, 2000 pixels at 200 dpi.
  const Case cases[] = {
      {{1080, 1920}, 400, true, 2, 20, 20, "Fonts/NotoSans-Regular"},   // 5.51 in: a tablet
      {{1080, 1920}, 420, false, 3, 30, 18, "Fonts/NotoSans-Regular"},  // 5.25 in: a phone
      {{1600, 1200}, 200, true, 2, 15, 20, "NotoSans-Regular"},         // exactly 10 in: large
      {{2560, 1440}, 96, true, 2, 15, 20, "NotoSans-Regular"},
      {{1280, 720}, 0, true, 2, 20, 20, "Fonts/NotoSans-Regular"},  // no answer: 160 dpi, 9.2 in
      {{1280, 720}, NAN, true, 2, 20, 20, "Fonts/NotoSans-Regular"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y << " at " << c.dpi);
    auto* gui = Start(c.pixels, c.dpi);
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(gui->firstInit);
    EXPECT_EQ(gui->isTablet, c.tablet);
    // maxZoom is static and survives from case to case, so the tablet row after the phone row also
    // shows that 3 is set back to 2.
    EXPECT_EQ(GUIParameters::maxZoom, c.maxZoom);
    EXPECT_EQ(gui->TextParams.WordsTextSize, c.wordsSize);
    EXPECT_EQ(gui->TextParams.TaskPanelTextSize, c.wordsSize);
    EXPECT_EQ(gui->TextParams.DialogOkTextSize, c.okSize);
    EXPECT_EQ(gui->TextParams.ScopeSize, 20);
    EXPECT_EQ(gui->TextParams.DefaultFont, c.font);
    EXPECT_EQ(gui->stringsCount, 2);
    EXPECT_FLOAT_EQ(gui->aspect, c.pixels.x / c.pixels.y);
    // A dpi of 0 or NaN would spread through the divisions into these four values.
    for (float v :
         {gui->dpi, gui->screenWidthInInchs, gui->screenHeightInInchs, gui->diagonalInInches})
      EXPECT_TRUE(std::isfinite(v) && v > 0) << v;
  }
  auto* gui = Start({1080, 1920}, 400);
  EXPECT_NEAR(gui->screenWidthInInchs, 2.7f, 1e-5);
  EXPECT_NEAR(gui->screenHeightInInchs, 4.8f, 1e-5);
  EXPECT_NEAR(gui->diagonalInInches, 5.507f, 1e-3);
}

TEST_F(ScreenTest, EveryChangeRaisesOneEventInSubscriptionOrder) {
  auto* gui = Start({1080, 1920}, 400);
  std::vector<std::string> calls;
  auto first = gui->ScreenSizeChanged.Subscribe([&](GUIParameters* sender, const auto& e) {
    EXPECT_EQ(sender, gui);
    // The new values are measured before any handler runs.
    EXPECT_EQ(gui->screenWidth, e.width);
    calls.push_back("first " + std::to_string(int(e.width)) + "x" + std::to_string(int(e.height)) +
                    " " + std::to_string(int(e.dpi)));
  });
  auto second = gui->ScreenSizeChanged.Subscribe(
      [&](GUIParameters*, const auto&) { calls.push_back("second"); });
  run.Step(3);
  EXPECT_TRUE(calls.empty()) << "no event for the first measurement";

  screen.pixels = {1920, 1080};  // turned on its side: same class
  // Three frames after one turn still give one call per handler: the event follows a change, not a
  // frame.
  run.Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1920x1080 400", "second"}));
  EXPECT_TRUE(gui->isTablet);
  EXPECT_FLOAT_EQ(gui->aspect, 1920.0f / 1080.0f);

  calls.clear();
  screen.full = true;  // same pixels, full screen
  run.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1920x1080 400", "second"}));
  EXPECT_TRUE(gui->fullScreenMode);

  calls.clear();
  // Resetting the subscription removes that handler alone; the second one still hears the next
  // change.
  first.Reset();
  screen.pixels = {800, 600};
  run.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(ScreenTest, AMinimisedWindowChangesNothingUntilItComesBack) {
  auto* gui = Start({1280, 720}, 160);
  std::vector<ScreenSizeEventArgs> events;
  auto sub = gui->ScreenSizeChanged.Subscribe(
      [&](GUIParameters*, const ScreenSizeEventArgs& e) { events.push_back(e); });
  // A zero height would make the aspect infinite or NaN, so each of these sizes must be ignored as
  // a whole and the last good one kept.
  for (Vec2 gone : {Vec2{1280, 0}, Vec2{0, 0}, Vec2{NAN, 720}}) {
    screen.pixels = gone;
    run.Step(2);
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(gui->screenHeight, 720);
  EXPECT_TRUE(std::isfinite(gui->aspect));
  screen.pixels = {1024, 768};
  run.Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].width, 1024);
  EXPECT_EQ(events[0].height, 768);
}

TEST_F(ScreenTest, AScreenWithNoSizeAtStartIsTakenAsTheDefaultWindow) {
  // One zero side is enough to discard both: the width of 640 is not combined with a fallback
  // height.
  auto* gui = Start({640, 0}, 160);
  EXPECT_EQ(gui->screenWidth, GUIParameters::kFallbackScreen.x);
  EXPECT_EQ(gui->screenHeight, GUIParameters::kFallbackScreen.y);
  EXPECT_TRUE(std::isfinite(gui->aspect));
}

}  // namespace
}  // namespace hr
