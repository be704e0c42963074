#pragma once
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace hr {

// How a tween with several loops plays them: each from the start, back and forth, or each one
// continuing from where the last ended.
enum class LoopType { Restart, Yoyo, Incremental };

// One running change of a value over time. Owned by the TweenManager; game code holds a
// TweenHandle. Settings take effect while the tween runs, except relative, which is read when the
// delay ends and the start value is taken.
class Tween {
 public:
  Tween(TweenTarget target, float duration, Ease ease);
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  void SetEase(Ease ease) { ease_ = ease; }
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  // loops < 0: without end; 0 counts as 1.
  void SetLoops(int loops, LoopType type);
  void SetRelative(bool relative) { relative_ = relative; }
  void SetUpdate(bool unscaled) { unscaled_ = unscaled; }
  void OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  void OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
  void OnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }

  // complete: jump to the end of the last loop (the current one when looping forever) and run
  // OnComplete. A dead target gets neither.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }

  bool IsActive() const { return !killed_ && target_.alive(); }
  bool IsPlaying() const { return IsActive() && playing_; }
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  int completedLoops() const { return loop_; }
  bool unscaled() const { return unscaled_; }
  const TweenTarget& target() const { return target_; }

  // TweenManager only: one frame's worth of time.
  void Advance(double dt);

 protected:
  // Reads the start value and works out the end one; called once, when the delay is over.
  virtual void Capture(bool relative) = 0;
  // Writes the value at eased progress p (0 start, 1 end) of the cycle-th repetition.
  virtual void Apply(float progress, int cycle) = 0;

 private:
  void Startup();
  void ApplyLoop(int loop, double timeInLoop);
  void CompleteNow();
  bool Fire(const std::function<void()>& fn);  // false when the call killed the tween
  bool Backwards(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
  int Cycle(int loop) const { return loopType_ == LoopType::Incremental ? loop : 0; }

  TweenTarget target_;
  float duration_;
  Ease ease_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool relative_ = false;
  bool unscaled_ = false;
  bool playing_ = true;
  bool started_ = false;
  bool killed_ = false;
  double delayed_ = 0;  // seconds of delay already waited
  double elapsed_ = 0;  // within the current loop
  int loop_ = 0;        // loops finished
  std::function<void()> onComplete_, onUpdate_, onStepComplete_;
};

}  // namespace hr
