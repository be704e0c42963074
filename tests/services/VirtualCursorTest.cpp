/*
 * Moves a VirtualCursor with stick values and checks the dead zone, the speed, the screen bounds
 * and a click that lasts until EndFrame.
 */
#include <gtest/gtest.h>

#include "platform/services/VirtualCursor.h"

namespace hr {
namespace {

TEST(VirtualCursorTest, StickMovesTheCursorInsideTheScreen) {
  VirtualCursor cursor({800, 600}, 400);
  EXPECT_EQ(cursor.position(), (Vec2{400, 300}));
  cursor.Move({0.1f, 0.05f}, 1);
  EXPECT_EQ(cursor.position(), (Vec2{400, 300})) << "rest noise moved it";
  cursor.Move({1, 1}, 0.25f);  // up-right; diagonals are no faster than straight moves
  // Speed 400 for 0.25 gives 100, or 70.71 along each axis. Stick up lowers y.
  EXPECT_NEAR(cursor.position().x, 400 + 100 * 0.7071f, 0.01f);
  EXPECT_NEAR(cursor.position().y, 300 - 100 * 0.7071f, 0.01f);
  cursor.Move({-1, -1}, 100);
  // The last position inside is the size minus one.
  EXPECT_EQ(cursor.position(), (Vec2{0, 599}));
  cursor.SetPosition({700, 500});
  cursor.SetScreenSize({320, 240});
  EXPECT_EQ(cursor.position(), (Vec2{319, 239}));

  cursor.Click();
  EXPECT_TRUE(cursor.clicked());
  cursor.EndFrame();
  EXPECT_FALSE(cursor.clicked());
}

}  // namespace
}  // namespace hr
