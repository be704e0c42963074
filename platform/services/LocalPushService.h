#pragma once
#include <string>
#include <string_view>

#include "platform/services/PushService.h"

namespace hr {

// Records the start; no pushes ever arrive on this platform. An empty id is refused, and a second
// start is ignored, as the real client keeps its first registration.
class LocalPushService : public PushService {
 public:
  void Start(std::string_view appId) override;
  bool started() const override { return started_; }
  std::string appId() const override { return appId_; }
  int startCalls() const { return startCalls_; }

 private:
  bool started_ = false;
  std::string appId_;
  int startCalls_ = 0;
};

}  // namespace hr
