#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "platform/base/Time.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The window paces itself to the target frame rate; the game's own setting must reach it.
TEST(Game, StartsWithTheGamesTargetFrameRate) {
  Time::setTargetFrameRate(-1);
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(Time::targetFrameRate(), GameSettings::targetFrameRate);
  EXPECT_EQ(Time::targetFrameRate(), 45);
}

// The figures of the frames that answered a tap: the finger's down and its lift, not the frames
// it moved or rested in between.
TEST(Game, StatsTellTheFramesThatAnsweredATap) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  h.Step(3);
  EXPECT_FALSE(h.game().stats().last().tap);
  h.Tap(Vec2{10, 10});
  EXPECT_TRUE(h.game().stats().last().tap);
  EXPECT_NE(h.game().stats().Summary().find(" over 2 taps"), std::string::npos);
  h.Drag({10, 10}, {60, 40}, 5, [&] { EXPECT_FALSE(h.game().stats().last().tap); });
  EXPECT_TRUE(h.game().stats().last().tap);
  EXPECT_NE(h.game().stats().Summary().find(" over 4 taps"), std::string::npos)
      << h.game().stats().Summary();
}

}  // namespace
}  // namespace hr
