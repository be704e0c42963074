#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/base/Answers.h"
#include "platform/services/LocalNotifications.h"

namespace hr {

// Keeps scheduled notifications, channels and the next number in a file (or in memory when it has
// none); one counts as delivered once the clock reaches its time. Scheduling is refused on an
// unregistered channel or without permission, where the device would show nothing. The user's
// answer to the permission request arrives a frame later; a Pending answer never comes.
class RecordingNotifications : public LocalNotifications {
 public:
  struct Notification {
    std::string channel;
    std::string title;
    std::string text;
    int64_t fireTime = 0;
  };
  using Clock = std::function<int64_t()>;  // seconds since the epoch

  // A damaged file is logged and the service starts empty.
  explicit RecordingNotifications(std::filesystem::path file = {});

  void RegisterChannelGroup(const NotificationChannelGroup& group) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(std::string_view channel, std::string_view title, std::string_view text,
               int64_t fireTime) override;
  NotificationStatus Status(int id) const override;
  void Cancel(int id) override;
  void CancelAll() override;
  int64_t Now() const override { return clock_(); }
  void RequestPermission() override;
  NotificationPermission permission() const override { return permission_; }

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void SetPermission(NotificationPermission p) { permission_ = p; }
  void SetPermissionAnswer(NotificationPermission p) { answer_ = p; }  // what the user would say

  const std::map<std::string, NotificationChannelGroup>& groups() const { return groups_; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
  const std::map<int, Notification>& notifications() const { return notifications_; }
  int permissionRequests() const { return permissionRequests_; }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  Clock clock_;
  std::map<std::string, NotificationChannelGroup> groups_;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Notification> notifications_;
  int nextId_ = 1;
  NotificationPermission permission_ = NotificationPermission::NotDetermined;
  NotificationPermission answer_ = NotificationPermission::Granted;
  bool asking_ = false;
  int permissionRequests_ = 0;
  Answers answers_;
};

}  // namespace hr
