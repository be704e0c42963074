/*
 * Holds groups, channels and notifications in maps and rewrites the whole JSON document when they
 * change; the constructor reads it back, all or nothing. No timer fires: Status compares the clock
 * with the stored time whenever it is asked. A permission request moves NotDetermined to Pending
 * and a posted answer settles it. Permission is not written to the file, so a new instance starts
 * undetermined.
 */
#include "platform/services/RecordingNotifications.h"

#include <chrono>
#include <limits>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

using nlohmann::json;

// NotDetermined and Pending are not refusals, so Schedule goes ahead before the user has answered.
bool Refuses(NotificationPermission p) {
  return p == NotificationPermission::Denied || p == NotificationPermission::DeniedForGood ||
         p == NotificationPermission::Blocked;
}

// These keys must match the ones ChannelFrom reads. A key renamed on one side only makes the next
// load reject the whole file.
json ToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"group", c.group},
          {"description", c.description},
          {"importance", c.importance},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"vibrationPattern", c.vibrationPattern},
          {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Reads throw json's own errors on a wrong type; the loader turns them into one log line.
NotificationChannel ChannelFrom(const json& j) {
  NotificationChannel c;
  // at() also throws on a missing key, so no field is optional: a new one added here makes files
  // saved without it unreadable.
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.group = j.at("group").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = j.at("importance").get<int>();
  c.canBypassDnd = j.at("canBypassDnd").get<bool>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  c.vibrationPattern = j.at("vibrationPattern").get<std::vector<int64_t>>();
  c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
  return c;
}

}  // namespace

RecordingNotifications::RecordingNotifications(std::filesystem::path file)
    : file_(std::move(file)), clock_([] {
        using namespace std::chrono;
        // Wall-clock time, not time since start, so fire times kept in the file mean the same in a
        // later run.
        return static_cast<int64_t>(
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
      }) {
  Load();
}

void RecordingNotifications::Load() {
  if (file_.empty()) return;
  std::string error;
  auto text = ReadFileText(file_, kMaxConfigBytes, &error);
  if (!text) return;  // nothing kept yet
  auto doc = ParseJson(*text, &error);
  try {
    if (!doc) throw std::runtime_error(error);
    // Everything is read into locals and moved to the members only after the last check, so an
    // error halfway leaves the service empty, not half loaded.
    std::map<std::string, NotificationChannelGroup> groups;
    std::map<std::string, NotificationChannel> channels;
    std::map<int, Notification> notifications;
    for (const auto& g : doc->at("groups"))
      groups[g.at("id").get<std::string>()] = {g.at("id").get<std::string>(),
                                               g.at("name").get<std::string>(),
                                               g.at("description").get<std::string>()};
    for (const auto& c : doc->at("channels")) {
      auto channel = ChannelFrom(c);
      channels[channel.id] = std::move(channel);
    }
    int next = doc->at("nextNumber").get<int>();
    for (const auto& n : doc->at("notifications")) {
      int number = n.at("number").get<int>();
      // A number at or above nextNumber would be handed out again by Schedule and overwrite this
      // entry. With nextNumber 4, numbers 1 to 3 pass and a 4 rejects the whole file.
      if (number < 1 || number >= next) throw std::runtime_error("number out of order");
      notifications[number] = {n.at("channel").get<std::string>(), n.at("title").get<std::string>(),
                               n.at("text").get<std::string>(), n.at("fireTime").get<int64_t>()};
    }
    groups_ = std::move(groups);
    channels_ = std::move(channels);
    notifications_ = std::move(notifications);
    nextId_ = next;
  } catch (const std::exception& e) {
    Log::Warning("Notifications: " + file_.string() + ": " + e.what() + "; starting empty");
  }
}

void RecordingNotifications::Save() const {
  if (file_.empty()) return;
  // Explicit arrays make an empty map save as [] and not as null.
  json groups = json::array(), channels = json::array(), notifications = json::array();
  for (const auto& [id, g] : groups_)
    groups.push_back({{"id", g.id}, {"name", g.name}, {"description", g.description}});
  for (const auto& [id, c] : channels_) channels.push_back(ToJson(c));
  for (const auto& [number, n] : notifications_)
    notifications.push_back({{"number", number},
                             {"channel", n.channel},
                             {"title", n.title},
                             {"text", n.text},
                             {"fireTime", n.fireTime}});
  // The next number is saved as well, so cancelled numbers are not reused after a restart:
  // schedule 1 and 2, cancel 2, and the next run still continues with 3.
  json doc = {{"nextNumber", nextId_},
              {"groups", groups},
              {"channels", channels},
              {"notifications", notifications}};
  auto error = WriteFileAtomically(file_, JsonText(doc, 2));
  if (!error.empty())
    Log::Warning("Notifications: cannot keep them in " + file_.string() + ": " + error);
}

void RecordingNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
  if (group.id.empty()) {
    Log::Warning("Notifications: a channel group needs an id");
    return;
  }
  groups_[group.id] = group;
  Save();
}

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Warning("Notifications: a channel needs an id");
    return;
  }
  // A known id is replaced. Notifications hold only the channel's id, so those already scheduled
  // stay as they are.
  channels_[channel.id] = channel;
  Save();
}

int RecordingNotifications::Schedule(std::string_view channel, std::string_view title,
                                     std::string_view text, int64_t fireTime) {
  // All refusals come before a number is taken, so they use none up and write nothing. The -1
  // cannot clash with a real number, as those start at 1.
  if (!channels_.count(std::string(channel))) {
    Log::Warning("Notifications: refused: no channel '" + std::string(channel) + "'");
    return -1;
  }
  if (Refuses(permission_)) {
    Log::Warning("Notifications: refused: no permission");
    return -1;
  }
  // Stopping here keeps the increment below from overflowing; the largest int itself is never
  // handed out.
  if (nextId_ == std::numeric_limits<int>::max()) {
    Log::Warning("Notifications: refused: out of numbers");
    return -1;
  }
  int id = nextId_++;
  notifications_[id] = {std::string(channel), std::string(title), std::string(text), fireTime};
  Save();
  return id;
}

NotificationStatus RecordingNotifications::Status(int id) const {
  auto it = notifications_.find(id);
  if (it == notifications_.end()) return NotificationStatus::Unknown;
  // The exact second counts as delivered: with a fire time of 100, clock 99 gives Scheduled and
  // 100 gives Delivered. Nothing is stored, so setting the clock back makes it Scheduled again.
  return clock_() >= it->second.fireTime ? NotificationStatus::Delivered
                                         : NotificationStatus::Scheduled;
}

void RecordingNotifications::Cancel(int id) {
  // An unknown number changes nothing, so the file is not rewritten.
  if (notifications_.erase(id)) Save();
}

void RecordingNotifications::CancelAll() {
  // nextId_ is left alone, so numbers given out earlier do not come to mean new notifications.
  notifications_.clear();
  Save();
}

void RecordingNotifications::RequestPermission() {
  ++permissionRequests_;
  // Repeated requests are counted but ask nothing. asking_ covers the case where SetPermission
  // puts NotDetermined back while an answer is still on its way, which would otherwise post a
  // second one.
  if (permission_ != NotificationPermission::NotDetermined || asking_) return;
  asking_ = true;
  permission_ = NotificationPermission::Pending;
  answers_.Post([this] {
    asking_ = false;
    // A permission set in the meantime wins over the answer. answer_ is read here, so
    // SetPermissionAnswer still takes effect after the request was made.
    if (permission_ == NotificationPermission::Pending) permission_ = answer_;
  });
}

}  // namespace hr
