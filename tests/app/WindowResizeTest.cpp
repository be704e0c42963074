/*
 * Checks that resizing a real window raises one screen-size event and that the device reports the
 * new size. The test plays two roles: the parent starts this same binary again under a virtual X
 * display with an environment variable set, and the child, on seeing that variable, runs the game
 * and resizes its window. The parent then judges the child by its exit code and printed summary.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "platform/render/SdlWindowRenderer.h"
#include "platform/services/Services.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Its presence, whatever the value, selects the child's branch, so the child never launches a
// further copy of itself.
constexpr const char* kInWindow = "HR_RESIZE_IN_WINDOW";

// The game in a real window that the test then resizes as a player would.
void ResizeTheWindow() {
  test::TempDir data;
  Game game(ParseOptions({"--content", test::GameHarness::DemoContent().string(), "--data-dir",
                          data.path().string(), "--window", "640x480"}));
  ASSERT_TRUE(game.Init());
  auto* window = dynamic_cast<SdlWindowRenderer*>(game.renderer());
  ASSERT_NE(window, nullptr) << "no window";
  for (int i = 0; i < 5; ++i) game.Step();
  auto* gui = GUIParameters::Instance.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(AppController::Instance);
  EXPECT_EQ(AppController::Instance->GUIParameters(), gui);
  ASSERT_EQ(gui->screenWidth, 640);
  ASSERT_EQ(gui->screenHeight, 480);
  std::vector<ScreenSizeEventArgs> events;
  auto sub = gui->ScreenSizeChanged.Subscribe(
      [&](GUIParameters*, const ScreenSizeEventArgs& e) { events.push_back(e); });

  SDL_SetWindowSize(window->window(), 800, 600);
  // The window system may deliver the resize some frames later, so up to 300 frames wait for the
  // first event; the 20 after it would bring out a duplicate.
  for (int i = 0; i < 300 && events.empty(); ++i) game.Step();
  for (int i = 0; i < 20; ++i) game.Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].width, 800);
  EXPECT_EQ(events[0].height, 600);
  EXPECT_EQ(gui->screenWidth, 800);
  Vec2 device = game.services().device->screenSize();
  EXPECT_EQ(device.x, 800) << "the device follows the window";
  EXPECT_EQ(device.y, 600);
}

TEST(WindowResize, AResizedWindowRaisesOneScreenEventWithTheNewSize) {
  if (std::getenv(kInWindow)) {
    ResizeTheWindow();
    return;
  }
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  auto self = std::filesystem::read_symlink("/proc/self/exe");
  // The X and GL libraries keep memory until exit, which is not the game's to free.
  auto run = test::RunCommand({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", self.string(),
                               "--gtest_filter=WindowResize.*"},
                              {{kInWindow, "1"},
                               {"SDL_VIDEODRIVER", "x11"},
                               {"SDL_AUDIODRIVER", "dummy"},
                               {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // A skipped test also exits with 0, so the summary must show that one really passed.
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out << run.err;
}

}  // namespace
}  // namespace hr
