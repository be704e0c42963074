#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/base/MainThread.h"

namespace hr {

// Posts an owner's answers to the game thread and drops those still queued once the owner is
// gone, so an answer never reaches a destroyed owner. A member of each service or client that
// answers later; Post may be called from any thread that stops before the owner is destroyed.
class Answers {
 public:
  Answers() = default;
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  void Post(std::function<void()> answer) {
    std::weak_ptr<int> alive = alive_;
    MainThread::Post([alive, answer = std::move(answer)] {
      if (alive.lock()) answer();
    });
  }

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hr
