/*
 * Follows analytics events from the call that logs them to the crash reporter's breadcrumbs and
 * custom keys, and on to the report file on disk. Until the reporter is ready, events wait in a
 * bounded queue inside AnalyticsManager; afterwards they go out in the order they were logged. The
 * tests start a services run on a temporary disk, log through the manager's global instance, and
 * step frames until the reporter's state can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/TAGsManager.h"
#include "platform/base/FileText.h"
#include "services/AnalyticsManager.h"
#include "tests/gameservices/ServicesFixture.h"

namespace hr {
namespace {

using test::ServicesRun;

// Serves as the condition for StepUntil and reads the controller's global instance, so a run must
// have been started first.
bool Ready() { return AppController::Instance->TAGsManager()->firebaseIsInitialized; }

TEST(AnalyticsEvents, TheBreadcrumbListsEachParameterInOrder) {
  struct Case {
    AnalyticsLink::Parameters parameters;
    const char* text;
  };
  // No parameters leave just the heading line, and an empty value still gets its line, with
  // nothing after the comma and space.
  const Case cases[] = {
      {{}, "Log Event E with parameters:\n"},
      {{{"LevelName", "Attic #s1"}, {"LevelIndex", 2}, {"PassCount", 0}},
       "Log Event E with parameters:\n{LevelName, Attic #s1}\n{LevelIndex, 2}\n{PassCount, 0}\n"},
      {{{"ParameterScore", 1250.5}, {"TimeSpend", 61.25f}, {"Empty", AnalyticsLink::Value{}}},
       "Log Event E with parameters:\n{ParameterScore, 1250.5}\n{TimeSpend, 61.25}\n{Empty, }\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnalyticsManager::BreadcrumbText("E", c.parameters), c.text);
}

// Every event sets the seven keys of its moment; one raised before the crash reporter is ready
// waits with the keys of its own moment and goes out first once the reporter is.
TEST(AnalyticsEvents, EarlyEventsWaitForTheReporterAndKeepTheirMoment) {
  test::Disk disk;
  ServicesRun s(disk);
  s.Start();
  auto* app = AppController::Instance.get();
  app->levelToLoad = 2;
  // The start scene has queued events already, so the new one is counted relative to them.
  size_t waiting = AnalyticsManager::Instance->waitingEvents();  // the start scene's own
  AnalyticsManager::Instance->LogEvent("Early", {{"N", 1}});
  EXPECT_FALSE(Ready());
  EXPECT_EQ(AnalyticsManager::Instance->waitingEvents(), waiting + 1);
  // A waiting event must not touch the keys yet; they are written when it is sent.
  EXPECT_TRUE(s.run.crash().customKeys().empty());
  ASSERT_TRUE(s.StepUntil(Ready));
  app->levelToLoad = 1;  // the last scene asked for, though no load runs
  AnalyticsManager::Instance->LogEvent("Late");
  s.Step();
  EXPECT_EQ(AnalyticsManager::Instance->waitingEvents(), 0u);
  // Breadcrumbs hold other lines too, so events are picked by their prefix. The last two must be
  // Early and then Late, whatever the start scene logged before them.
  std::vector<std::string> events;
  for (const auto& b : s.run.crash().breadcrumbs())
    if (b.rfind("Log Event ", 0) == 0) events.push_back(b);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "Log Event Early with parameters:\n{N, 1}\n");
  EXPECT_EQ(events.back(), "Log Event Late with parameters:\n");
  const auto& keys = s.run.crash().customKeys();
  // The whole map is compared, so an extra key fails as well as a missing one. The values are
  // those of Late, the last event sent: levelToLoad was 1 by then, and index 1 is reported by its
  // scene name, MainMenu.
  const std::map<std::string, std::string> expected = {{"currentSceneName", "PreMenu"},
                                                       {"currentRouteName", ""},
                                                       {"levelToLoad", "MainMenu"},
                                                       {"loadSceneInProgress", "False"},
                                                       {"adsInProcess", "False"},
                                                       {"requestIntInProcess", "False"},
                                                       {"requestRewVideoInProcess", "False"}};
  EXPECT_EQ(keys, expected);
}

TEST(AnalyticsEvents, WithoutAReporterEventsLeaveNoTraceAndWaitingOnesAreBounded) {
  test::Disk disk;
  ServicesRun s(disk);
  // This has to come before Start, so that the reporter never becomes ready during the run.
  s.run.crash().SetDependenciesAvailable(false);
  s.Start();
  s.Step(10);
  // 150 events overfill the queue, so its size must stop exactly at the limit instead of growing
  // for as long as the reporter is absent.
  for (int i = 0; i < 150; ++i) AnalyticsManager::Instance->LogEvent("E", {{"i", i}});
  s.Step(10);
  EXPECT_EQ(AnalyticsManager::Instance->waitingEvents(), AnalyticsManager::kMaxWaitingEvents);
  EXPECT_TRUE(s.run.crash().customKeys().empty());
  for (const auto& b : s.run.crash().breadcrumbs())
    EXPECT_EQ(b.rfind("Log Event", 0), std::string::npos);
}

// What the core records on a scene load reaches the report file in the data folder.
TEST(AnalyticsEvents, ASceneLoadLeavesItsStartInTheReportFile) {
  test::Disk disk;
  // This stored count is what comes back as PassCount 2 in the expected breadcrumb.
  disk.prefs.SetInt("FindGameA", 2);
  ServicesRun s(disk);
  s.Start();
  auto* app = AppController::Instance.get();
  ASSERT_TRUE(s.StepUntil(Ready));
  app->MoveToLevel(2, false, "", true);
  ASSERT_TRUE(s.StepUntil([app] { return !app->loadSceneInProgress; }));
  // The report is written by a thread of its own: wait for the frame's changes to reach the file.
  const std::string start =
      "Log Event EventLevelStartAfterRouteEnded with parameters:\n"
      "{LevelName, A}\n{LevelIndex, 2}\n{PassCount, 2}\n";
  nlohmann::json report;
  // A file caught half written is no failure: with exceptions switched off, parsing yields a value
  // that is not an object, and the next frame tries again. The breadcrumb and the scene key must
  // both be present in the same reading.
  auto written = [&] {
    auto text = ReadFileText(disk.services() / "crash_report.json");
    report = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!report.is_object() || !report["breadcrumbs"].is_array()) return false;
    std::vector<std::string> crumbs = report["breadcrumbs"];
    return std::find(crumbs.begin(), crumbs.end(), start) != crumbs.end() &&
           report["customKeys"]["currentSceneName"] == "A";
  };
  EXPECT_TRUE(s.StepUntil(written, 3000));
}

}  // namespace
}  // namespace hr
