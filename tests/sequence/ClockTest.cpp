/*
 * Checks that waits and the scaled clock stay exact at 45 frames a second, whatever the start
 * time, time scale or pauses. Each wait test starts a sequence on a bare component and counts the
 * frames until the sequence sets its flag.
 */
#include <gtest/gtest.h>

#include "platform/sequence/Wait.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

class Owner : public Component {};

class ClockTest : public ::testing::Test {
 protected:
  ClockTest() {
    fx.scenes.LoadEmptyScene("Clock");
    owner = SceneObject::Create("O")->AddComponent<Owner>();
  }
  // Frames until the sequence sets `done`, at most `limit`.
  int FramesUntil(const bool& done, int limit = 200) {
    // The flag is a reference, so each round sees its current value. A wait that never ends
    // returns the limit, and a flag already set returns 0.
    int n = 0;
    while (!done && n < limit) {
      fx.Step();
      ++n;
    }
    return n;
  }
  test::SceneFixture fx;
  Owner* owner = nullptr;
};

Sequence WaitSeconds(float seconds, bool* done) {
  co_await Wait::Seconds(seconds);
  *done = true;
}

TEST_F(ClockTest, AOneSecondWaitTakes45FramesWheneverItStartsAlsoAfterAWeek) {
  constexpr int64_t kWeekOfFrames = 45LL * 60 * 60 * 24 * 7;
  for (int64_t skip :
       {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{7}, int64_t{44}, kWeekOfFrames}) {
    // Moves only the clock and runs no scene frame, which keeps a week of 27,216,000 frames
    // affordable.
    for (int64_t i = 0; i < skip; ++i) Time::Advance(fx.step);
    bool done = false;
    owner->StartSequence(WaitSeconds(1.0f, &done));
    EXPECT_EQ(FramesUntil(done), 45) << "after " << skip << " more frames";
  }
  // Besides the week, the skips add 0 + 1 + 2 + 7 + 44 = 54 frames and the six waits add one
  // second each.
  EXPECT_NEAR(Time::seconds(Time::ticks()), 7 * 24 * 3600 + 6 * 1.0 + 54 / 45.0, 1e-6);
  EXPECT_GT(Time::time(), 604800.f);
}

TEST_F(ClockTest, ScaledTimeKeepsItsShareWithoutDrift) {
  Time::setTimeScale(0.3f);
  for (int i = 0; i < 45 * 100; ++i) Time::Advance(fx.step);
  // 100 s of real time at 0.3 is 30 s of game time, to the tick.
  EXPECT_NEAR(static_cast<double>(Time::ticks()), 30.0 * Time::kTicksPerSecond, 1.0);
  EXPECT_EQ(Time::unscaledTicks(), 100 * Time::kTicksPerSecond);
}

TEST_F(ClockTest, ASequenceThatPausesItselfKeepsItsWholeWait) {
  bool done = false;
  auto seq = [](Owner* o, bool* d) -> Sequence {
    // The pause comes before the wait begins, so the ten steps below must not count towards its 45
    // frames.
    o->PauseSequences(true);
    co_await Wait::Seconds(1.0f);
    *d = true;
  };
  owner->StartSequence(seq(owner, &done));
  fx.Step(10);
  EXPECT_FALSE(done);
  owner->PauseSequences(false);
  EXPECT_EQ(FramesUntil(done), 45);
}

TEST_F(ClockTest, UntilKeepsPollingWhileGameTimeIsStopped) {
  Time::setTimeScale(0);
  bool flag = false, done = false;
  auto seq = [](bool* f, bool* d) -> Sequence {
    co_await Wait::Until([f] { return *f; });
    *d = true;
  };
  owner->StartSequence(seq(&flag, &done));
  fx.Step(3);
  flag = true;
  // A poll interval is 4.5 frames, rounded up to 5, and it runs on although the time scale is 0.
  EXPECT_LE(FramesUntil(done, 20), 5);  // the next 0.1 s poll
  EXPECT_TRUE(done);
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace hr
