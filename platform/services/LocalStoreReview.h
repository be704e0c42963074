#pragma once
#include <functional>

#include "platform/base/Answers.h"
#include "platform/services/StoreReview.h"

namespace hr {

// There is no store here: requests are counted and answered "not shown" unless a test or the
// developer config says the dialog would show.
class LocalStoreReview : public StoreReview {
 public:
  void RequestReview(std::function<void(bool shown)> done) override;

  void SetShows(bool shows) { shows_ = shows; }
  int requestCount() const { return requests_; }

 private:
  bool shows_ = false;
  int requests_ = 0;
  Answers answers_;
};

}  // namespace hr
