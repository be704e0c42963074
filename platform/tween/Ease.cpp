/*
 * Maps tween progress to eased progress with a formula for each curve. Evaluate settles the ends
 * and NaN first and passes only values between 0 and 1 to Curve, which works in double and leaves
 * bounces and in-out powers to two helpers. EaseName looks a name up by enum value.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace hr {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas of the same steepness, joined at 1/2.75, 2/2.75 and 2.5/2.75. The first rises to
// 7.5625 / 2.75² = 1; each later one has its low point in the middle of its segment, at 0.75,
// 0.9375 and 0.984375.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// In and out halves of a power curve.
double InOutPow(double t, int k) {
  // The factor 2^(k-1) makes the halves meet: for k = 2 at t = 0.5 the first gives 2 * 0.25 = 0.5,
  // the second 1 - 1/2 = 0.5.
  return t < 0.5 ? std::pow(2, k - 1) * std::pow(t, k) : 1 - std::pow(-2 * t + 2, k) / 2;
}

double Curve(Ease e, double t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return std::pow(t, 4);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return std::pow(t, 5);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // Does not reach 0 by itself: near t = 0 it is still 2^-10, about 0.001. Evaluate supplies the
    // exact ends.
    case Ease::InExpo: return std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    // Negative while t is below kBack / (kBack + 1), about 0.63, so the value first moves
    // backwards.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5
                 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      // The power sets the size of the swing and the sine its direction, so results can be
      // negative.
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      double s = std::sin((20 * t - 11.125) * (2 * kPi / 4.5));
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2
                     : (std::pow(2, -20 * t + 10) * s) / 2 + 1;
    }
    // OutBounce mirrored in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

// Must keep the order of enum Ease, since EaseName indexes by value. A missing name would still
// compile and leave an empty one at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  return static_cast<float>(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
  // A negative value becomes a huge index, so one comparison covers both ends.
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace hr
