#pragma once
#include <functional>

namespace hr {

// The store's in-app review flow. Whether the dialog showed is all the game learns; the store
// decides, and often shows nothing.
class StoreReview {
 public:
  virtual ~StoreReview() = default;
  // Answers later on the game thread, never inside the call (bind it with AnswerTo(this, ...)).
  virtual void RequestReview(std::function<void(bool shown)> done) = 0;
};

}  // namespace hr
