#pragma once
#include <cstdint>

namespace hr {

// Game clock, advanced once per frame by the frame loop. Headless runs use a fixed step so that
// every run is deterministic; a window uses real time, clamped so a stall does not skip the game.
// The clock counts whole ticks, so it neither drifts nor stops after days of play; the float
// readings are for display and small sums only, waits compare ticks.
class Time {
 public:
  // Whole ticks for 1/30, 1/45, 1/60 s and for every millisecond.
  static constexpr int64_t kTicksPerSecond = 90000;

  static float time() { return static_cast<float>(seconds(ticks_)); }  // scaled, since start
  static float unscaledTime() { return static_cast<float>(seconds(unscaledTicks_)); }
  static int64_t ticks() { return ticks_; }  // scaled
  static int64_t unscaledTicks() { return unscaledTicks_; }
  // Nearest whole tick; a negative or non-finite span is 0, a huge one saturates.
  static int64_t ToTicks(double seconds);
  static double seconds(int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }
  static float deltaTime() { return deltaTime_; }  // scaled
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float smoothDeltaTime() { return smoothDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static int64_t frameCount() { return frameCount_; }
  static float realtimeSinceStartup();     // wall clock, for stats only
  static uint64_t threadCpuNanoseconds();  // the calling thread's processor time, for stats only

  static int targetFrameRate() { return targetFrameRate_; }
  static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  static constexpr float kDefaultFixedStep = 1.0f / 45.0f;
  static constexpr float kMaxStep = 0.1f;

  // Frame loop only.
  static void Advance(float unscaledDelta);
  static void Reset();

 private:
  static inline int64_t ticks_ = 0, unscaledTicks_ = 0;
  static inline double scaledCarry_ = 0;  // the part of a scaled tick not yet counted
  static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  static inline float smoothDeltaTime_ = 0, timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
  static inline int targetFrameRate_ = -1;
};

}  // namespace hr
