/*
 * Starts the game as a separate process with various command lines and checks what can be seen
 * from outside: the exit code, the two output streams and the files left in the data folder. A run
 * that plays gets the demo content and a temporary data folder, and a test that starts the program
 * more than once on one folder makes the saved values and logs of one run the input of the next.
 * Exit code 0 stands for a finished run or dump, 1 for a start refused over the lock file, 2 for a
 * bad command line. Two tests stay in this process instead: one calls FitWindow directly, the
 * other steps a GameHarness through the scenes.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "platform/base/FileText.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Builds the arguments of a windowless run on the demo content. The options in `more` go after the
// fixed ones, and the caller must keep `data` alive until the program has ended, because only its
// path is passed on.
std::vector<std::string> Headless(const test::TempDir& data, std::vector<std::string> more = {}) {
  std::vector<std::string> a = {"--headless", "--content",
                                test::GameHarness::DemoContent().string(), "--data-dir",
                                data.path().string()};
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

TEST(Program, PrintPrefsDumpsEveryStoredValueAsJson) {
  test::TempDir data;
  {
    // The inner block closes this store before the program opens the same file from another
    // process.
    SqlitePreferences prefs(data / "preferences.db");
    prefs.SetInt("FindGameAttic", 2);
    prefs.SetFloat("Stars_LAttic", 1.5f);
    prefs.SetString("choosenLanguage", "en");
    prefs.Save();
  }
  // Neither --headless nor --content is given: a dump has to work from the data folder alone.
  auto r = test::RunProgram({"--data-dir", data.path().string(), "--print-prefs"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // All of standard output is parsed, so a single stray line printed beside the JSON would fail
  // the test here.
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["FindGameAttic"]["type"], "int");
  EXPECT_EQ(j["FindGameAttic"]["value"], 2);
  // The type is stored along with the value, so a float must not come back as an int or a string.
  EXPECT_EQ(j["Stars_LAttic"]["type"], "float");
  EXPECT_EQ(j["choosenLanguage"]["value"], "en");
}

TEST(Program, DamagedPreferencesFileDoesNotStopTheStart) {
  test::TempDir data;
  std::ofstream(data / "preferences.db", std::ios::binary) << "SQLite format 3\0 truncated garbage";
  auto r = test::RunProgram(Headless(data, {"--frames", "10"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  bool movedAside = false;
  // The damaged store is kept under a new name rather than deleted. Only the start of the name is
  // compared, which leaves the program free to add a suffix.
  for (auto& e : std::filesystem::directory_iterator(data.path()))
    movedAside |= e.path().filename().string().starts_with("preferences.db.damaged");
  EXPECT_TRUE(movedAside);
}

TEST(Program, StatsAndScreenshotAtExit) {
  test::TempDir data;
  auto shot = data / "shot.png";
  auto r = test::RunProgram(
      Headless(data, {"--frames", "30", "--stats", "--screenshot", shot.string()}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The count must equal the 30 asked for with --frames, so a run that stopped early is noticed
  // even though it exits with 0.
  EXPECT_NE(r.out.find("frames: 30"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("update ms: median"), std::string::npos);
  EXPECT_NE(r.out.find("update ms on a tap: median 0.000, worst 0.000 over 0 taps"),
            std::string::npos)
      << "nobody tapped";
  EXPECT_NE(r.out.find("peak memory:"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// A parent with much memory resident must not show up in the game's own figure.
TEST(Program, StatsPeakMemoryIsTheGamesOwn) {
  // 1 GiB, far above what a two-frame demo run should need, so the two figures cannot be confused.
  constexpr size_t kParentBytes = size_t(1) << 30;
  void* big =
      mmap(nullptr, kParentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(big, MAP_FAILED);
  // Writing to the pages makes them resident. An anonymous mapping alone only reserves addresses
  // and would not raise this process's peak.
  std::memset(big, 1, kParentBytes);
  test::TempDir data;
  auto r = test::RunProgram(Headless(data, {"--frames", "2", "--stats"}));
  // The block has to stay mapped while the child runs, and it is released before the first
  // assertion on the result, which could leave the test early.
  munmap(big, kParentBytes);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto at = r.out.find("peak memory: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  // 13 is the length of "peak memory: ", so the pointer lands on the first digit; strtol stops by
  // itself at whatever follows the number.
  long kb = std::strtol(r.out.c_str() + at + 13, nullptr, 10);
  // strtol gives 0 when it finds no number, so the lower bound also catches a changed output
  // format.
  EXPECT_GT(kb, 1000);
  // The limit is half the parent's block in kB: 1073741824 / 1024 / 2 = 524288. A figure that took
  // in the parent's memory would be about twice that.
  EXPECT_LT(kb, long(kParentBytes / 1024 / 2)) << "the parent's memory is counted";
}

// These command lines are run without Headless, since parsing must refuse them before a content or
// data folder matters. The exit code 2 keeps a usage error apart from the 1 of a refused lock.
TEST(Program, BadCommandLineIsRefusedWithUsage) {
  for (auto args : std::vector<std::vector<std::string>>{{"--frames"},
                                                         {"--frames", "x"},
                                                         {"--bogus"},
                                                         {"--window", "10"},
                                                         {"--data-dir", ""},
                                                         {"--content", ""},
                                                         {"--dev-config", ""},
                                                         {"--screenshot", ""}}) {
    auto r = test::RunProgram(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
}

// Scaled down keeping its shape, never below the smallest size the command line takes.
TEST(Program, TheDrawingSizeFitsTheDisplayAndTheMemory) {
  // The memory cases work out at four bytes a pixel against an eighth of the memory. With 8 GB
  // that is 1 GB, exactly 16384 x 16384 x 4, so the size still fits. With 2 GB it is 256 MB, which
  // halves both sides to 8192.
  constexpr uint64_t kGB = uint64_t(1) << 30;
  struct Case {
    // A display of 0x0 or a memory of 0 sets no limit. When the display is too small, the tighter
    // side decides for both: 4000x1000 on 1920x1080 scales by 1920 / 4000 = 0.48 and gives
    // 1920x480.
    int width, height, displayWidth, displayHeight;
    uint64_t memory;
    // The smallest side wins over the memory limit. For 16384x64 with 1 MB the budget is 32768
    // pixels, a scale of about 0.177: the width becomes 2896, while the height would be 11 and is
    // held at 64.
    int fitWidth, fitHeight;
    const char* said;  // "" when it fits
  };
  const Case cases[] = {
      {1280, 720, 1920, 1080, 8 * kGB, 1280, 720, ""},
      {1920, 1080, 1920, 1080, 0, 1920, 1080, ""},
      {3840, 2160, 1920, 1080, 8 * kGB, 1920, 1080, "larger than the display (1920x1080)"},
      {4000, 1000, 1920, 1080, 0, 1920, 480, "larger than the display"},
      {16384, 16384, 0, 0, 8 * kGB, 16384, 16384, ""},
      {16384, 16384, 0, 0, 2 * kGB, 8192, 8192, "more than an eighth of the memory (2048 MB)"},
      {16384, 64, 0, 0, uint64_t(1) << 20, 2896, 64, "more than an eighth of the memory"},
      {64, 16384, 0, 0, uint64_t(1) << 20, 64, 2896, "more than an eighth of the memory"},
      {16384, 16384, 1920, 1080, 0, 1080, 1080, "larger than the display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto fit = FitWindow(c.width, c.height, c.displayWidth, c.displayHeight, c.memory);
    EXPECT_EQ(fit.width, c.fitWidth);
    EXPECT_EQ(fit.height, c.fitHeight);
    // A reason must be present exactly when the size was reduced; the next check looks for the
    // expected part of its text.
    EXPECT_EQ(fit.reason.empty(), std::string(c.said).empty()) << fit.reason;
    EXPECT_NE(fit.reason.find(c.said), std::string::npos) << fit.reason;
  }
}

TEST(Game, DemoScenesLoadByIndexAndNameAndSwitchHeadless) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h.sceneName(), "PreMenu");
  // Locations end by their finds; the tour stops in the first one.
  EXPECT_TRUE(h.EnterLocation("Attic"));
  h.Step(45);
  auto& scenes = h.game().scenes();
  // Goes through every build index, so a scene added to the build list is covered without a change
  // here. One step after LoadScene has to be enough for the new scene to be active.
  for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
    scenes.LoadScene(i);
    h.Step();
    EXPECT_EQ(scenes.GetActiveScene().buildIndex, i);
  }
  EXPECT_FALSE(h.log().Contains(LogLevel::Error, ""));
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// The terminal shows warnings and errors (everything with --verbose); the data folder's log file
// has every line of the run, one line a message whatever the text held, and keeps the run before.
TEST(Program, TheLogFileHasEveryLineAndTheTerminalWhatNeedsALook) {
  test::TempDir data;
  // The \n is a JSON escape inside a raw string, so it turns into a real line break only when the
  // program parses the file. Written to a log unescaped, the text after it would look like an
  // error line of its own.
  auto remote = data.Write("remote.json", R"({"showPromo": "true\n[error] FAKE LINE"})");
  auto first = test::RunProgram(Headless(data, {"--frames", "200", "--window", "320x180", "--lang",
                                                "xx", "--remote-config", remote.string()}));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Taken before the next run starts, because that run moves this log aside and begins a new one.
  const std::string log = test::LogFileText(data.path());
  EXPECT_EQ(first.err.find("[info]"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("[warning] Game: --lang xx is not a language"), std::string::npos)
      << first.err;
  // The line break put before the log lets its very first line match too, so each pattern is tied
  // to the start of a line.
  for (const char* line : {"\n[info] AppCtrl: Awake\n", "\n[info] Localization: language en",
                           "\n[warning] Game: --lang xx is not a language"})
    EXPECT_NE(("\n" + log).find(line), std::string::npos) << line;

  // This run logs the remote value it cached, newline and all, on the terminal and in the file.
  auto verbose =
      test::RunProgram(Headless(data, {"--frames", "200", "--window", "320x180", "--verbose"}));
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("[info] AppCtrl: Awake"), std::string::npos) << verbose.err;
  // The earlier run's log must survive unchanged under the .1 name, so it is compared whole with
  // the copy taken above.
  EXPECT_EQ(ReadFileText(data / "hidden-route.log.1"), log);
  for (const std::string& text : {verbose.err, test::LogFileText(data.path())}) {
    EXPECT_NE(text.find("true\\n[error] FAKE LINE"), std::string::npos) << text;
    EXPECT_EQ(("\n" + text).find("\n[error] FAKE LINE"), std::string::npos);
  }

  // A release build leaves out the game's ordinary lines, not the engine's.
  auto release = test::RunProgram(Headless(data, {"--frames", "5", "--release"}));
  ASSERT_EQ(release.exitCode, 0) << release.err;
  const std::string released = test::LogFileText(data.path());
  EXPECT_EQ(released.find("AppCtrl: Awake"), std::string::npos);
  EXPECT_NE(released.find("[info] Localization: language en"), std::string::npos) << released;
}

TEST(Program, RemoteConfigurationFromTheCommandLineIsUsedAndCached) {
  test::TempDir data;
  auto remote = data.Write("remote.json", R"({"showPromo": "false", "starsDifficulty": ""})");
  auto r = test::RunProgram(Headless(data, {"--frames", "20", "--remote-config", remote.string()}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(test::LogFileText(data.path()).find("New settings loaded this session"),
            std::string::npos);
  // A second process reads the values back, which shows that they reached the disk and not just
  // the first run's memory.
  auto dump = test::RunProgram({"--data-dir", data.path().string(), "--print-prefs"});
  auto j = nlohmann::json::parse(dump.out);
  EXPECT_EQ(j["showPromo"]["value"], "false");
  EXPECT_FALSE(j.contains("starsDifficulty"));  // empty values are not cached
}

// Files named on the command line are outside data: too deep, a folder, a pipe with no writer or a
// device each give a message and the game plays on with defaults.
TEST(Program, BadFilesOnTheCommandLineAreRefusedAndTheGameRuns) {
  test::TempDir data;
  // The brackets are balanced and the document is well formed, so its depth is the only ground for
  // refusing it.
  std::string deep = std::string(120000, '[') + std::string(120000, ']');
  auto deepFile = data.Write("deep.json", R"({"showPromo":)" + deep + "}");
  auto fifo = data / "pipe.json";
  // Opening a pipe for reading normally blocks until a writer comes, so the program must recognise
  // the file type first or this run would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string option, file, message;
  };
  const Case cases[] = {
      {"--remote-config", deepFile.string(), "nested deeper than 128 levels"},
      {"--dev-config", deepFile.string(), "nested deeper than 128 levels"},
      {"--dev-config", data.path().string(), "is a directory"},
      {"--dev-config", "/dev/zero", "is not a regular file"},
      {"--remote-config", fifo.string(), "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option + " " + c.file);
    auto r = test::RunProgram(Headless(data, {"--frames", "10", c.option, c.file}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A lock file that cannot serve stops the start as a running copy does; a folder where no lock
// can work at all still plays, warned.
TEST(Program, TheOneCopyGuardStopsOnALockFileItCannotUseAndOnlyWarnsWhereLocksCannotWork) {
  test::TempDir data;
  auto other = data.Write("elsewhere.lock", "");
  // The link points to an ordinary empty file, so it is refused for being a link and not because
  // its target is missing.
  std::filesystem::create_symlink(other, data / "hidden-route.lock");
  auto r = test::RunProgram(Headless(data, {"--frames", "2"}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("hidden-route.lock is a symbolic link"), std::string::npos) << r.err;

  // A plain file stands where the parent folder should be, so the data folder below it cannot be
  // created. This holds for a user with full rights too, which removing write permission would
  // not.
  auto blocker = data.Write("blocker", "");
  auto noFolder =
      test::RunProgram({"--headless", "--content", test::GameHarness::DemoContent().string(),
                        "--data-dir", (blocker / "data").string(), "--frames", "2"});
  EXPECT_EQ(noFolder.exitCode, 0) << noFolder.err;
  EXPECT_NE(noFolder.err.find("cannot lock the data folder"), std::string::npos) << noFolder.err;
}

}  // namespace
}  // namespace hr
