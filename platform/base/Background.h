#pragma once
#include <chrono>
#include <cstddef>
#include <future>

namespace hr {

// How the game thread meets work it handed to other threads (a scene's worker, picture decodes)
// and work it shares out over frames (building a scene's objects). In a window a result is taken
// in the first frame that finds it done and a frame builds for a few milliseconds, so no frame
// waits. A headless run waits for the result and builds a fixed number of steps a frame, so the
// frame a load ends in depends on the work alone and every run with one seed is the same.
class Background {
 public:
  static bool waitsForWork() { return waits_; }
  static void SetWaitsForWork(bool wait) { waits_ = wait; }

  // Game thread: whether the work is done; headless, waits until it is.
  template <class Future>
  static bool Done(const Future& work) {
    if (!work.valid()) return false;
    if (waits_) {
      work.wait();
      return true;
    }
    return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  // Objects a headless frame builds; a window's frame builds for kWindowSlice instead.
  static constexpr size_t kHeadlessSliceSteps = 250;
  static constexpr auto kWindowSlice = std::chrono::milliseconds(5);

 private:
  static inline bool waits_ = true;  // tests step the engine headless
};

// The share of sliced work one frame may do: counted in steps headless, in time in a window.
class SliceBudget {
 public:
  // A budget that never runs out: the work is done at once.
  static SliceBudget Unlimited() { return SliceBudget(Clock::time_point::max(), 0); }
  // One frame's share, as Background says.
  static SliceBudget ForFrame() {
    return Background::waitsForWork()
               ? SliceBudget(Clock::time_point::max(), Background::kHeadlessSliceSteps)
               : SliceBudget(Clock::now() + Background::kWindowSlice, 0);
  }
  // A budget of so many steps (0: no limit) and a deadline.
  SliceBudget(std::chrono::steady_clock::time_point deadline, size_t steps)
      : deadline_(deadline), steps_(steps) {}

  // Counts one step done; true once the budget is spent.
  bool Spend() {
    ++spent_;
    if (steps_ > 0 && spent_ >= steps_) return true;
    return deadline_ != Clock::time_point::max() && Clock::now() >= deadline_;
  }
  std::chrono::steady_clock::time_point deadline() const { return deadline_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline_;
  size_t steps_;
  size_t spent_ = 0;
};

}  // namespace hr
