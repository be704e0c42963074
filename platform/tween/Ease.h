#pragma once
#include <string_view>

namespace hr {

// The standard easing curves; Back overshoots by 1.70158.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]; t is clamped, and the ends are exactly 0 and 1 so that a tween
// lands on its end value.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace hr
