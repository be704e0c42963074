/*
 * Keeps started sequences in a list and resumes those whose wait has come due. A pass asks Due
 * about each entry, polls the condition of an Until wait, and lets Resume run the leaf coroutine
 * to its next wait or its end. Stopping a sequence from inside itself only marks the entry; Resume
 * destroys the coroutine once control is back. Finished entries stay listed until the outermost
 * pass, or a StopAll outside a pass, sweeps them, so the indexes of a running pass stay valid.
 */
#include "platform/sequence/SequenceRunner.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/sequence/Wait.h"

namespace hr {
namespace {
// Not owned; a runner clears it in its destructor if it is still the current one.
SequenceRunner* gCurrent = nullptr;
}

SequenceRunner& SequenceRunner::Current() {
  if (!gCurrent) {
    static SequenceRunner fallback;
    return fallback;
  }
  return *gCurrent;
}

void SequenceRunner::SetCurrent(SequenceRunner* runner) { gCurrent = runner; }

SequenceRunner::~SequenceRunner() {
  StopAll();
  if (gCurrent == this) gCurrent = nullptr;
}

SequenceHandle SequenceRunner::Start(Sequence seq, const void* owner, std::string tag) {
  if (!seq.valid()) return {};
  auto e = std::make_shared<SequenceEntry>();
  e->root = seq.release();
  e->leaf = e->root;
  e->owner = owner;
  e->tag = std::move(tag);
  e->root.promise().entry = e.get();
  entries_.push_back(e);
  // Made before the first run, which may already end the sequence; the shared outcome stays
  // readable after the entry has been swept.
  SequenceHandle handle(e, e->outcome);
  Resume(*e);
  return handle;
}

void SequenceRunner::Finish(SequenceEntry& e) {
  if (e.done) return;
  // Set before the destruction, so that a destructor in the frame that stops this sequence again
  // returns at the check above.
  e.done = true;
  if (e.root) {
    e.root.destroy();  // destroys awaited children with it
    e.root = {};
    e.leaf = {};
  }
}

void SequenceRunner::Stop(SequenceEntry& e) {
  e.stopped = true;
  if (!e.executing) Finish(e);
}

void SequenceRunner::SetPaused(SequenceEntry& e, bool paused) {
  if (e.paused == paused || e.done) return;
  e.paused = paused;
  if (paused) {
    e.pausedAt = Time::ticks();
    e.pausedAtUnscaled = Time::unscaledTicks();
    return;
  }
  // The wait may have been set after the pause (a sequence pausing itself): shifting whatever
  // wait is current by the paused span keeps its remaining time either way.
  if (!e.leaf) return;
  // With a pause at tick 100, a deadline of 130 and a resume at tick 160, the deadline becomes 190
  // and 30 ticks remain. Frame and EndOfFrame waits have no deadline to shift.
  auto& w = e.leaf.promise().wait;
  if (w.kind == WaitState::Kind::Seconds)
    w.deadline += Time::ticks() - e.pausedAt;
  else if (w.kind == WaitState::Kind::RealSeconds || w.kind == WaitState::Kind::Until)
    w.deadline += Time::unscaledTicks() - e.pausedAtUnscaled;
}

void SequenceRunner::StopOwned(const void* owner, std::string_view tag) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];  // keep alive: stopping may run destructors that start sequences
    if (e->owner == owner && !e->done && (tag.empty() || e->tag == tag)) Stop(*e);
  }
}

void SequenceRunner::PauseOwned(const void* owner, bool paused) {
  for (auto& e : entries_)
    if (e->owner == owner) SetPaused(*e, paused);
}

void SequenceRunner::StopAll() {
  // The size is read again on each round, so sequences started by destructors during the loop are
  // stopped too.
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];
    Stop(*e);
  }
  if (depth_ == 0) Sweep();
}

// A null owner counts the sequences of every owner, unlike in StopOwned, where it matches just
// those started without one. Paused sequences count as running.
int SequenceRunner::RunningCount(const void* owner, std::string_view tag) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return !e->done && !e->stopped && (!owner || e->owner == owner) &&
           (tag.empty() || e->tag == tag);
  }));
}

void SequenceRunner::Resume(SequenceEntry& e) {
  if (e.done || e.stopped || !e.leaf) return;
  // Drops the wait that has just ended. A parent that later continues after a nested step must not
  // still carry its earlier wait.
  e.leaf.promise().wait = {};
  e.executing = true;
  e.leaf.resume();
  e.executing = false;
  // A stop requested during the run takes precedence over the ending: an exception is then neither
  // logged nor put in the outcome.
  if (e.stopped) {
    Finish(e);
    return;
  }
  if (e.root.done()) {
    if (auto err = e.root.promise().error) {
      e.outcome->failed = true;
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        e.outcome->error = ex.what();
        Log::Error(std::string("Sequence") + (e.tag.empty() ? "" : " '" + e.tag + "'") +
                   " ended by an exception: " + ex.what());
      } catch (...) {
        e.outcome->error = "not a std::exception";
        Log::Error(std::string("Sequence") + (e.tag.empty() ? "" : " '" + e.tag + "'") +
                   " ended by an exception (not a std::exception)");
      }
    }
    Finish(e);
  }
}

bool SequenceRunner::Due(const SequenceEntry& e, bool endOfFrame) const {
  if (e.done || e.stopped || e.paused || e.executing || !e.leaf) return false;
  auto& w = e.leaf.promise().wait;
  using K = WaitState::Kind;
  // No frame check here: a wait begun in this frame's update pass ends in the same frame's
  // end-of-frame pass.
  if (endOfFrame) return w.kind == K::EndOfFrame;
  if (Time::frameCount() <= w.frame) return false;  // never in the frame that started the wait
  switch (w.kind) {
    case K::None: return true;
    case K::Seconds: return Time::ticks() >= w.deadline;
    case K::RealSeconds: return Time::unscaledTicks() >= w.deadline;
    case K::Frame: return true;
    case K::EndOfFrame: return false;
    case K::Until: return Time::unscaledTicks() >= w.deadline;
  }
  return false;
}

void SequenceRunner::RunUpdatePass() {
  ++depth_;
  // Sequences started during the pass already ran to their first wait.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // The copy keeps the entry alive and reachable when a resumed sequence starts another and the
    // vector reallocates.
    auto e = entries_[i];
    if (!Due(*e, false)) continue;
    auto& w = e->leaf.promise().wait;
    if (w.kind == WaitState::Kind::Until) {
      bool ok = false;
      // The poll runs outside the coroutine, so the sequence cannot catch this exception; it is
      // logged and the sequence stopped.
      try {
        ok = w.condition();
      } catch (const std::exception& ex) {
        Log::Error(std::string("Sequence wait condition threw: ") + ex.what());
        Stop(*e);
        continue;
      } catch (...) {
        Log::Error("Sequence wait condition threw (not a std::exception)");
        Stop(*e);
        continue;
      }
      if (!ok) {
        // The next poll counts from now, not from the missed deadline, so a long frame leads to
        // one check instead of several in a row.
        w.deadline = Time::unscaledTicks() + Time::ToTicks(Wait::kPollInterval);
        continue;
      }
    }
    Resume(*e);
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void SequenceRunner::RunEndOfFramePass() {
  ++depth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    auto e = entries_[i];
    if (Due(*e, true)) Resume(*e);
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void SequenceRunner::Sweep() {
  std::erase_if(entries_, [](const auto& e) { return e->done; });
}

}  // namespace hr
