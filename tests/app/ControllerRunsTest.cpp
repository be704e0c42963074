#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

std::vector<std::string> Headless(const test::TempDir& data, int frames) {
  return {"--headless", "--content",          test::GameHarness::DemoContent().string(),
          "--data-dir", data.path().string(), "--window",
          "320x180",    "--frames",           std::to_string(frames)};
}

nlohmann::json Prefs(const test::TempDir& data) {
  auto r = test::RunProgram({"--data-dir", data.path().string(), "--print-prefs"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out, nullptr, false);
}

int Int(const nlohmann::json& prefs, const char* key) {
  return prefs.contains(key) ? prefs[key]["value"].get<int>() : -1;
}

// Starts the program and kills it outright once its log shows `line`; true when it was seen.
bool KillWhenLogged(const std::vector<std::string>& args, const std::string& line) {
  int out[2];
  if (pipe(out) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDERR_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> all = {test::ProgramPath().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  bool found = false;
  char buf[4096];
  for (ssize_t n; !found && (n = read(out[0], buf, sizeof buf)) > 0;) {
    seen.append(buf, size_t(n));
    found = seen.find(line) != std::string::npos;
  }
  if (found) kill(pid, SIGKILL);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return found && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The bot plays the demo from PreMenu through the map into Attic, finds its objects and moves on
// through the controller; what it stores outlives the run, a second run and a killed one.
TEST(ControllerRuns, ProgressAndSessionsSurviveRunsAndAKill) {
  test::TempDir data;
  auto tour = Headless(data, 2700);  // past the end of Attic, its tutorials done on the way
  tour.push_back("--autoplay");
  auto first = test::RunProgram(tour);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string log = test::LogFileText(data.path());
  EXPECT_NE(log.find("AppCtrl: LoadLevel: 1 scene:"), std::string::npos);
  EXPECT_NE(log.find("AppCtrl: LoadLevel: 2 scene:Attic"), std::string::npos);
  EXPECT_NE(log.find("EndGame: LevelEnded"), std::string::npos);
  auto prefs = Prefs(data);
  EXPECT_EQ(Int(prefs, "SessionsCount"), 1);
  EXPECT_EQ(Int(prefs, "FindGameAttic"), 1);
  EXPECT_GE(Int(prefs, "LastPlayedGameLevel"), 2);
  EXPECT_GE(Int(prefs, "MaxPlayedLevel"), 2);
  int maxPlayed = Int(prefs, "MaxPlayedLevel");

  auto second = test::RunProgram(Headless(data, 250));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  prefs = Prefs(data);
  EXPECT_EQ(Int(prefs, "SessionsCount"), 2);
  EXPECT_EQ(Int(prefs, "MaxPlayedLevel"), maxPlayed);

  // Far more frames than it needs, so that a loaded machine cannot let the run end on its own
  // before the kill lands. From this launch on the start waits for the launch promotion's
  // Continue, which the bot presses as a player.
  auto endless = Headless(data, 1000000);
  endless.push_back("--verbose");
  endless.push_back("--autoplay");
  ASSERT_TRUE(KillWhenLogged(endless, "AppCtrl: SceneLoaded: 1"));
  prefs = Prefs(data);
  ASSERT_TRUE(prefs.is_object());
  EXPECT_EQ(Int(prefs, "SessionsCount"), 3);
  auto fourth = test::RunProgram(Headless(data, 5));
  ASSERT_EQ(fourth.exitCode, 0) << fourth.err;
  EXPECT_EQ(Int(Prefs(data), "SessionsCount"), 4);
}

// Quitting clears the stage with a nameless scene; that is no scene of the game, so no level
// start is reported for it.
TEST(ControllerRuns, QuittingReportsNoSceneStart) {
  LogCapture log;
  {
    test::GameHarness h;
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
    log.Clear();
  }
  EXPECT_EQ(log.Count("Log Event EventLevelStart"), 0);
  EXPECT_FALSE(log.Contains("AppCtrl: SceneLoaded"));
}

}  // namespace
}  // namespace hr
