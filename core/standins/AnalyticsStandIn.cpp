/*
 * Writes an event to the log as one text: a heading line, then a {key, value} line per parameter
 * in key order.
 */
#include "core/standins/AnalyticsStandIn.h"

#include "core/BrelUtils.h"

namespace hr {

void AnalyticsStandIn::LogEvent(std::string_view eventName, const Parameters& parameters) {
  std::string line = "Log Event " + std::string(eventName) + " with parameters:\n";
  for (const auto& [key, value] : parameters) line += "{" + key + ", " + value + "}\n";
  BrelUtils::BrelDebugWarning(line);
}

}  // namespace hr
