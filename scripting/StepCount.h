#pragma once
#include <algorithm>
#include <cmath>

namespace hr {

// Timed effects and keypoints advance in whole steps. Far past any script's length, and within
// what an int holds: a longer duration is cut to this many steps.
inline constexpr double kMaxSteps = 1e9;

// ceil(seconds x perSecond), held to +-kMaxSteps; a value that is no number counts as 0.
inline int StepCount(double seconds, double perSecond) {
  const double steps = std::ceil(seconds * perSecond);
  return std::isnan(steps) ? 0 : static_cast<int>(std::clamp(steps, -kMaxSteps, kMaxSteps));
}

}  // namespace hr
