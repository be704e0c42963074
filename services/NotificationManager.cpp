/*
 * Builds the series of reminders that invite the player back. Start runs FirstFrame, which
 * collects the texts and the remote day counts, waits for the player's permission, clears the old
 * notifications and registers the channel. SheduleReturnNotifications then turns each usable day
 * count into a text and a fire time, and SendNotification schedules it and stores its number in
 * memory and in the preferences. The texts and the channel must be ready before scheduling starts.
 */
#include "services/NotificationManager.h"

#include <charconv>
#include <random>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kDay = 24 * 60 * kMinute;

LocalNotifications* Notifications() {
  return Engine::services ? Engine::services->notifications.get() : nullptr;
}

// The shortest form that reads back as the same double, independent of the locale; it fits well
// within 32 characters.
std::string Decimal(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void NotificationManager::Fields(FieldVisitor& f) { f("daysShift", daysShift); }

void NotificationManager::Awake() {
  auto* app = AppController::Instance.get();
  // Without a controller there is no second copy to yield to, so this one takes the work.
  owner_ = !app || &app->gameObject() == &gameObject();
}

void NotificationManager::Start() {
  if (owner_) StartSequence(FirstFrame());
}

std::string NotificationManager::GetMessage(std::string_view key) {
  std::string text = LanguageController::TextOf(key);
  // A lookup that returns the key itself counts as no text, or the player would read a raw key in
  // a notification.
  return text.empty() || text == key ? std::string() : text;
}

Sequence NotificationManager::FirstFrame() {
  // Missing numbers leave no gap: if reinvite_msg2 has no text, reinvite_msg3 moves up to index 1.
  for (int j = 1; j <= 9; ++j)
    if (auto text = GetMessage("reinvite_msg" + std::to_string(j)); !text.empty())
      privateMessages.push_back(std::move(text));
  // The global list holds the short texts as well as the long ones, so a random pick can repeat a
  // text already given by position.
  globalMessages.insert(globalMessages.end(), privateMessages.begin(), privateMessages.end());
  if (auto text = GetMessage("reinvite_long_msg"); !text.empty())
    globalMessages.push_back(std::move(text));
  for (int i = 1; i <= 9; ++i)
    if (auto text = GetMessage("reinvite_long_msg#" + std::to_string(i)); !text.empty())
      globalMessages.push_back(std::move(text));
  sheduleDays = HelpFunctions::SplitAtCommas(
      HelpFunctions::GetStringConfig(TAGsManager::daysBetweenPushes).value_or(""));

  auto* notes = Notifications();
  if (!notes) co_return;
  notes->RequestPermission();
  while (notes->permission() == NotificationPermission::Pending) co_await Wait::Frame();
  // Checked before CancelAll, so a refusal leaves earlier reminders untouched.
  if (notes->permission() != NotificationPermission::Granted) {
    BrelUtils::BrelDebugOut("Notifications: not allowed; the reminders stay as they were");
    co_return;
  }
  notes->CancelAll();
  co_await Wait::Seconds(1);
  // The group is registered ahead of the channel that names it, and the channel ahead of the
  // reminders that are sent to it.
  notes->RegisterChannelGroup({std::string(kGroupId), "Main notifications", ""});
  NotificationChannel channel;
  channel.id = ReminderChannelId;
  channel.name = "Come back!";
  channel.description = "Generic notifications";
  channel.group = kGroupId;
  notes->RegisterChannel(channel);
  SheduleReturnNotifications();
}

void NotificationManager::SheduleReturnNotifications() {
  auto* notes = Notifications();
  if (!notes) return;
  // With this preference at 1 the day counts run as minutes: an entry of 3 fires after 180 seconds
  // instead of 259200.
  bool minutes = Engine::prefs && Engine::prefs->GetInt("TD", 0) == 1;
  for (size_t k = 0; k < sheduleDays.size(); ++k) {
    // An unreadable entry ends the series, but reminders from the entries before it stay
    // scheduled.
    auto entry = HelpFunctions::ParseInteger(sheduleDays[k]);
    if (!entry) {
      BrelUtils::BrelDebugError("Notifications: \"" + std::string(TAGsManager::daysBetweenPushes) +
                                "\" entry " + std::to_string(k + 1) + " is not a whole number: \"" +
                                sheduleDays[k] + "\"; no more reminders");
      return;
    }
    // Widened before the addition so that a large entry plus the shift cannot overflow an int. An
    // entry of 2 with a shift of -2 gives 0 and is skipped.
    long long d = static_cast<long long>(*entry) + daysShift;
    // A reminder for now or the past would greet the player as the game starts.
    if (d <= 0) {
      BrelUtils::BrelDebugWarning("Notifications: day count " + std::to_string(d) + " skipped");
      continue;
    }
    // The text follows the entry's position, not its day count, and skipped entries use up their
    // place: with "0,3" and no shift, the reminder for day 3 takes the second private text.
    std::string text = GetReinviteText(static_cast<int>(k));
    if (text.empty()) {
      BrelUtils::BrelDebugWarning("Notifications: no invitation text for the reminder after " +
                                  std::to_string(d) + " days; not scheduled");
      continue;
    }
    // The key is made from the day count, so a count listed twice shares one key and the later
    // reminder replaces the earlier.
    std::string idKey = "SheduledNotification" + std::to_string(d) + "DayReminder";
    std::string title = LanguageController::TextOf("brel_name_" + GameSettings::currentGamePrefix);
    SendNotification(idKey, title, text, notes->Now() + d * (minutes ? kMinute : kDay),
                     ReminderChannelId);
  }
}

std::string NotificationManager::GetReinviteText(int index) {
  if (index >= 0 && static_cast<size_t>(index) < privateMessages.size())
    return privateMessages[index];
  // Must come before the distribution, since size() - 1 on an empty list would wrap to a huge
  // index.
  if (globalMessages.empty()) return {};
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, globalMessages.size() - 1);
  return globalMessages[pick(random)];
}

void NotificationManager::SendNotification(const std::string& idKey, const std::string& title,
                                           const std::string& text, int64_t fireTime,
                                           std::string_view channelId, std::string_view smallIcon,
                                           std::string_view largeIcon) {
  (void)smallIcon, (void)largeIcon;  // the device's own icons
  auto* notes = Notifications();
  if (!notes) return;
  // The old number is cancelled just when this run stored it, the preferences still agree and it
  // is still waiting to fire.
  if (Engine::prefs && Engine::prefs->HasKey(idKey)) {
    int stored = Engine::prefs->GetInt(idKey);
    auto mine = stored_.find(idKey);
    if (mine != stored_.end() && mine->second == stored &&
        notes->Status(stored) == NotificationStatus::Scheduled)
      notes->Cancel(stored);
  }
  int number = notes->Schedule(channelId, title, text, fireTime);
  stored_[idKey] = number;
  if (Engine::prefs) {
    Engine::prefs->SetInt(idKey, number);
    Engine::prefs->Save();
  }
  BrelUtils::BrelDebugNote("Shedule notification in " +
                           Decimal(static_cast<double>(fireTime - notes->Now()) / 3600.0) +
                           " hours with text: " + text);
}

REGISTER_COMPONENT(NotificationManager);

}  // namespace hr
