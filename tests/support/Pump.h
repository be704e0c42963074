#pragma once
#include <chrono>
#include <thread>

#include "platform/base/MainThread.h"

namespace hr::test {

// Game frames as far as answers are concerned: each drains the main-thread queue once.
inline void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) MainThread::RunPending();
}

// For answers that cross a real socket: drains the queue until `done` holds or the limit passes.
template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MainThread::RunPending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace hr::test
