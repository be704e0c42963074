/*
 * The call count rises before the checks, so refused and repeated starts are counted too, while
 * the id and the started flag change once at most.
 */
#include "platform/services/LocalPushService.h"

#include "platform/base/Log.h"

namespace hr {

void LocalPushService::Start(std::string_view appId) {
  ++startCalls_;
  if (appId.empty()) {
    Log::Warning("PushService: start refused: empty application id");
    return;
  }
  if (started_) {
    if (appId != appId_) Log::Warning("PushService: already started as " + appId_);
    return;
  }
  started_ = true;
  appId_ = appId;
  Log::Info("PushService: started as " + appId_);
}

}  // namespace hr
