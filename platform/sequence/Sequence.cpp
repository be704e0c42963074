/*
 * Links nested coroutines into one running chain and builds the waits that suspend them. Awaiting
 * a child makes it the entry's leaf and moves control straight into it; when the child ends, its
 * final awaiter makes the parent the leaf again and continues it. The runner therefore has just
 * the leaf's wait to check. Handles lock their weak entry on each call, so once it is gone they do
 * nothing and report neither running nor paused.
 */
#include "platform/sequence/Sequence.h"

#include "platform/base/Time.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/sequence/Wait.h"

namespace hr {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;
  }
  // A root has no parent: the no-op handle returns control to the runner, which finds the root
  // done, its frame still holding any exception.
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.parent = parent;
  cp.entry = parent.promise().entry;
  if (cp.entry) cp.entry->leaf = child;
  return child;
}

bool SequenceHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && !e->done && !e->stopped;
}

void SequenceHandle::Stop() {
  if (auto e = entry_.lock()) SequenceRunner::Current().Stop(*e);
}

void SequenceHandle::Pause() {
  if (auto e = entry_.lock()) SequenceRunner::Current().SetPaused(*e, true);
}

void SequenceHandle::Resume() {
  if (auto e = entry_.lock()) SequenceRunner::Current().SetPaused(*e, false);
}

bool SequenceHandle::IsPaused() const {
  auto e = entry_.lock();
  return e && e->paused;
}

namespace Wait {

void Awaitable::await_suspend(Sequence::Handle h) noexcept {
  // Stamped at the suspension, whereas a deadline counts from the creation of the wait.
  state.frame = Time::frameCount();
  h.promise().wait = std::move(state);
}

Awaitable Seconds(float seconds) {
  Awaitable a;
  a.state.kind = WaitState::Kind::Seconds;
  a.state.deadline = Time::ticks() + Time::ToTicks(seconds);
  return a;
}

Awaitable RealSeconds(float seconds) {
  Awaitable a;
  a.state.kind = WaitState::Kind::RealSeconds;
  a.state.deadline = Time::unscaledTicks() + Time::ToTicks(seconds);
  return a;
}

Awaitable Frame() {
  Awaitable a;
  a.state.kind = WaitState::Kind::Frame;
  return a;
}

Awaitable EndOfFrame() {
  Awaitable a;
  a.state.kind = WaitState::Kind::EndOfFrame;
  return a;
}

Awaitable Until(std::function<bool()> condition) {
  Awaitable a;
  // A condition that already holds sets ready, so co_await goes on without suspending.
  if (condition()) {
    a.ready = true;
    return a;
  }
  a.state.kind = WaitState::Kind::Until;
  a.state.deadline = Time::unscaledTicks() + Time::ToTicks(kPollInterval);
  a.state.condition = std::move(condition);
  return a;
}

Awaitable While(std::function<bool()> condition) {
  return Until([c = std::move(condition)] { return !c(); });
}

}  // namespace Wait
}  // namespace hr
