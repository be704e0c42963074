/*
 * Checks what Evaluate returns for the tween curves, first on rules they all share and then
 * against one known number per curve. Failures print the curve's name, since the loops alone would
 * not tell which one was wrong. At and beyond the ends the results must match exactly; between
 * them a tolerance applies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tween/Ease.h"

namespace hr {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (int i = 0; i < kEaseCount; ++i) {
    // The cast relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0), 0.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1), 1.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 3), 1.f) << EaseName(e);
    // NaN compares false with every number, so plain tests for t <= 0 and t >= 1 would both let it
    // through; the start value is expected instead.
    EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.f) << EaseName(e);
    // Near the ends the curves meet their endpoints: no jump on the first or last frame.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.f, 0.01f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.f, 0.01f) << EaseName(e);
  }
}

TEST(EaseTest, KnownValuesOfEveryCurve) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Symmetric in-out curves pass 0.5 at half time, so they are checked at a quarter.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  // Ties the table's length to the enum's count, so a curve added without a row fails to compile.
  static_assert(std::size(cases) == kEaseCount);
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
  for (const auto& c : cases) {
    if (c.t != 0.25f) continue;  // in-out curves: the second half mirrors the first
    // For example InOutQuad gives 0.125 at a quarter, so 1 - 0.125 = 0.875 is due at three
    // quarters.
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), 1 - c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), 0.5f, 1e-5f) << EaseName(c.ease);
  }
}

}  // namespace
}  // namespace hr
