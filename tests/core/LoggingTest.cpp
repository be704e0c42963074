/*
 * Checks that log calls work at any stage of startup and reach the crash report even when the log
 * itself is silent. Messages pass through the debug helpers, which write to the log depending on
 * build flags and leave breadcrumbs with the crash reporter. Once a controller exists, a snapshot
 * of game state goes along as metadata. The last test covers the reporter's own startup, where an
 * answer given on a worker thread must wait for a step of the game thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/scene/Engine.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

TEST(LoggingTest, LoggingBeforeTheControllerExistsIsSafe) {
  ASSERT_FALSE(AppController::Instance);
  LogCapture log;
  // The pointer is kept and put back because the run created below needs the engine's services. In
  // between, the helpers have neither services nor a controller to lean on.
  auto* services = Engine::services;
  Engine::services = nullptr;
  BrelUtils::BrelDebugWarning("early warning");
  BrelUtils::BrelDebugError("early error");
  Engine::services = services;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "early error"));

  test::Disk disk;
  test::CoreRun run(disk);
  // Services exist now but the controller does not: the message becomes a breadcrumb, and the game
  // metadata is left out because there is nothing to read it from.
  BrelUtils::BrelDebugError("no controller yet");
  EXPECT_EQ(run.crash().breadcrumbs().back(), "no controller yet");
  EXPECT_FALSE(run.crash().metadata().count("GameStats"));
}

TEST(LoggingTest, WarningsAndErrorsFeedTheCrashReportInEveryBuild) {
  test::Disk disk;
  test::CoreRun run(disk);
  run.StartController();
  // Both switches are turned off so that neither can let traces and warnings into the log.
  Log::SetDevelopmentBuild(false);
  AppController::Instance->isDebugBuild = false;
  LogCapture log;

  BrelUtils::BrelDebugOut("trace line");
  BrelUtils::BrelDebugWarning("warning line");
  EXPECT_FALSE(log.Contains("trace line"));
  EXPECT_FALSE(log.Contains("warning line"));
  EXPECT_EQ(run.crash().breadcrumbs().back(), "warning line");
  const auto& stats = run.crash().metadata().at("GameStats");
  EXPECT_EQ(stats.at("currentSceneName"), "PreMenu");
  EXPECT_EQ(stats.at("levelToLoad"), "");
  EXPECT_EQ(stats.at("loadSceneInProgress"), "False");
  // The exact size pins the set of fields, so adding or dropping one in the snapshot has to be
  // matched here.
  EXPECT_EQ(stats.size(), 11u);

  BrelUtils::BrelDebugError("error line");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "error line"));
  EXPECT_EQ(run.crash().breadcrumbs().back(), "error line");

  AppController::Instance->isDebugBuild = true;
  BrelUtils::BrelDebugOut("trace again");
  BrelUtils::BrelDebugWarning("warning again");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "trace again"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "warning again"));
}

// Answers the dependency check from a thread of its own, as the real service's task system does.
class WorkerThreadCrashReporter : public LocalCrashReporter {
 public:
  WorkerThreadCrashReporter(bool available) : LocalCrashReporter({}), available_(available) {}
  ~WorkerThreadCrashReporter() override {
    // Destroying a thread that is still joinable ends the process, so a test that stops early on a
    // failed assertion still needs this join.
    if (worker.joinable()) worker.join();
  }
  void CheckDependencies(std::function<void(bool)> done) override {
    // The callback and the flag are captured by value because the thread outlives this call.
    worker = std::thread([done, ok = available_] { done(ok); });
  }
  std::thread worker;

 private:
  bool available_;
};

TEST(LoggingTest, TheCrashReporterDependencyAnswerIsHandledOnTheGameThread) {
  for (bool available : {true, false}) {
    test::Disk disk;
    test::CoreRun run(disk);
    auto fake = std::make_unique<WorkerThreadCrashReporter>(available);
    // Ownership moves into the services on the next line, and this raw pointer stays valid as long
    // as they hold the reporter.
    auto* crash = fake.get();
    run.services->crashReporter = std::move(fake);
    LogCapture log;
    run.StartController();
    // After the join the answer has certainly been given. The flag being false below therefore
    // shows that the answer is queued for the game thread, not that it is merely late.
    crash->worker.join();
    auto* tags = AppController::Instance->TAGsManager();
    EXPECT_FALSE(tags->firebaseIsInitialized);
    EXPECT_FALSE(log.Contains("crash reporting dependencies"));
    // One step runs the queued answer, and only then do the flag, the reporter's start and the
    // error for a failed check appear.
    run.Step();
    EXPECT_EQ(tags->firebaseIsInitialized, available);
    EXPECT_EQ(crash->started(), available);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Could not resolve all crash reporting dependencies"),
              !available);
  }
}

}  // namespace
}  // namespace hr
