/*
 * Forwards calls to a tween the handle does not own. Setters, Pause and Play go through With,
 * which locks the weak pointer and skips a tween that is no longer active; the queries lock it
 * themselves.
 */
#include "platform/tween/TweenHandle.h"

namespace hr {

template <class Fn>
TweenHandle TweenHandle::With(Fn&& fn) const {
  if (auto t = tween_.lock(); t && t->IsActive()) fn(*t);
  return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  return With([&](Tween& t) { t.SetEase(ease); });
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
  return With([&](Tween& t) { t.SetDelay(seconds); });
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  return With([&](Tween& t) { t.SetLoops(loops, type); });
}
TweenHandle TweenHandle::SetRelative(bool relative) const {
  return With([&](Tween& t) { t.SetRelative(relative); });
}
TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  return With([&](Tween& t) { t.SetUpdate(unscaled); });
}
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  // Moving out of the captured fn works because With calls the lambda at most once, before it
  // returns.
  return With([&](Tween& t) { t.OnComplete(std::move(fn)); });
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
  return With([&](Tween& t) { t.OnUpdate(std::move(fn)); });
}
TweenHandle TweenHandle::OnStepComplete(std::function<void()> fn) const {
  return With([&](Tween& t) { t.OnStepComplete(std::move(fn)); });
}

// Bypasses With, as Tween::Kill makes its own checks: a killed tween is left alone, and one with a
// dead target is marked killed without completing.
void TweenHandle::Kill(bool complete) const {
  // Held for the call: OnComplete may end the last other reference.
  if (auto t = tween_.lock()) t->Kill(complete);
}
void TweenHandle::Pause() const {
  With([](Tween& t) { t.Pause(); });
}
void TweenHandle::Play() const {
  With([](Tween& t) { t.Play(); });
}

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->IsActive();
}
bool TweenHandle::IsPlaying() const {
  auto t = tween_.lock();
  return t && t->IsPlaying();
}
int TweenHandle::completedLoops() const {
  auto t = tween_.lock();
  return t ? t->completedLoops() : 0;
}

Tween* TweenHandle::get() const {
  auto t = tween_.lock();
  // The local reference ends here, so the pointer lasts only while another owner keeps the tween.
  // Use it at once and do not store it.
  return t && t->IsActive() ? t.get() : nullptr;
}

}  // namespace hr
