/*
 * Splits numbered jobs between worker threads and the calling thread by means of one atomic
 * counter, so an index is handed out once and faster threads take more. Run publishes the job
 * under the mutex and raises the generation to wake the workers, drains alongside them, then waits
 * until each has reported back.
 */
#include "platform/base/JobPool.h"

namespace hr {

JobPool::JobPool(int workers) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

JobPool::~JobPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void JobPool::Drain(const std::function<void(int)>& job, int jobs) {
  for (int i = next_.fetch_add(1); i < jobs; i = next_.fetch_add(1)) job(i);
}

void JobPool::Run(int jobs, const std::function<void(int)>& job) {
  if (threads_.empty() || jobs <= 1) {
    for (int i = 0; i < jobs; ++i) job(i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    jobs_ = jobs;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  Drain(job, jobs);
  // Every worker must be through this generation before `job` goes out of scope.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == int(threads_.size()); });
  job_ = nullptr;
}

void JobPool::Work() {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    // Noting the generation keeps this worker from draining the same Run twice.
    seen = generation_;
    const auto* job = job_;
    int jobs = jobs_;
    lock.unlock();
    Drain(*job, jobs);
    lock.lock();
    if (++finished_ == int(threads_.size())) done_.notify_one();
  }
}

}  // namespace hr
