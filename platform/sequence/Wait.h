#pragma once
#include <functional>

#include "platform/sequence/Sequence.h"

namespace hr::Wait {

// Each wait resumes the sequence on a frame boundary, never in the middle of the frame it started.
struct Awaitable {
  WaitState state;
  bool ready = false;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

Awaitable Seconds(float seconds);      // scaled game time
Awaitable RealSeconds(float seconds);  // unscaled
Awaitable Frame();                     // the next frame's sequence pass
Awaitable EndOfFrame();                // after the late per-frame calls of this frame
// Checks at once, then every 0.1 s of real time (so also while game time is stopped) until the
// condition holds.
Awaitable Until(std::function<bool()> condition);
Awaitable While(std::function<bool()> condition);

inline constexpr float kPollInterval = 0.1f;

}  // namespace hr::Wait
