#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class FieldVisitor;

// Return reminders: at every start the scheduled notifications make way for a fresh series, one
// per day count of the remote schedule, once the player allows notifications.
class NotificationManager : public Component {
 public:
  static constexpr std::string_view ReminderChannelId = "reminder_channel1";
  static constexpr std::string_view kGroupId = "Main";

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  Sequence FirstFrame();
  void SheduleReturnNotifications();
  // "" when there is no text to give: no invitation text in this language at all.
  std::string GetReinviteText(int index);
  void SendNotification(const std::string& idKey, const std::string& title, const std::string& text,
                        int64_t fireTime, std::string_view channelId,
                        std::string_view smallIcon = {}, std::string_view largeIcon = {});
  // The text of a key with one, else "".
  static std::string GetMessage(std::string_view key);

  std::vector<std::string> sheduleDays;
  std::vector<std::string> privateMessages;
  std::vector<std::string> globalMessages;
  int daysShift = 0;

 private:
  bool owner_ = false;  // false for a copy that came with a second controller object
  // The numbers this start stored, by id key: a number kept from an earlier start may since have
  // gone to another reminder, which it must not cancel.
  std::map<std::string, int> stored_;
};

}  // namespace hr
