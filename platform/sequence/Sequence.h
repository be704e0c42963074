#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace hr {

struct SequenceEntry;

// How a started sequence ended; outlives the runner's record so that its owner can still ask.
struct SequenceOutcome {
  bool failed = false;  // ended by an exception
  std::string error;    // that exception's message
};

// What a suspended sequence is waiting for; checked by the runner on frame boundaries.
struct WaitState {
  enum class Kind { None, Seconds, RealSeconds, Frame, EndOfFrame, Until };
  Kind kind = Kind::None;
  // In ticks: of game time for Seconds, of real time for RealSeconds and Until's next poll.
  int64_t deadline = 0;
  int64_t frame = 0;                // frame the wait began in; resumes in a later one
  std::function<bool()> condition;  // Until
};

// A resumable sequence: a C++20 coroutine started by a component and resumed by the runner.
// Take parameters by value; never capture locals by reference in a sequence.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    std::coroutine_handle<promise_type> parent;  // set while awaited by another sequence
    SequenceEntry* entry = nullptr;              // the running chain this frame belongs to

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it as a nested step; its exception propagates to the awaiter.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  void Destroy() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }
  Handle handle_;
};

// Weak handle to a started sequence.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(std::weak_ptr<SequenceEntry> e, std::shared_ptr<const SequenceOutcome> outcome)
      : entry_(std::move(e)), outcome_(std::move(outcome)) {}
  bool IsRunning() const;
  void Stop();
  void Pause();
  void Resume();
  bool IsPaused() const;
  // True once the sequence has ended by an exception; Error() is then its message.
  bool Failed() const { return outcome_ && outcome_->failed; }
  std::string Error() const { return outcome_ ? outcome_->error : std::string(); }

 private:
  std::weak_ptr<SequenceEntry> entry_;
  std::shared_ptr<const SequenceOutcome> outcome_;
};

}  // namespace hr
