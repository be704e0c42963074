/*
 * Checks which reminders NotificationManager leaves scheduled after a start of the game. Start
 * builds one run on a test disk with a fixed clock, Series reads the recorded notifications back
 * in order of firing, and Days turns them into day counts while comparing the numbers kept in the
 * preferences. The disk is created outside Start, so preferences and files carry over when a test
 * makes several starts in turn. The last test runs the whole game instead and reads the
 * notification file it writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/TAGsManager.h"
#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/services/SystemLanguage.h"
#include "services/NotificationManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using P = NotificationPermission;
// The recorder's clock stands still at this value, so a fire time minus kNow is the exact delay
// asked for.
constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 24 * 60 * 60;
// Expected when no remote schedule is given. Its eleven entries are also why other tests wait for
// 11 reminders and expect the next start to go on at number 12.
const std::vector<int> kDefaultDays = {1, 2, 5, 10, 15, 20, 28, 35, 49, 63, 77};

using Texts = std::map<std::string, std::string>;

// Nine numbered invitations "n1".."n9", the long one "L" and the title.
Texts AllTexts() {
  Texts texts{{"reinvite_long_msg", "L"}, {"brel_name_hr", "Title"}};
  for (int i = 1; i <= 9; ++i) texts["reinvite_msg" + std::to_string(i)] = "n" + std::to_string(i);
  return texts;
}

struct Reminder {
  int number;
  int64_t after;  // seconds from the start
  std::string text;
};

// One start of the game on the disk, with the reminders' component on the controller once the
// remote schedule has arrived (nullopt: the built-in one).
class Start {
 public:
  // The remote document, the texts, the clock and the permission answer are set before the scene
  // loads, so no component can run ahead of them. The constructor only attaches the manager;
  // callers step the run afterwards to let it schedule.
  Start(test::Disk& disk, std::optional<std::string> schedule, P answer = P::Granted,
        const Texts& texts = AllTexts(), int daysShift = 0)
      : run(disk) {
    nlohmann::json remote = nlohmann::json::object();
    // With nullopt the key is left out altogether, which differs from sending an empty schedule.
    if (schedule) remote[std::string(TAGsManager::daysBetweenPushes)] = *schedule;
    disk.WriteRemote(remote.dump());
    disk.WriteContent("Resources/Localization/en.json", nlohmann::json(texts).dump());
    static_cast<LocalDeviceInfo&>(*run.services->device)
        .SetLanguage(LanguageForLocale("en_US.UTF-8"));
    notes().SetClock([] { return kNow; });
    notes().SetPermissionAnswer(answer);
    run.fx.LoadJson(R"({"objects": [
        {"name": "AppController", "components": [
          {"type": "AppController"}, {"type": "BrelPlayer"}, {"type": "TAGsManager"}]},
        {"name": "LanguageController", "components": [{"type": "LanguageController"}]}]})",
                    "PreMenu", 0);
    run.StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
    auto* manager = SceneObject::Find("AppController")->AddComponent<NotificationManager>();
    // Set right after the component is added and before another frame runs, so the first
    // scheduling already uses the shift.
    manager->daysShift = daysShift;
  }

  RecordingNotifications& notes() {
    return static_cast<RecordingNotifications&>(*run.services->notifications);
  }
  // The recorder is keyed by number, which follows the order of scheduling. Sorting by delay gives
  // the order of firing, so a schedule of "5,1" reads back as day 1, then day 5.
  std::vector<Reminder> Series() {
    std::vector<Reminder> series;
    for (const auto& [number, n] : notes().notifications()) {
      EXPECT_EQ(n.channel, "reminder_channel1");
      EXPECT_EQ(n.title, "Title");
      series.push_back({number, n.fireTime - kNow, n.text});
    }
    std::ranges::sort(series, {}, &Reminder::after);
    return series;
  }

  // Declared before run, so it is constructed first and destroyed last, and it can hold what is
  // logged while the game is set up.
  LogCapture log;
  test::CoreRun run;
};

// Must match the stored preference name letter for letter; Key(1) is
// "SheduledNotification1DayReminder".
std::string Key(int days) { return "SheduledNotification" + std::to_string(days) + "DayReminder"; }

// The days of the series, and each stored number is the reminder's.
std::vector<int> Days(Start& s, int64_t unit, test::Disk& disk) {
  // The unit is a day, or a minute on a test device. The remainder is checked because the division
  // would otherwise hide a delay that is some seconds off. The default of -1 makes a missing
  // preference fail the comparison.
  std::vector<int> days;
  for (const auto& r : s.Series()) {
    days.push_back(static_cast<int>(r.after / unit));
    EXPECT_EQ(r.after % unit, 0);
    EXPECT_EQ(disk.prefs.GetInt(Key(days.back()), -1), r.number) << days.back();
  }
  return days;
}

TEST(Reminders, TheSeriesFollowsTheScheduleTheTestDeviceAndTheShift) {
  struct Case {
    const char* name;
    std::optional<std::string> schedule;
    int testDevice;
    int shift;
    std::vector<int> days;
    std::vector<std::string> texts;  // "" any of the pool
    const char* logged = nullptr;
  };
  std::vector<std::string> numbered = {"n1", "n2", "n3", "n4", "n5", "n6",
                                       "n7", "n8", "n9", "",   ""};
  // Texts go by position in the schedule, not by reminders left. In "4,4,6" the second 4 takes
  // "n2" and replaces the first, and 6 takes "n3". In "1,0,-3,4" with shift -1 the days become 0,
  // -1, -4 and 3, so only the last remains, with "n4". An entry that is no number ends the list:
  // "2,x,5" keeps just day 2.
  const Case cases[] = {
      {"built-in", std::nullopt, 0, 0, kDefaultDays, numbered},
      {"test device", std::nullopt, 1, 0, kDefaultDays, numbered},
      {"test flag other than 1", std::nullopt, 2, 0, kDefaultDays, numbered},
      {"shifted", std::nullopt, 0, 2, {3, 4, 7, 12, 17, 22, 30, 37, 51, 65, 79}, numbered},
      {"a day twice", "4,4,6", 0, 0, {4, 6}, {"n2", "n3"}},
      {"a bad entry", "2,x,5", 0, 0, {2}, {"n1"}, "\"x\""},
      {"an empty entry", "2,,5", 0, 0, {2}, {"n1"}, "\"\""},
      {"not after now", "1,0,-3,4", 0, -1, {3}, {"n4"}, "day count -1 skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Disk disk;
    disk.prefs.SetInt("TD", c.testDevice);
    Start s(disk, c.schedule, P::Granted, AllTexts(), c.shift);
    // Scheduling comes about a second after permission is granted, so two seconds are enough.
    s.run.StepSeconds(2);
    int64_t unit = c.testDevice == 1 ? 60 : kDay;
    EXPECT_EQ(Days(s, unit, disk), c.days);
    auto series = s.Series();
    // Stops the case here on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(series.size(), c.texts.size());
    std::set<std::string> pool = {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "L"};
    for (size_t k = 0; k < series.size(); ++k) {
      if (c.texts[k].empty())
        EXPECT_TRUE(pool.count(series[k].text)) << series[k].text;
      else
        EXPECT_EQ(series[k].text, c.texts[k]) << k;
    }
    if (c.logged) EXPECT_TRUE(s.log.Contains(c.logged)) << c.logged;
    // The logged delay is in whole hours: a series starting at day 1 gives 24, the shifted one
    // starting at day 3 gives 72. Minutes would round down to 0, so the test device is left out.
    if (unit == kDay)
      EXPECT_TRUE(s.log.Contains("Shedule notification in " +
                                 std::to_string(static_cast<int>(c.days.front() * unit / 3600)) +
                                 " hours with text: "));
  }
}

TEST(Reminders, TextsComeFromTheLanguagePresentOnesMovingUp) {
  struct Case {
    const char* name;
    Texts texts;
    std::vector<std::set<std::string>> each;  // the texts a reminder may carry, in order
  };
  // In the second case message 4 equals its own key and message 5 is empty, so neither counts.
  // "n3" moves up to second place, and the third reminder draws from all the usable texts, the
  // long variant "L2" included.
  const Case cases[] = {
      {"only the long text", {{"reinvite_long_msg", "L"}}, {{"L"}, {"L"}, {"L"}}},
      {"numbered ones missing, empty or their own key",
       {{"reinvite_msg1", "n1"},
        {"reinvite_msg3", "n3"},
        {"reinvite_msg4", "reinvite_msg4"},
        {"reinvite_msg5", ""},
        {"reinvite_long_msg#2", "L2"}},
       {{"n1"}, {"n3"}, {"n1", "n3", "L2"}}},
      {"no invitation text at all", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Disk disk;
    Texts texts = c.texts;
    texts["brel_name_hr"] = "Title";
    Start s(disk, "1,2,3", P::Granted, texts);
    s.run.StepSeconds(2);
    auto series = s.Series();
    ASSERT_EQ(series.size(), c.each.size());
    for (size_t k = 0; k < series.size(); ++k)
      EXPECT_TRUE(c.each[k].count(series[k].text)) << k << ": " << series[k].text;
    // One log line for each of the three days in "1,2,3", and nothing is scheduled.
    if (c.each.empty()) EXPECT_EQ(s.log.Count("no invitation text"), 3);
  }
}

// Each start replaces the series of the one before when allowed, and leaves it otherwise.
TEST(Reminders, OnlyAGrantedPermissionReplacesTheEarlierSeries) {
  for (P answer : {P::Denied, P::DeniedForGood, P::Blocked, P::Pending}) {
    SCOPED_TRACE(static_cast<int>(answer));
    test::Disk disk;
    int earlier;
    {
      // The inner scope ends this run before the next one begins on the same disk; only the number
      // is kept for comparison.
      Start first(disk, "9");
      first.run.StepSeconds(2);
      ASSERT_EQ(first.Series().size(), 1u);
      earlier = first.Series()[0].number;
    }
    Start second(disk, "3,4", answer);
    second.run.StepSeconds(3);
    ASSERT_EQ(second.Series().size(), 1u);
    EXPECT_EQ(second.Series()[0].number, earlier);
    EXPECT_EQ(second.notes().permissionRequests(), 1);
    if (answer != P::Pending) continue;

    // The player answers the prompt: the old series goes at once, the new one a second later.
    second.notes().SetPermission(P::Granted);
    // Half a second lies between the two steps: the old series is cancelled and the new one is not
    // yet there. The further second below takes the total to 1.5, past the delay.
    second.run.StepSeconds(0.5f);
    EXPECT_TRUE(second.Series().empty());
    second.run.StepSeconds(1);
    EXPECT_EQ(Days(second, kDay, disk), (std::vector<int>{3, 4}));
    EXPECT_GT(second.Series()[0].number, earlier);
  }
}

TEST(Reminders, ASecondStartOnTheDataFolderSchedulesItsOwnSeries) {
  test::Disk disk;
  {
    Start first(disk, std::nullopt);
    first.run.StepSeconds(2);
    ASSERT_EQ(first.Series().size(), 11u);
  }
  {
    Start second(disk, "3,4");
    second.run.StepSeconds(2);
    EXPECT_EQ(Days(second, kDay, disk), (std::vector<int>{3, 4}));
    // The first start used numbers 1 to 11, so the earliest reminder of this one, day 3, has 12.
    EXPECT_EQ(second.Series()[0].number, 12) << "numbers go on from the earlier start";
  }
  // The device forgets its numbers; the earlier start's number for day 1 is this start's first
  // reminder, which it must not cancel.
  disk.dir.Write("services/notifications.json", "{\"nextNumber\": ");
  // Confirms the clash is really set up. The second start had no day 1, so the first start's
  // number 1 is still stored for it. After the unreadable file numbering begins again, and day 5,
  // listed first, takes number 1; cancelling day 1's stored number would then remove day 5.
  ASSERT_EQ(disk.prefs.GetInt(Key(1)), 1);
  Start third(disk, "5,1");
  third.run.StepSeconds(2);
  EXPECT_TRUE(third.log.Contains("starting empty"));
  EXPECT_EQ(Days(third, kDay, disk), (std::vector<int>{1, 5}));
}

// The whole game twice on one data folder: the second start's series replaces the first's in the
// device's file.
TEST(Reminders, EndToEndASecondStartReschedulesTheSeries) {
  // Lives outside the loop so that both games use the same folder.
  test::TempDir data;
  auto series = [&] {
    std::vector<int> numbers;
    auto text = ReadFileText(data.path() / "notifications.json");
    if (!text) return numbers;  // not written yet
    auto doc = nlohmann::json::parse(*text);
    for (const auto& n : doc["notifications"]) numbers.push_back(n["number"].get<int>());
    return numbers;
  };
  std::vector<int> first;
  for (int start = 0; start < 2; ++start) {
    test::GameHarness h({}, {"--data-dir", data.path().string()});
    ASSERT_TRUE(h.ok());
    auto done = [&] {
      auto numbers = series();
      // At the second start the file still holds eleven reminders from the first, so the count
      // alone would be met at once. Requiring a higher first number waits for the new series.
      return numbers.size() == 11 && (first.empty() || numbers.front() > first.back());
    };
    // The cap ends the wait if the series never comes, and the count check after it then reports
    // the failure.
    int frames = 0;
    while (!done() && frames < 900) h.Step(), ++frames;
    auto numbers = series();
    ASSERT_EQ(numbers.size(), 11u) << start;
    auto doc = nlohmann::json::parse(*ReadFileText(data.path() / "notifications.json"));
    EXPECT_EQ(doc["channels"][0]["id"], "reminder_channel1");
    EXPECT_EQ(doc["channels"][0]["group"], "Main");
    EXPECT_EQ(doc["groups"][0]["name"], "Main notifications");
    EXPECT_FALSE(doc["notifications"][0]["text"].get<std::string>().empty());
    if (start == 0) {
      first = numbers;
    } else {
      EXPECT_GT(numbers.front(), first.back());
    }
  }
}

}  // namespace
}  // namespace hr
