#pragma once
#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace hr {

// Weak reference to a tween. Every call is safe after the tween ended, was killed or lost its
// target: setters do nothing and queries read as inactive. Setters return the handle to chain.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  TweenHandle SetRelative(bool relative = true) const;
  TweenHandle SetUpdate(bool unscaled) const;
  TweenHandle OnComplete(std::function<void()> fn) const;
  TweenHandle OnUpdate(std::function<void()> fn) const;
  TweenHandle OnStepComplete(std::function<void()> fn) const;

  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;

  bool IsActive() const;
  bool IsPlaying() const;
  int completedLoops() const;
  explicit operator bool() const { return IsActive(); }

  // Null once the tween is gone; for what the handle does not forward.
  Tween* get() const;

 private:
  template <class Fn>
  TweenHandle With(Fn&& fn) const;
  std::weak_ptr<Tween> tween_;
};

}  // namespace hr
