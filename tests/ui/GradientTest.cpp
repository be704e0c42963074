/*
 * Checks gradient colours at, between and beyond two colour keys, with a single alpha key that
 * holds everywhere.
 */
#include <gtest/gtest.h>

#include "platform/ui/Gradient.h"

namespace hr {
namespace {

TEST(Gradient, BlendsBetweenTheKeysEitherSideAndHoldsPastTheEnds) {
  Gradient g;
  // Given out of order, as a scene file may.
  g.colorKeys = {{{0, 0, 1, 1}, 1}, {{1, 0, 0, 1}, 0.25f}};
  g.alphaKeys = {{0.2f, 0.5f}};
  struct Case {
    float t;
    Color expected;
  } cases[] = {
      {0, {1, 0, 0, 0.2f}}, {0.25f, {1, 0, 0, 0.2f}}, {0.625f, {0.5f, 0, 0.5f, 0.2f}},
      {1, {0, 0, 1, 0.2f}}, {7, {0, 0, 1, 0.2f}},     {NAN, {1, 0, 0, 0.2f}},
  };
  // Time 0.625 is halfway between the keys at 0.25 and 1, hence half red and half blue; NaN takes
  // the first key's colour.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    Color got = g.Evaluate(c.t);
    EXPECT_FLOAT_EQ(got.r, c.expected.r);
    EXPECT_FLOAT_EQ(got.b, c.expected.b);
    EXPECT_FLOAT_EQ(got.a, c.expected.a);
  }
  EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color::White());
}

}  // namespace
}  // namespace hr
