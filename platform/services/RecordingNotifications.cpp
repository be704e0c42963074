#include "platform/services/RecordingNotifications.h"

#include <chrono>
#include <utility>

#include "platform/base/Log.h"

namespace hr {

RecordingNotifications::RecordingNotifications()
    : clock_([] {
        using namespace std::chrono;
        return static_cast<int64_t>(
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
      }) {}

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Warning("Notifications: a channel needs an id");
    return;
  }
  channels_[channel.id] = channel;
}

int RecordingNotifications::Schedule(std::string_view channel, std::string_view title,
                                     std::string_view text, int64_t fireTime) {
  if (!channels_.count(std::string(channel))) {
    Log::Warning("Notifications: refused: no channel '" + std::string(channel) + "'");
    return -1;
  }
  if (permission_ == NotificationPermission::Denied) {
    Log::Warning("Notifications: refused: permission denied");
    return -1;
  }
  int id = nextId_++;
  notifications_[id] = {std::string(channel), std::string(title), std::string(text), fireTime};
  return id;
}

NotificationStatus RecordingNotifications::Status(int id) const {
  auto it = notifications_.find(id);
  if (it == notifications_.end()) return NotificationStatus::Unknown;
  return clock_() >= it->second.fireTime ? NotificationStatus::Delivered
                                         : NotificationStatus::Scheduled;
}

void RecordingNotifications::Cancel(int id) { notifications_.erase(id); }

void RecordingNotifications::CancelAll() { notifications_.clear(); }

void RecordingNotifications::RequestPermission() {
  ++permissionRequests_;
  if (permission_ != NotificationPermission::NotDetermined || asking_) return;
  asking_ = true;
  answers_.Post([this] {
    asking_ = false;
    if (permission_ == NotificationPermission::NotDetermined) permission_ = answer_;
  });
}

}  // namespace hr
