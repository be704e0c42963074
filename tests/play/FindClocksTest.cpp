/*
 * Runs the time-driven parts of GameLogicFind frame by frame: the window that counts misses, the
 * multiplier bar, the countdown of a timed replay and the limits for finding everything in time.
 * Each test builds a Clocks, which wires the scene objects into the logic before Build, then
 * writes the logic's public fields instead of tapping and steps until the state changes. Durations
 * are checked as frame counts, and the captured log tells which branch of the update ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HelpFunctions.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Frames per simulated second; an expected duration is its seconds times this, give or take a
// frame or two.
constexpr int kFps = 45;

// A find scene with the clock's scene references: score holder, multiplier text, bar, overlay.
struct Clocks {
  // `timer`: the seconds of a timed run the shelf asked for before the scene loaded.
  explicit Clocks(Resources* resources = nullptr, bool withBar = true, int timer = 0)
      : p(resources) {
    Log::SetDevelopmentBuild(true);
    auto* holder = SceneObject::Create("Score", nullptr, true);
    p.logic->score = SceneObject::Create("Value", holder, true)->AddComponent<Text>();
    p.logic->multi = SceneObject::Create("Multi", holder, true)->AddComponent<Text>();
    if (withBar)
      p.logic->timerBar = SceneObject::Create("Bar", holder, true)->AddComponent<UIImage>();
    p.logic->black = SceneObject::Create("Black", nullptr, true);
    p.logic->black->SetActive(false);
    p.AddObjects("o", 3);
    // The list and the active items hold the same three objects, matching itemsToFind.
    p.logic->firstElements = p.logic->allActiveItems;
    p.logic->itemsToFind = 3;
    // Must be stored before Build, since the timed test finds the clock already set up when this
    // constructor returns.
    if (timer) p.prefs.SetInt("timer", timer);
    p.Build();
    p.fx.Step();
  }
  bool Black() const { return p.logic->black->activeSelf(); }
  // Steps until the condition holds; the frames it took, or -1.
  template <class Fn>
  int FramesUntil(Fn&& done, int most) {
    // The condition is tested before each step, so one that already holds gives 0. On failure the
    // scene has advanced most + 1 frames.
    for (int i = 0; i <= most; ++i) {
      if (done()) return i;
      p.fx.Step();
    }
    return -1;
  }

  // Declared before p, so capture starts before the play scene is constructed and ends after it is
  // destroyed.
  LogCapture log;
  test::PlayFixture p;
};

TEST(FindClocks, SixMissesInTheWindowShowTheOverlayForThreeSecondsWithOnePenalty) {
  Clocks c;
  auto* logic = c.p.logic;
  logic->countPress = 5;
  // Ten seconds stay inside the 15-second window, so the five misses are still counted and the
  // next one makes six.
  c.p.fx.Step(kFps * 10);
  EXPECT_FALSE(c.Black());
  logic->countPress = 6;
  c.p.fx.Step();
  ASSERT_TRUE(c.Black());
  EXPECT_EQ(logic->countBlackScreen, 1);
  // Misses counted while the overlay is up bring no second penalty.
  logic->countPress = 9;
  int shown = c.FramesUntil([&] { return !c.Black(); }, kFps * 5);
  EXPECT_NEAR(shown, 3 * kFps, 1);
  EXPECT_EQ(logic->countPress, 0);
  EXPECT_EQ(logic->timeClick, 0);
  EXPECT_EQ(c.log.Count("GameLogicFind : Update - PlayPenalty"), 1);
  EXPECT_EQ(c.log.Count("GameLogicFind : Update - black ends"), 1);
}

TEST(FindClocks, FiveMissesFollowedByAQuietWindowStartANewWindow) {
  Clocks c;
  auto* logic = c.p.logic;
  logic->countPress = 5;
  // The window lasts 15 s, or 675 frames; the limit of 900 leaves room to fail with -1 instead of
  // looping on.
  int frames = c.FramesUntil([&] { return logic->countPress == 0; }, kFps * 20);
  EXPECT_NEAR(frames, 15 * kFps, 1);
  EXPECT_TRUE(c.log.Contains("timer ends && not enought clicks"));
  logic->countPress = 1;
  c.p.fx.Step(kFps);
  EXPECT_FALSE(c.Black());
  EXPECT_EQ(logic->countBlackScreen, 0);
}

TEST(FindClocks, APenaltyWhileTheEndDialogIsShownOnlyClearsTheMisses) {
  Clocks c;
  auto* end = c.p.logic->gameObject().AddComponent<EndGame>();
  // These two fields put EndGame in the state of a shown dialog without playing the scene to its
  // end.
  end->stop = true;
  end->dialog = SceneObject::Create("EndDialog", nullptr, true);
  c.p.logic->countPress = 6;
  c.p.fx.Step();
  EXPECT_FALSE(c.Black());
  EXPECT_EQ(c.p.logic->countPress, 0);
  EXPECT_EQ(c.p.logic->countBlackScreen, 0);
  EXPECT_TRUE(c.log.Contains("Skip bonus - score dialog is opened"));
}

TEST(FindClocks, TheMultiplierBarDrainsInItsTimeTwiceAsLongInAPanorama) {
  struct Case {
    bool bar, panorama;
    int seconds;  // -1: never drains
  };
  for (Case k : {Case{true, false, 5}, Case{true, true, 10}, Case{false, false, -1}}) {
    SCOPED_TRACE(std::string(k.bar ? "bar" : "no bar") + (k.panorama ? ", panorama" : ""));
    Clocks c(nullptr, k.bar);
    auto* logic = c.p.logic;
    logic->isPanorama = k.panorama;
    logic->countClick = 1;
    logic->timeScore = logic->timeScoreFull = 5;
    logic->isStartTimer = true;
    logic->multi->setText("x3");
    // With timeScore at 5 the bar takes 225 frames, or 450 in a panorama. The limit of 540 exceeds
    // both, so -1 means the bar did not drain.
    int frames = c.FramesUntil([&] { return !logic->isStartTimer; }, kFps * 12);
    if (k.seconds < 0) {
      EXPECT_EQ(frames, -1);
      EXPECT_EQ(logic->countClick, 1);
      // A penalty leaves the multiplier alone without a bar.
      logic->countPress = 6;
      c.p.fx.Step();
      EXPECT_EQ(logic->countClick, 1);
      EXPECT_EQ(logic->multi->text, "x3");
      continue;
    }
    EXPECT_NEAR(frames, k.seconds * kFps, 1);
    EXPECT_EQ(logic->timerBar->fillAmount, 0);
    EXPECT_EQ(logic->multi->text, "");
    // One step of 0.2 below the 1.0 that the first find of a series gives.
    EXPECT_FLOAT_EQ(logic->countClick, 0.8f);
  }
}

TEST(FindClocks, ATimedReplayCountsDownFromTheShelfsSecondsAndTurnsRedAtZero) {
  test::TempDir dir;
  dir.Write("Resources/Images/Map/stand.xml",
            R"(<stand><reward location="Attic" timeout="300"/></stand>)");
  // Locals are destroyed in reverse order, so the resources outlive the scene that holds a pointer
  // to them, and the directory outlives both.
  Resources resources(dir.path());
  Clocks c(&resources, true, 90);
  auto* logic = c.p.logic;
  EXPECT_TRUE(logic->isTimer);
  // The 90 stored seconds win over the 300 of the stand file.
  EXPECT_EQ(logic->score->text, "01:30");
  // The request is used up: the default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(c.p.prefs.GetInt("timer", -1), 0);
  EXPECT_FALSE(logic->multi->gameObject().activeSelf());
  EXPECT_FALSE(logic->timerBar->gameObject().activeSelf());
  c.p.fx.Step(kFps * 5);
  EXPECT_EQ(logic->score->text, "01:30");  // the clock waits for the intro script
  HelpFunctions::SetPrescriptEnd();
  c.p.fx.Step(kFps * 29);
  EXPECT_EQ(logic->score->text, "01:01");
  // The minute turns over to 59 seconds, so the clock ends 59 s after showing 01:00.
  int frames = c.FramesUntil([&] { return logic->stopTimer; }, kFps * 70);
  // One second from 01:01 to 01:00 and 59 more make 60 s, or 2700 frames.
  EXPECT_NEAR(frames, 60 * kFps, 2);
  EXPECT_EQ(logic->score->text, "00:00");
  EXPECT_EQ(logic->score->color.g, 0);
  EXPECT_EQ(logic->score->color.r, 1);
}

TEST(FindClocks, FoundInTimeFlagsAreWrittenForTheLimitsNotYetPassed) {
  struct Case {
    std::string stand;
    int foundAfter;
    std::vector<std::pair<int, bool>> flags;
  };
  // Found after 150 s, the 120 s limit is missed and the 300 s one is met, so just the latter's
  // flag is written.
  const Case cases[] = {
      {R"(<reward location="Attic" timeout="120"/><reward location="Attic" timeout="300"/>)",
       150,
       {{120, false}, {300, true}}},
      // The countdown to the longest limit has ended: nothing is written.
      {R"(<reward location="Attic" timeout="60"/>)", 61, {{60, false}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stand);
    test::TempDir dir;
    dir.Write("Resources/Images/Map/stand.xml", "<stand>" + k.stand + "</stand>");
    Resources resources(dir.path());
    Clocks c(&resources);
    HelpFunctions::SetPrescriptEnd();
    c.p.fx.Step(kFps * k.foundAfter);
    // Set by hand as if the list had emptied; the next frame stops the clock and settles the
    // flags.
    c.p.logic->isNullItems = true;
    c.p.fx.Step();
    EXPECT_TRUE(c.p.logic->stopTimer);
    // The time spent runs on past the longest limit: 61 in the second case, whose countdown ended
    // at 60.
    EXPECT_NEAR(c.p.logic->timeSpend, k.foundAfter, 0.1);
    for (auto [limit, set] : k.flags)
      EXPECT_EQ(c.p.prefs.GetInt("FindInTimeAttic" + std::to_string(limit), 0), set ? 1 : 0)
          << limit;
  }
}

}  // namespace
}  // namespace hr
