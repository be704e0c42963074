/*
 * Keeps callbacks in a mutex-guarded queue, in order of arrival, until RunPending takes them all
 * at once and runs them.
 */
#include "platform/base/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace {
std::mutex gMutex;
std::deque<std::function<void()>> gQueue;
}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(work));
}

int MainThread::RunPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    // Swapping lets the work run unlocked, so it may post more, which waits for the next call.
    batch.swap(gQueue);
  }
  for (auto& work : batch) {
    // One throw is logged and the rest still run.
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("MainThread: posted work threw: ") + e.what());
    } catch (...) {
      Log::Error("MainThread: posted work threw something other than a std::exception");
    }
  }
  return static_cast<int>(batch.size());
}

void MainThread::Clear() {
  std::lock_guard lock(gMutex);
  gQueue.clear();
}

}  // namespace hr
