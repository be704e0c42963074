#pragma once
#include <map>
#include <string>
#include <string_view>

namespace hr {

// Analytics until the analytics component exists: the event goes to the log as that component
// writes it, and nowhere else.
class AnalyticsStandIn {
 public:
  using Parameters = std::map<std::string, std::string>;
  static void LogEvent(std::string_view eventName, const Parameters& parameters = {});
};

}  // namespace hr
