#include "platform/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace {
// Fixed steps summed in float land a hair either side of a whole duration; this keeps the last
// frame the one a frame count predicts.
constexpr double kEpsilon = 1e-5;
}  // namespace

Tween::Tween(TweenTarget target, float duration, Ease ease)
    : target_(target), duration_(duration > 0 ? duration : 0), ease_(ease) {}

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (!complete || !target_.alive()) {
    killed_ = true;
    return;
  }
  try {
    CompleteNow();
  } catch (const std::exception& e) {
    killed_ = true;
    Log::Error(std::string("Tween completion threw: ") + e.what());
  } catch (...) {
    killed_ = true;
    Log::Error("Tween completion threw");
  }
}

void Tween::Advance(double dt) {
  if (killed_ || !playing_) return;
  if (!target_.alive()) {
    killed_ = true;
    return;
  }
  if (!target_.active()) return;  // paused, delay included, until the object is shown again
  if (!started_) {
    delayed_ += dt;
    if (delayed_ + kEpsilon < delay_) return;
    dt = std::max(0.0, delayed_ - delay_);
    Startup();
  }
  elapsed_ += dt;
  while (elapsed_ + kEpsilon >= duration_) {
    elapsed_ = std::max(0.0, elapsed_ - duration_);
    ApplyLoop(loop_, duration_);
    ++loop_;
    if (loops_ >= 0 && loop_ >= loops_) {
      if (!Fire(onUpdate_) || !Fire(onStepComplete_)) return;
      CompleteNow();
      return;
    }
    if (!Fire(onStepComplete_)) return;
    if (duration_ < kEpsilon) return;  // a zero-length loop repeats once a frame, not forever
  }
  ApplyLoop(loop_, elapsed_);
  Fire(onUpdate_);
}

void Tween::Startup() {
  started_ = true;
  Capture(relative_);
}

void Tween::ApplyLoop(int loop, double timeInLoop) {
  double t = duration_ > 0 ? std::clamp(timeInLoop / duration_, 0.0, 1.0) : 1.0;
  if (Backwards(loop)) t = 1 - t;
  Apply(Evaluate(ease_, static_cast<float>(t)), Cycle(loop));
}

void Tween::CompleteNow() {
  if (!started_) Startup();
  int last = loops_ >= 0 ? loops_ - 1 : loop_;
  if (loop_ <= last) ApplyLoop(last, duration_);
  loop_ = last + 1;
  killed_ = true;
  auto done = std::move(onComplete_);
  onComplete_ = nullptr;
  if (done) done();
}

bool Tween::Fire(const std::function<void()>& fn) {
  if (fn) {
    auto call = fn;  // the call may replace or drop its own callback
    call();
  }
  return !killed_;
}

}  // namespace hr
