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

}  // namespace
}  // namespace hr
