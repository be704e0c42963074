#pragma once
#include <cstdint>

namespace hr {

// Game clock, advanced once per frame by the frame loop. Headless runs use a fixed step so that
// every run is deterministic; a window uses real time, clamped so a stall does not skip the game.
class Time {
 public:
  static float time() { return time_; }  // scaled seconds since start
  static float unscaledTime() { return unscaledTime_; }
  static float deltaTime() { return deltaTime_; }  // scaled
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float smoothDeltaTime() { return smoothDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static int64_t frameCount() { return frameCount_; }
  static float realtimeSinceStartup();  // wall clock, for stats only

  static int targetFrameRate() { return targetFrameRate_; }
  static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  static constexpr float kDefaultFixedStep = 1.0f / 45.0f;
  static constexpr float kMaxStep = 0.1f;

  // Frame loop only.
  static void Advance(float unscaledDelta);
  static void Reset();

 private:
  static inline float time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  static inline float smoothDeltaTime_ = 0, timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
  static inline int targetFrameRate_ = -1;
};

}  // namespace hr
