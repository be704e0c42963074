/*
 * Sends events to the live analytics component and turns parameter values into text; without a
 * component, LogEvent drops the event.
 */
#include "core/AnalyticsLink.h"

#include <charconv>

#include "core/LiveInstance.h"

namespace hr {

void AnalyticsLink::LogEvent(std::string_view eventName, const Parameters& parameters) {
  if (auto* analytics = LiveInstance<AnalyticsLink>::Get())
    analytics->LogEventAssync(eventName, parameters);
}

std::string AnalyticsLink::ValueText(const Value& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* whole = std::get_if<long long>(&value)) return std::to_string(*whole);
  if (auto* decimal = std::get_if<double>(&value)) {
    char buffer[32];
    // Shortest text that reads back as the same double: 0.5 gives "0.5", while a float 0.1f,
    // widened, gives "0.10000000149011612".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *decimal);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
  }
  return {};
}

}  // namespace hr
