#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

// From an empty data folder the bot meets the first location's tutorials as a new player does:
// it closes the zoom tutorial, waits for the hint tutorials, presses the scope and a task entry,
// then the hint, and plays the location to its end screen.
TEST(AutoplayTutorials, TheBotGoesThroughTheZoomAndHintTutorialsOfTheFirstLocation) {
  test::TempDir data;
  auto r = test::RunProgram({"--headless", "--window", "320x180", "--autoplay", "--max-locations",
                             "1", "--content", test::GameHarness::DemoContent().string(),
                             "--data-dir", data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "autoplay: Attic: found 6 listed objects; end screen: score "), 1)
      << r.out;
  const std::string log = test::LogFileText(data.path());
  const char* moves[] = {"Autoplay: tap 'DialogCanvas/ZoomInfoPanel/Panel/CloseButton'",
                         "Autoplay: tap the tutorial's 'GuiCanvas/GuiPanel/Scope'",
                         "Autoplay: tap the photo hint tutorial's entry ",
                         "Autoplay: tap the tutorial's 'GuiCanvas/GuiPanel/HintButton'"};
  size_t last = 0;
  for (const char* move : moves) {
    SCOPED_TRACE(move);
    EXPECT_EQ(Count(log, move), 1);
    const size_t at = log.find(move);
    EXPECT_TRUE(at != std::string::npos && at > last) << "in the order taught";
    if (at != std::string::npos) last = at;
  }
  EXPECT_EQ(Count(log, "Log Event EventTutorialComplete"), 1);
  EXPECT_LT(log.find("Log Event EventTutorialComplete"), log.find("EndGame: LevelEnded"));
}

}  // namespace
}  // namespace hr
