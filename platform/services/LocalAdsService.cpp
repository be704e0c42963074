/*
 * Writes each service call into calls_ and posts the callbacks through answers_ instead of running
 * them directly. Load and show requests all end in Fail.
 */
#include "platform/services/LocalAdsService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"

namespace hr {

void LocalAdsService::Initialize(InitDone done) {
  calls_.push_back({"Initialize", {}, {}});
  answers_.Post([this, done = std::move(done)] {
    initialized_ = true;
    std::vector<AdapterStatus> adapters{{"local", false, kNoAds}};
    if (done) done(adapters);
  });
}

void LocalAdsService::SetApplicationVolume(float volume) {
  // clamp would let NaN through, so anything not finite becomes 1; 1.5 also becomes 1, and -0.2
  // becomes 0.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  calls_.push_back({"SetApplicationVolume", std::to_string(volume_), {}});
}

void LocalAdsService::Fail(std::string op, std::string_view detail, Done done) {
  // Logged first, since the next line moves op away.
  Log::Debug("Ads: " + op + " failed: " + kNoAds);
  calls_.push_back({std::move(op), std::string(detail), kNoAds});
  answers_.Post([done = std::move(done)] {
    if (done) done(AdResult{false, kNoAds, false});
  });
}

}  // namespace hr
