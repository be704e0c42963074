/*
 * Checks what the crash reporter keeps in memory and when it reaches the file. Ordinary changes
 * are written in the background after EndFrame, an error is written before Notify returns, and the
 * destructor writes what is left. The tests read the JSON back from disk, polling only where the
 * write happens in the background.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/services/LocalCrashReporter.h"
#include "tests/support/Pump.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class CrashReporterTest : public ::testing::Test {
 protected:
  // The queue is static, and a callback left over from another test could write to locals that are
  // gone.
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }

  nlohmann::json ReadReport() const {
    std::ifstream in(file);
    // Parsing without exceptions turns a missing or incomplete file into a discarded value.
    // Callers tell it from a report with is_object().
    return nlohmann::json::parse(in, nullptr, false);
  }

  test::TempDir dir;
  // Initialised from dir, so it must be declared after it.
  std::filesystem::path file = dir / "crash_report.json";
};

TEST_F(CrashReporterTest, DependencyCheckAnswersOnALaterFrameOnly) {
  for (bool available : {true, false}) {
    LocalCrashReporter reporter(file);
    reporter.SetDependenciesAvailable(available);
    // An optional keeps "not answered yet" apart from the answer false.
    std::optional<bool> answer;
    reporter.CheckDependencies([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    test::RunFrames(1);
    EXPECT_EQ(answer, available);
  }
}

TEST_F(CrashReporterTest, AnswerOfADestroyedReporterIsDropped) {
  bool called = false;
  {
    LocalCrashReporter reporter(file);
    reporter.CheckDependencies([&](bool) { called = true; });
  }
  // The answer was queued by a reporter that is already destroyed; this frame would deliver it if
  // it were still wanted.
  test::RunFrames(1);
  EXPECT_FALSE(called);
}

TEST_F(CrashReporterTest, EveryChangeLandsInTheFile) {
  LocalCrashReporter reporter(file);
  reporter.SetMetadata("device", "model", "desk");
  reporter.SetMetadata("device", "memory", "4096");
  // Replacing discards the section's earlier keys, so level is gone once scene is set. SetMetadata
  // above adds to its section instead.
  reporter.ReplaceSection("game", {{"level", "3"}});
  reporter.ReplaceSection("game", {{"scene", "MainMenu"}});
  reporter.SetMetadata("temp", "k", "v");
  reporter.ClearMetadata("temp");
  reporter.SetCustomKey("user", "42");
  // The crumbs run from 0 to 104 and the oldest are dropped, so 5 to 104 remain, which is 100.
  for (int i = 0; i < 105; ++i) reporter.LeaveBreadcrumb("crumb " + std::to_string(i));
  // Not recorded, because the reporter has not started; only boom appears among the errors.
  reporter.Notify("before start");
  reporter.Start();
  reporter.Notify("boom");

  // No EndFrame was called, so the last Notify alone must have written all of the changes.
  auto report = ReadReport();
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["started"], true);
  EXPECT_EQ(report["metadata"], (nlohmann::json{{"device", {{"model", "desk"}, {"memory", "4096"}}},
                                                {"game", {{"scene", "MainMenu"}}}}));
  EXPECT_EQ(report["customKeys"], (nlohmann::json{{"user", "42"}}));
  ASSERT_EQ(report["breadcrumbs"].size(), LocalCrashReporter::kMaxBreadcrumbs);
  EXPECT_EQ(report["breadcrumbs"].front(), "crumb 5");
  EXPECT_EQ(report["breadcrumbs"].back(), "crumb 104");
  EXPECT_EQ(report["errors"], nlohmann::json::array({"boom"}));
  EXPECT_EQ(reporter.breadcrumbs().front(), "crumb 5");
  // The report must be the only file in the folder, with no temporary one left beside it.
  std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(files, std::vector<std::filesystem::path>{file});
}

// A frame's changes reach the file after its end, and what is left when the reporter goes.
TEST_F(CrashReporterTest, ChangesReachTheFileAtTheEndOfTheFrameAndWhenDestroyed) {
  {
    LocalCrashReporter reporter(file);
    reporter.SetCustomKey("a", "1");
    reporter.LeaveBreadcrumb("x");
    EXPECT_FALSE(std::filesystem::exists(file));
    reporter.EndFrame();
    // The limit of 20 s only bounds a failure; the loop ends as soon as the file parses.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ReadReport().is_object() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadReport()["customKeys"], (nlohmann::json{{"a", "1"}}));
    EXPECT_EQ(ReadReport()["breadcrumbs"], nlohmann::json::array({"x"}));
    // Set after the last EndFrame, so only the destructor can bring it to the file. The check
    // below does not poll, since the write must be finished by then.
    reporter.SetCustomKey("b", "2");
  }
  EXPECT_EQ(ReadReport()["customKeys"], (nlohmann::json{{"a", "1"}, {"b", "2"}}));
}

// Written in the background, frame after frame, then at once: the file ends with the newest.
TEST_F(CrashReporterTest, AnErrorIsInTheFileAtOnceAndNeverReplacedByAnOlderFrame) {
  LocalCrashReporter reporter(file);
  reporter.Start();
  for (int round = 0; round < 50; ++round) {
    reporter.LeaveBreadcrumb("frame " + std::to_string(round));
    // Starts a background write of a report without this round's error. If it landed after the
    // write by Notify, the check below would find an older error or none.
    reporter.EndFrame();
    reporter.Notify("error " + std::to_string(round));
    EXPECT_EQ(ReadReport()["errors"].back(), "error " + std::to_string(round));
  }
}

TEST_F(CrashReporterTest, WriteFailureIsLoggedOnceAndKeepsTheReportInMemory) {
  LogCapture log;
  {
    // The folder does not exist and is not created, so writing fails.
    LocalCrashReporter reporter(dir / "missing" / "crash_report.json");
    for (int frame = 0; frame < 3; ++frame) {
      reporter.LeaveBreadcrumb("crumb " + std::to_string(frame));
      reporter.EndFrame();
    }
    reporter.SetCustomKey("k", "v");
    EXPECT_EQ(reporter.breadcrumbs().size(), 3u);
    EXPECT_EQ(reporter.customKeys().at("k"), "v");
  }
  // The capture outlives the reporter, so this count also covers the write on destruction.
  EXPECT_EQ(log.Count("cannot write the report"), 1);
}

}  // namespace
}  // namespace hr
