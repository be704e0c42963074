/*
 * Exercises RecordingNotifications on a clock the tests move by hand: scheduling and cancelling by
 * number, the permission answer that arrives with a later frame, and the JSON file that carries
 * state from one object to the next. The fixture's `now` is what the device reads as the time, so
 * adding to it is enough to deliver a notification. A permission answer has to be prepared before
 * the request and can be read after test::RunFrames. The persistence tests build their own objects
 * on a file in a temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/services/RecordingNotifications.h"
#include "tests/support/Pump.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main-thread queue is static, so a task left behind by another test would otherwise run
    // in this one's frames.
    MainThread::Clear();
    // Reads the field at the time of the call, so a change to `now` takes effect without setting
    // the clock again.
    notes.SetClock([this] { return now; });
    notes.RegisterChannel({"daily", "Daily rewards", "rewards"});
  }
  void TearDown() override { MainThread::Clear(); }

  int64_t now = 1'000'000;
  RecordingNotifications notes;
};

TEST_F(NotificationsTest, ScheduleDeliverCancel) {
  int soon = notes.Schedule("daily", "Gift", "Come back", now + 60);
  int later = notes.Schedule("daily", "Gift", "Come back", now + 3600);
  ASSERT_GT(soon, 0);
  ASSERT_GT(later, 0);
  EXPECT_NE(soon, later);
  EXPECT_EQ(notes.Status(soon), NotificationStatus::Scheduled);
  // Now equals the fire time of `soon` exactly, 1'000'060, so a notification counts as delivered
  // at that moment and not one tick later.
  now += 60;
  EXPECT_EQ(notes.Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(notes.Status(later), NotificationStatus::Scheduled);
  notes.Cancel(later);
  EXPECT_EQ(notes.Status(later), NotificationStatus::Unknown);
  notes.CancelAll();
  // CancelAll also forgets a notification that was already delivered.
  EXPECT_EQ(notes.Status(soon), NotificationStatus::Unknown);
  EXPECT_EQ(notes.Status(12345), NotificationStatus::Unknown);
  // -1 is the refusal, which is why the checks above ask for numbers over 0.
  EXPECT_EQ(notes.Schedule("nochannel", "t", "x", now + 1), -1);
}

TEST_F(NotificationsTest, PermissionIsAnsweredOnALaterFrame) {
  notes.SetPermissionAnswer(NotificationPermission::Denied);
  notes.RequestPermission();
  EXPECT_EQ(notes.permission(), NotificationPermission::Pending);
  test::RunFrames(1);
  EXPECT_EQ(notes.permission(), NotificationPermission::Denied);
  EXPECT_EQ(notes.Schedule("daily", "t", "x", now + 1), -1);

  // The prepared answer differs from the first one, so a second question would show up as Granted.
  notes.SetPermissionAnswer(NotificationPermission::Granted);
  notes.RequestPermission();
  test::RunFrames(1);
  EXPECT_EQ(notes.permission(), NotificationPermission::Denied) << "the user is asked once";
}

TEST_F(NotificationsTest, EachAnswerHoldsAndOnlyAGrantOrNoAnswerYetLetsItSchedule) {
  using P = NotificationPermission;
  struct Case {
    P answer;
    bool schedules;
  };
  for (auto c : {Case{P::Granted, true}, Case{P::Denied, false}, Case{P::DeniedForGood, false},
                 Case{P::Blocked, false}, Case{P::Pending, true}}) {
    // A new device for each case, because an answer once given sticks.
    RecordingNotifications device;
    device.RegisterChannel({"daily", "Daily rewards", "rewards"});
    device.SetPermissionAnswer(c.answer);
    device.RequestPermission();
    EXPECT_EQ(device.permission(), P::Pending);
    test::RunFrames(3);
    EXPECT_EQ(device.permission(), c.answer) << static_cast<int>(c.answer);
    EXPECT_EQ(device.Schedule("daily", "t", "x", now + 1) > 0, c.schedules)
        << static_cast<int>(c.answer);
  }
}

// Two runs of the game on one data folder see one device.
TEST_F(NotificationsTest, GroupsChannelsNotificationsAndTheNextNumberOutliveTheRun) {
  test::TempDir dir;
  auto file = dir.path() / "notifications.json";
  NotificationChannel channel{"reminders", "Come back", "Main", "Reminders",   4, true,
                              true,        true,        true,   {0, 250, 100}, 1};
  {
    // Lives in its own scope, so it is gone before `second` opens the file.
    RecordingNotifications first(file);
    first.RegisterChannelGroup({"Main", "Main notifications", "All of them"});
    first.RegisterChannel(channel);
    first.Schedule("reminders", "Title", "One", now + 60);
    int two = first.Schedule("reminders", "Title", "Two", now + 120);
    first.Schedule("reminders", "Title", "Three", now + 180);
    first.Cancel(two);
  }
  RecordingNotifications second(file);
  second.SetClock([this] { return now; });
  ASSERT_EQ(second.groups().size(), 1u);
  EXPECT_EQ(second.groups().at("Main"),
            (NotificationChannelGroup{"Main", "Main notifications", "All of them"}));
  ASSERT_EQ(second.channels().size(), 1u);
  EXPECT_EQ(second.channels().at("reminders"), channel);
  // Numbers 1, 2 and 3 were given and 2 was cancelled, so 1 and 3 are left and the next is 4.
  ASSERT_EQ(second.notifications().size(), 2u);
  EXPECT_EQ(second.notifications().at(1).text, "One");
  EXPECT_EQ(second.notifications().at(3).fireTime, now + 180);
  EXPECT_EQ(second.Status(3), NotificationStatus::Scheduled);
  EXPECT_EQ(second.Schedule("reminders", "Title", "Four", now + 240), 4) << "numbers go on";
  second.CancelAll();
  // A third object reads the file again, which shows that CancelAll reached the disk and not just
  // memory.
  EXPECT_TRUE(RecordingNotifications(file).notifications().empty());
}

TEST_F(NotificationsTest, ADamagedFileIsLoggedAndTheDeviceStartsEmpty) {
  const std::string kept = R"({"nextNumber": 3, "groups": [], "channels": [], "notifications": [
      {"number": 1, "channel": "c", "title": "t", "text": "x", "fireTime": 5}]})";
  // Swaps the first match of `from`. It must occur in `kept`, since replace throws when find
  // returns npos.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = kept;
    return text.replace(text.find(from), from.size(), to);
  };
  // In order: a document cut off, a list at the top, no nextNumber, a number where a text belongs,
  // and a notification numbered 3 although nextNumber is 3 too.
  for (const std::string& text :
       {std::string(R"({"nextNumber": 3,)"), std::string("[]"), with(R"("nextNumber": 3, )", ""),
        with(R"("x")", "7"), with(R"("number": 1)", R"("number": 3)")}) {
    test::TempDir dir;
    auto file = dir.Write("notifications.json", text);
    LogCapture log;
    RecordingNotifications device(file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string())) << text;
    EXPECT_TRUE(device.notifications().empty()) << text;
    device.RegisterChannel({"c", "C", ""});
    // Getting 1 shows that nextNumber 3 was not taken over from the refused file.
    EXPECT_EQ(device.Schedule("c", "t", "x", now + 1), 1) << text;
  }
  test::TempDir dir;
  RecordingNotifications good(dir.Write("notifications.json", kept));
  EXPECT_EQ(good.notifications().size(), 1u) << "the undamaged document loads";
}

}  // namespace
}  // namespace hr
