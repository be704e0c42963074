/*
 * Checks that the bounds of a mapped rectangle are right after a move, a mirroring and a quarter
 * turn.
 */
#include <gtest/gtest.h>

#include "platform/base/Math.h"

namespace hr {
namespace {

TEST(MathTest, MappedRectBoundsHoldEveryCorner) {
  Rect r{0, 0, 4, 2};
  EXPECT_EQ(Affine::Translate({1, 2}).ApplyBounds(r), (Rect{1, 2, 4, 2}));
  EXPECT_EQ(Affine::Scale({-1, 1}).ApplyBounds(r), (Rect{-4, 0, 4, 2}));
  // The turn takes (x, y) to (-y, x): corner (4, 2) lands on (-2, 4), so the box spans (-2, 0) to
  // (0, 4). Sine and cosine are inexact, hence the tolerance.
  Rect turned = Affine::Rotate(90).ApplyBounds(r);
  EXPECT_NEAR(turned.x, -2, 1e-5);
  EXPECT_NEAR(turned.y, 0, 1e-5);
  EXPECT_NEAR(turned.width, 2, 1e-5);
  EXPECT_NEAR(turned.height, 4, 1e-5);
}

}  // namespace
}  // namespace hr
