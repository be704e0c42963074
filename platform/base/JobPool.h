#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hr {

// A few threads that share out numbered jobs with the caller; Run returns when all are done.
// One Run at a time: a pool belongs to the thread that made it.
class JobPool {
 public:
  explicit JobPool(int workers);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // Threads working on a Run, the caller included.
  int size() const { return int(threads_.size()) + 1; }
  void Run(int jobs, const std::function<void(int)>& job);

 private:
  void Work();
  void Drain(const std::function<void(int)>& job, int jobs);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int jobs_ = 0;
  std::atomic<int> next_{0};
  int finished_ = 0;  // workers through the current generation
  uint64_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace hr
