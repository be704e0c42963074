#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

enum class NotificationStatus { Unknown, Scheduled, Delivered };
enum class NotificationPermission { NotDetermined, Granted, Denied };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string group;
};

// Notifications the device shows at a set time, scheduled by the game itself.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;  // again: updates it
  // fireTime: seconds since the epoch. Returns the notification's number, or -1 when refused.
  virtual int Schedule(std::string_view channel, std::string_view title, std::string_view text,
                       int64_t fireTime) = 0;
  virtual NotificationStatus Status(int id) const = 0;  // Unknown once cancelled
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;

  // Asks the user once; poll permission() for the answer.
  virtual void RequestPermission() = 0;
  virtual NotificationPermission permission() const = 0;
};

}  // namespace hr
