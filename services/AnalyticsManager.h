#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AnalyticsLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The one entry for analytics events: each sets the crash reporter's custom keys that describe
// its moment and leaves one breadcrumb with its name and parameters. Events raised before the
// crash reporter is ready wait, with the keys of their moment, and go out in order once it is.
class AnalyticsManager : public Component, public AnalyticsLink {
 public:
  static inline Handle<AnalyticsManager> Instance;
  // Waiting events beyond this push the oldest out, so a reporter that never starts costs little.
  static constexpr size_t kMaxWaitingEvents = 100;

  void Awake() override;
  void Update() override;

  void LogEvent(std::string_view eventName, const Parameters& parameters = {}) {
    LogEventAssync(eventName, parameters);
  }
  void LogEventAssync(std::string_view eventName, const Parameters& parameters) override;

  // "Log Event <name> with parameters:" and one "{name, value}" line per parameter.
  static std::string BreadcrumbText(std::string_view eventName, const Parameters& parameters);
  size_t waitingEvents() const { return waiting_.size(); }

 private:
  using Keys = std::vector<std::pair<std::string, std::string>>;
  struct Event {
    std::string name;
    Parameters parameters;
    Keys keys;
  };
  static bool ReporterReady();
  static Keys MomentKeys();
  static void Deliver(const Event& event);
  void DeliverWaiting();

  std::deque<Event> waiting_;
};

}  // namespace hr
