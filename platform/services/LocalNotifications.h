#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class NotificationStatus { Unknown, Scheduled, Delivered };
// NotDetermined: never asked. Pending: the request is on screen. DeniedForGood: the user asked
// not to be asked again. Blocked: notifications are switched off for the app in the settings.
enum class NotificationPermission {
  NotDetermined,
  Pending,
  Granted,
  Denied,
  DeniedForGood,
  Blocked
};

struct NotificationChannelGroup {
  std::string id;
  std::string name;
  std::string description;
  bool operator==(const NotificationChannelGroup&) const = default;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string group;
  std::string description;
  int importance = 3;  // the device's default
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<int64_t> vibrationPattern;  // milliseconds, off and on in turn
  int lockScreenVisibility = 0;           // 0 private, 1 public, -1 secret
  bool operator==(const NotificationChannel&) const = default;
};

// Notifications the device shows at a set time, scheduled by the game itself.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;  // again: updates
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;  // again: updates it
  // fireTime: seconds since the epoch. Returns the notification's number, or -1 when refused.
  virtual int Schedule(std::string_view channel, std::string_view title, std::string_view text,
                       int64_t fireTime) = 0;
  virtual NotificationStatus Status(int id) const = 0;  // Unknown once cancelled
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual int64_t Now() const = 0;  // the device's clock, seconds since the epoch

  // Asks the user once; poll permission() for the answer.
  virtual void RequestPermission() = 0;
  virtual NotificationPermission permission() const = 0;
};

}  // namespace hr
