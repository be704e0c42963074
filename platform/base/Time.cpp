/*
 * Keeps scaled and unscaled time as whole ticks and derives the per-frame float deltas beside
 * them. Advance clamps the step, converts it to ticks and scales that, carrying the fraction to
 * the next frame.
 */
#include "platform/base/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace hr {

float Time::realtimeSinceStartup() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

uint64_t Time::threadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

int64_t Time::ToTicks(double seconds) {
  if (!(seconds > 0)) return 0;
  // 9e18 lies just under the largest int64_t, so neither branch overflows. NaN fails the test
  // above and gives 0.
  constexpr double kMax = 9e18 / kTicksPerSecond;
  return seconds >= kMax ? static_cast<int64_t>(9e18) : std::llround(seconds * kTicksPerSecond);
}

void Time::Advance(float unscaledDelta) {
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxStep);
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  // A fixed step rounds to the same whole ticks every frame; only a scaled share carries over.
  int64_t step = ToTicks(unscaledDelta);
  unscaledTicks_ += step;
  double scaled = static_cast<double>(step) * timeScale_ + scaledCarry_;
  // At scale 0.125 a 1500-tick step gives 187.5: 187 now, 188 next frame. The 1e-9 keeps a product
  // a hair under a whole number from losing a tick.
  int64_t whole = static_cast<int64_t>(std::floor(scaled + 1e-9));
  scaledCarry_ = std::max(0.0, scaled - static_cast<double>(whole));
  ticks_ += whole;
  smoothDeltaTime_ =
      frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  ++frameCount_;
}

void Time::Reset() {
  ticks_ = unscaledTicks_ = 0;
  scaledCarry_ = 0;
  deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  targetFrameRate_ = -1;
}

}  // namespace hr
