#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/base/Log.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/prefs/PrefsFixture.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::DamagedCopies;
using test::RawDb;
using test::SqlitePrefs;
using State = SqlitePreferences::State;

void SaveProgress(const fs::path& path) {
  SqlitePreferences prefs(path);
  ASSERT_TRUE(prefs.persistent());
  prefs.SetInt("FindGameAttic", 3);
  prefs.SetString("choosenLanguage", "en");
}

int ErrorCount(const LogCapture& log) {
  int n = 0;
  for (const auto& m : log.messages()) n += m.level == LogLevel::Error;
  return n;
}

TEST_F(SqlitePrefs, OpeningWaitsForALockHeldByAnotherProgram) {
  SaveProgress(path());
  auto other = std::make_unique<RawDb>(path());
  // Exclusive locking mode keeps even readers out until the connection closes.
  ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                        "INSERT INTO prefs VALUES('fromTool', 'int', 9); COMMIT"),
            SQLITE_OK);
  std::atomic<bool> waiting{false};
  int id = Log::AddListener([&](const LogMessage& m) {
    if (m.text.find("locked by another program, waiting") != std::string::npos) waiting = true;
  });
  std::thread tool([&] {
    while (!waiting) std::this_thread::yield();
    other.reset();
  });
  LogCapture log;
  SqlitePreferences prefs(path());
  tool.join();
  Log::RemoveListener(id);
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(prefs.persistent());
  EXPECT_EQ(prefs.GetInt("FindGameAttic"), 3);
  EXPECT_EQ(prefs.GetInt("fromTool"), 9);
  EXPECT_EQ(ErrorCount(log), 0);
}

// Past the wait the saved progress is still shown, never a first start; the store is taken as
// soon as the other program lets go, over what that program left, and this session is saved.
TEST_F(SqlitePrefs, AStoreLockedPastTheWaitIsShownAndTakenOnceFreed) {
  SaveProgress(path());
  auto other = std::make_unique<RawDb>(path());
  ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                        "INSERT INTO prefs VALUES('fromTool', 'int', 9); COMMIT"),
            SQLITE_OK);
  LogCapture log;
  SqlitePreferences prefs(path());
  EXPECT_EQ(prefs.state(), State::ReadOnly);
  EXPECT_EQ(prefs.GetInt("FindGameAttic"), 3);
  EXPECT_EQ(prefs.GetString("choosenLanguage"), "en");
  EXPECT_EQ(log.Count("locked by another program"), 2);  // the wait, then what it means
  EXPECT_EQ(log.Count("this session is not saved"), 1);
  prefs.SetInt("FindGameAttic", 4);
  prefs.DeleteKey("choosenLanguage");
  prefs.Commit();
  EXPECT_FALSE(prefs.persistent());

  other.reset();
  for (int i = 0; i < 400 && !prefs.persistent(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    prefs.Commit();
  }
  ASSERT_TRUE(prefs.persistent());
  EXPECT_EQ(prefs.GetInt("FindGameAttic"), 4);
  EXPECT_FALSE(prefs.HasKey("choosenLanguage"));
  EXPECT_EQ(prefs.GetInt("fromTool"), 9);
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_EQ(log.Count("is saved from now on"), 1);
  prefs.SetInt("coins", 7);
  prefs.Commit();

  SqlitePreferences reopened(path(), SqlitePreferences::Access::ReadOnly);
  EXPECT_EQ(reopened.GetInt("FindGameAttic"), 4);
  EXPECT_FALSE(reopened.HasKey("choosenLanguage"));
  EXPECT_EQ(reopened.GetInt("fromTool"), 9);
  EXPECT_EQ(reopened.GetInt("coins"), 7);
  EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
}

// Root may write anywhere: a child that must not write where the test can drops to a plain user.
bool DropPrivileges() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

// No write may grow a file, as on a full disk.
bool FillDisk() {
  signal(SIGXFSZ, SIG_IGN);
  rlimit none{0, 0};
  return setrlimit(RLIMIT_FSIZE, &none) == 0;
}

// Runs `body` in a child process after `restrict`; returns what the child reports.
std::string InChild(const std::function<bool()>& restrict,
                    const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    report = restrict() ? body() : "cannot restrict the child";
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) out += " (child died, status " + std::to_string(status) + ")";
  return out;
}

