#include <gtest/gtest.h>

#include "platform/base/MainThread.h"
#include "platform/services/RecordingNotifications.h"
#include "tests/support/Pump.h"

namespace hr {
namespace {

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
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
  now += 60;
  EXPECT_EQ(notes.Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(notes.Status(later), NotificationStatus::Scheduled);
  notes.Cancel(later);
  EXPECT_EQ(notes.Status(later), NotificationStatus::Unknown);
  notes.CancelAll();
  EXPECT_EQ(notes.Status(soon), NotificationStatus::Unknown);
  EXPECT_EQ(notes.Status(12345), NotificationStatus::Unknown);
  EXPECT_EQ(notes.Schedule("nochannel", "t", "x", now + 1), -1);
}

TEST_F(NotificationsTest, PermissionIsAnsweredOnALaterFrame) {
  notes.SetPermissionAnswer(NotificationPermission::Denied);
  notes.RequestPermission();
  EXPECT_EQ(notes.permission(), NotificationPermission::NotDetermined);
  test::RunFrames(1);
  EXPECT_EQ(notes.permission(), NotificationPermission::Denied);
  EXPECT_EQ(notes.Schedule("daily", "t", "x", now + 1), -1);

  notes.SetPermissionAnswer(NotificationPermission::Granted);
  notes.RequestPermission();
  test::RunFrames(1);
  EXPECT_EQ(notes.permission(), NotificationPermission::Denied) << "the user is asked once";
}

}  // namespace
}  // namespace hr
