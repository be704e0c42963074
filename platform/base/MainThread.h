#pragma once
#include <functional>

namespace hr {

// Work that other threads hand to the game thread. The frame loop drains the queue once per frame,
// right after input, so a worker's answer is seen on the next frame at the earliest.
class MainThread {
 public:
  static void Post(std::function<void()> work);  // any thread
  static int RunPending();                       // game thread; returns how many ran
  static void Clear();                           // drop pending work (tests, shutdown)
};

}  // namespace hr
