#include "platform/base/Time.h"

#include <algorithm>
#include <chrono>

namespace hr {

float Time::realtimeSinceStartup() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

void Time::Advance(float unscaledDelta) {
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxStep);
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += deltaTime_;
  smoothDeltaTime_ =
      frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  ++frameCount_;
}

void Time::Reset() {
  time_ = unscaledTime_ = deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  targetFrameRate_ = -1;
}

}  // namespace hr