// A store that cannot be written still shows the progress it holds, says so once, reports itself
// as not persistent, and leaves the file as it is.
TEST_F(SqlitePrefs, UnwritableStoreShowsSavedProgressAndLeavesTheFileAlone) {
  struct Case {
    const char* name;
    fs::perms file, folder;
    std::function<bool()> restrict;
  };
  using P = fs::perms;
  const auto readOnly = P::owner_read | P::owner_exec | P::group_read | P::group_exec |
                        P::others_read | P::others_exec;
  const std::vector<Case> cases = {
      {"read-only file", P::owner_read | P::group_read | P::others_read, P::all, DropPrivileges},
      {"read-only folder", P::all, readOnly, DropPrivileges},
      {"full disk", P::owner_read | P::owner_write, P::all, FillDisk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    SaveProgress(path());
    auto before = Bytes(path());
    fs::permissions(path(), c.file);
    fs::permissions(dir_.path(), c.folder);
    auto report = InChild(c.restrict, [&] {
      LogCapture log;
      std::string out;
      {
        SqlitePreferences prefs(path());
        if (prefs.state() != State::ReadOnly) out += "state is not read-only; ";
        if (prefs.GetInt("FindGameAttic") != 3) out += "saved progress not shown; ";
        prefs.SetInt("FindGameAttic", 4);
        prefs.Commit();
        prefs.Save();
        if (prefs.GetInt("FindGameAttic") != 4) out += "this session's value is lost; ";
      }
      if (log.Count("this session is not saved") != 1 || ErrorCount(log) != 1) {
        out += "said " + std::to_string(log.messages().size()) + " times:";
        for (auto& m : log.messages()) out += " [" + m.text + "]";
      }
      return out;
    });
    fs::permissions(dir_.path(), P::all);
    fs::permissions(path(), P::owner_read | P::owner_write);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(Bytes(path()) == before) << "the file was changed";
    EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
  }
}

// Nothing is left behind that a later start would take for an empty store.
TEST_F(SqlitePrefs, AFreshStoreOnAFullDiskLeavesNoFileBehind) {
  auto report = InChild(FillDisk, [&] {
    LogCapture log;
    std::string out;
    {
      SqlitePreferences prefs(path());
      if (prefs.state() != State::MemoryOnly) out += "state is not memory-only; ";
      prefs.SetInt("coins", 3);
      prefs.Save();
      if (prefs.GetInt("coins") != 3) out += "this session's value is lost; ";
    }
    if (log.Count("this session is not saved") != 1) out += "not said once; ";
    return out;
  });
  EXPECT_EQ(report, "");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_.path()))
    left.push_back(e.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// A sound file this version does not read is refused and left as found; the older unnumbered
// layout is brought up to date with its values.
TEST_F(SqlitePrefs, OtherLayoutsAreRefusedOrMigratedNeverMovedAside) {
  struct Case {
    const char* name;
    const char* sql;
    const char* said;  // nullptr: read and migrated
  };
  const std::vector<Case> cases = {
      {"newer layout",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('FindGameAttic', 'int', 3); PRAGMA user_version = 2",
       "saved by a newer version of the game"},
      {"another program's tables",
       "CREATE TABLE scores(name, points); INSERT INTO scores VALUES(1, 2)",
       "tables of another program (scores)"},
      {"other columns", "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES('a', 1)",
       "has the columns (name, data)"},
      {"older unnumbered layout",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('FindGameAttic', 'int', 3)",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    ASSERT_EQ(RawDb(path()).Exec(c.sql), SQLITE_OK);
    auto before = Bytes(path());
    LogCapture log;
    {
      SqlitePreferences prefs(path());
      if (c.said) {
        EXPECT_EQ(prefs.state(), State::MemoryOnly);
        EXPECT_EQ(log.Count(c.said), 1);
        EXPECT_EQ(log.Count("The file is left as it is; this session is not saved"), 1);
        prefs.SetInt("FindGameAttic", 1);
      } else {
        EXPECT_TRUE(prefs.persistent());
        EXPECT_EQ(prefs.GetInt("FindGameAttic"), 3);
        EXPECT_EQ(ErrorCount(log), 0);
      }
    }
    EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
    if (c.said) {
      EXPECT_TRUE(Bytes(path()) == before) << "the file was changed";
    } else {
      EXPECT_EQ(RawDb(path()).Int("PRAGMA user_version"), 1);
    }
  }
}

// Each is reported once with what is wrong, the store keeps the session in memory, and nothing
// blocks (a pipe is never opened).
TEST_F(SqlitePrefs, PathsThatAreNoFileAreReportedOnceInPlainWords) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
       "which does not exist"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "it is a device"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "it is a named pipe"},
      {"unreadable file",
       [](const fs::path& p) {
         std::ofstream(p) << "x";
         fs::permissions(p, fs::perms::none);
       },
       "it cannot be read"},
      {"file as folder",
       [](const fs::path& p) {
         std::ofstream(p.parent_path().parent_path() / "blocker") << "a file";
       },
       "blocker is a file, not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    auto file =
        std::string(c.name) == "file as folder" ? dir_ / "blocker" / "preferences.db" : path();
    c.make(file);
    // As a plain user, for whom an unreadable file is unreadable.
    auto report = InChild(DropPrivileges, [&] {
      LogCapture log;
      std::string out;
      {
        SqlitePreferences prefs(file);
        if (prefs.state() != State::MemoryOnly) out += "state is not memory-only; ";
        prefs.SetInt("coins", 3);
        prefs.Save();
        if (prefs.GetInt("coins") != 3) out += "this session's value is lost; ";
      }
      bool plain = log.messages().size() == 1 && log.messages()[0].level == LogLevel::Error &&
                   log.Contains(file.string()) && log.Contains(c.said) &&
                   (log.Contains("move or rename it") || log.Contains("remove the link") ||
                    log.Contains("make it readable"));
      if (!plain) {
        out += "said " + std::to_string(log.messages().size()) + " times:";
        for (auto& m : log.messages()) out += " [" + m.text + "]";
      }
      return out;
    });
    EXPECT_EQ(report, "");
  }
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// Two processes started at once, each as the game opens its folder: take the folder lock, open
// the store, then add to a counter over a few frames. The one that finds the folder held refuses.
// No increment may be lost, on a fresh folder and on one that holds progress.
TEST_F(SqlitePrefs, TwoProcessesOnOneFolderNeverLoseAnUpdate) {
  constexpr int kRounds = 40, kFrames = 10;
  for (bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "fresh folder" : "folder with progress");
    fs::remove_all(dir_.path());
    int expected = 0, refusals = 0;
    for (int round = 0; round < kRounds; ++round) {
      if (fresh) {
        fs::remove_all(dir_.path());
        expected = 0;
      }
      int gate[2];
      ASSERT_EQ(pipe(gate), 0);
      pid_t pids[2];
      for (pid_t& pid : pids) {
        pid = fork();
        if (pid == 0) {
          close(gate[1]);
          char c;
          if (read(gate[0], &c, 1) < 0) _exit(9);
          fs::create_directories(dir_.path());
          FolderLock lock(dir_ / "hidden-route.lock");
          if (lock.result() == FolderLock::Result::HeldElsewhere) _exit(3);
          if (lock.result() != FolderLock::Result::Locked) _exit(4);
          SqlitePreferences prefs(path());
          if (!prefs.persistent()) _exit(5);
          for (int frame = 0; frame < kFrames; ++frame) {
            prefs.SetInt("counter", prefs.GetInt("counter") + 1);
            prefs.Commit();
          }
          prefs.Save();
          _exit(0);
        }
      }
      close(gate[0]);
      close(gate[1]);
      for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == 0 || code == 3) << "exit " << code << " in round " << round;
        expected += code == 0 ? kFrames : 0;
        refusals += code == 3;
      }
      SqlitePreferences saved(path(), SqlitePreferences::Access::ReadOnly);
      ASSERT_EQ(saved.GetInt("counter"), expected) << "round " << round;
    }
    EXPECT_GT(refusals, 0) << "the processes never overlapped";
  }
}

}  // namespace
}  // namespace hr
