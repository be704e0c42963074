#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ConsentService.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalRemoteConfig.h"

namespace hr {

// How the local services behave in a manual play session, from a JSON object such as
//   {"reachability": "none" | "carrier" | "localArea",
//    "remoteConfig": {"mode": "normal" | "late" | "never" | "error" | "cache", "seconds": 3,
//                     "source": "file or https address (the command line's --remote-config wins)"},
//    "consent": "obtained" | "required" | "notRequired",
//    "review": true,
//    "notifications": "granted" | "denied" | "deniedForGood" | "blocked" | "pending" (never
//                     answered) | "notDetermined" (dismissed),
//    "crashDependencies": true, "developmentBuild": true, "dpi": 320,
//    "installedApps": ["package ids the device reports installed", ...]}
// Every field is optional. A bad document or field is logged and left at its default.
struct DeveloperConfig {
  std::optional<Reachability> reachability;
  std::optional<LocalRemoteConfig::Mode> remoteConfigMode;
  float remoteConfigSeconds = 0;
  std::string remoteConfigSource;
  std::optional<ConsentStatus> consent;
  std::optional<bool> reviewShows;
  std::optional<NotificationPermission> notificationAnswer;
  std::optional<bool> crashDependencies;
  std::optional<bool> developmentBuild;
  std::optional<float> dpi;
  std::vector<std::string> installedApps;

  // Empty text is no config. `source` names the document in log lines.
  static DeveloperConfig Parse(std::string_view text, const std::string& source);
};

}  // namespace hr
