/*
 * The answer is fixed when the review is requested, so a later SetShows does not alter it.
 */
#include "platform/services/LocalStoreReview.h"

#include <utility>

namespace hr {

void LocalStoreReview::RequestReview(std::function<void(bool shown)> done) {
  ++requests_;
  bool shown = shows_;
  answers_.Post([done = std::move(done), shown] {
    if (done) done(shown);
  });
}

}  // namespace hr
