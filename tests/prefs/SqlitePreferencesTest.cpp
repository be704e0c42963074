/*
 * Tests how the SQLite store keeps its promise that committed frames survive, through reopening,
 * killed processes, damaged files, held locks and unreadable rows. Most tests follow one path:
 * fill a store, close or kill it, disturb the file, then open a new store and compare entries, log
 * messages and moved-aside copies. Destroying a store also saves its pending changes, so the inner
 * blocks matter: they end a store before the next step touches its file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <thread>

#include "platform/base/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/prefs/PrefsFixture.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

using test::DamagedCopies;
using test::RawDb;
using test::SqlitePrefs;
using test::TempDir;

// Random edits, commits and reopens against an in-memory model: the queue must replay exactly.
TEST_F(SqlitePrefs, CommittedStateMatchesModelAcrossReopens) {
  // The fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
  std::mt19937 rng(7);
  MemoryPreferences model;
  auto store = std::make_unique<SqlitePreferences>(path());
  auto both = [&](auto&& op) {
    op(model);
    op(*store);
  };
  for (int step = 0; step < 3000; ++step) {
    // With only 12 keys, edits often overwrite or delete values that are still waiting for a
    // commit.
    std::string key = "k" + std::to_string(rng() % 12);
    int value = static_cast<int>(rng() % 1000);
    unsigned op = rng() % 16;
    if (op < 3) {
      both([&](Preferences& p) { p.SetInt(key, value); });
    } else if (op < 5) {
      // Dividing by 8 is exact in binary for these values, so the comparison needs no tolerance.
      both([&](Preferences& p) { p.SetFloat(key, value / 8.0f); });
    } else if (op < 7) {
      both([&](Preferences& p) { p.SetString(key, std::to_string(value)); });
    } else if (op < 9) {
      // A wipe needs op 9 and then a 1 in 8 draw, about one step in 128, so that the stores have
      // time to fill up in between. The other draws of op 9 do nothing.
      both([&](Preferences& p) { p.DeleteKey(key); });
    } else if (op == 9 && rng() % 8 == 0) {
      both([&](Preferences& p) { p.DeleteAll(); });
    } else if (op > 9) {
      store->Commit();
    }
    // Happens at steps 249, 499 and so on up to 2999, twelve times, so the last step is checked
    // too. The old store is closed before the new one opens the file.
    if (step % 250 == 249) {
      store->Commit();
      store.reset();
      store = std::make_unique<SqlitePreferences>(path());
      ASSERT_EQ(store->Entries(), model.Entries()) << "after step " << step;
    }
  }
}

// Commits go to the log without waiting for the disk; the file itself must still catch up while
// the game runs, or a power cut would take everything since the start.
TEST_F(SqlitePrefs, CommitsReachTheFileItselfWhileTheStoreStaysOpen) {
  SqlitePreferences store(path());
  for (int frame = 1; frame <= 50; ++frame) {
    store.SetInt("frame", frame);
    store.Commit();
  }
  TempDir elsewhere;
  const fs::path copy = elsewhere.path() / "preferences.db";  // the file without its log
  int seen = -1;
  // Tries for up to 20 seconds. A copy taken in the middle of a write may be unreadable or old,
  // and then the next round simply copies again. No commit is made in here, so the file has to
  // catch up without one.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       seen != 50 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fs::copy_file(path(), copy, fs::copy_options::overwrite_existing);
    seen = RawDb(copy).Int("SELECT value FROM prefs WHERE key = 'frame'");
  }
  EXPECT_EQ(seen, 50);
  EXPECT_TRUE(store.persistent());
}

TEST_F(SqlitePrefs, FrameCommittedBeforeSigkillSurvives) {
  {
    // There is no Commit here: the values are saved as the store closes at the end of the block.
    // Closing before the fork also keeps the child from inheriting an open SQLite connection.
    SqlitePreferences prefs(path());
    prefs.SetInt("old", 1);
    prefs.SetString("gone", "x");
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SqlitePreferences prefs(path());
    prefs.SetInt("level", 5);  // frame N
    prefs.DeleteKey("gone");
    prefs.Commit();
    for (int i = 0; i < 200; ++i) prefs.SetInt("uncommitted." + std::to_string(i), i);  // frame N+1
    prefs.SetInt("level", 6);
    prefs.DeleteAll();
    // SIGKILL cannot be caught, so no destructor runs and frame N+1 gets no chance to be saved.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture log;
  SqlitePreferences prefs(path());
  // Level is 5 and "gone" is absent, as frame N left them; neither the 6 nor the wipe from frame
  // N+1 may show.
  EXPECT_EQ(prefs.Entries(),
            (std::vector<PrefEntry>{{"level", PrefType::Int, 5}, {"old", PrefType::Int, 1}}));
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
  EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
}

// Each kill lands at a random point of a frame, most often inside its commit: whatever the
// moment, every key shows the same frame, and no acknowledged frame is lost.
TEST_F(SqlitePrefs, KillAtAnyMomentLeavesTheLastWholeFrame) {
  constexpr int kKeys = 64;
  constexpr int kAckedFrames = 6;
  std::mt19937 rng(11);
  // The rounds share one file, so each child starts on what the killed one before it left behind.
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SqlitePreferences prefs(path());
      for (int frame = 1; frame < 1000000; ++frame) {
        for (int k = 0; k < kKeys; ++k) {
          // The value starts with the frame number, and the 300 dots make each commit larger. When
          // read back, std::stoi stops at the first dot, so "12..." gives 12.
          prefs.SetString("k" + std::to_string(k), std::to_string(frame) + std::string(300, '.'));
        }
        prefs.Commit();
        // Sent only after Commit has returned, so a frame number the parent has read is one that
        // must survive.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
      }
      _exit(0);
    }
    // Without this the parent would hold the pipe's write end itself, and read would block forever
    // if the child died early.
    close(fds[1]);
    int acknowledged = 0;
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kAckedFrames; ++n) {
      if (read(fds[0], &acknowledged, sizeof acknowledged) != sizeof acknowledged) break;
    }
    auto framePeriod = (std::chrono::steady_clock::now() - start) / kAckedFrames;
    // Waits between zero and two average frames, so the kill can fall anywhere in a frame. If six
    // frames took 30 ms, the period is 5 ms and the wait is up to 10 ms.
    std::this_thread::sleep_for(framePeriod * std::uniform_real_distribution<>(0, 2)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early, status " << status;

    LogCapture log;
    SqlitePreferences prefs(path());
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    auto entries = prefs.Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kKeys));
    int kept = std::stoi(std::get<std::string>(entries[0].value));
    // The child goes on committing during the wait, so the kept frame may be newer than the last
    // one read.
    EXPECT_GE(kept, acknowledged);
    for (const auto& e : entries) {
      EXPECT_EQ(std::stoi(std::get<std::string>(e.value)), kept) << e.key << ", round " << round;
    }
  }
}

TEST_F(SqlitePrefs, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
  };
  const std::vector<Damage> damages = {
      {"truncated to half", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"header only", [](const fs::path& p) { fs::resize_file(p, 100); }},
      {"garbage with a log beside it",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a');
         std::ofstream(p.string() + "-wal", std::ios::binary) << std::string(5000, '\x5a');
       }},
      {"garbage after a valid header",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(100);
         f << std::string(static_cast<size_t>(fs::file_size(p)) - 100, '\xff');
       }},
      // Switching such a file to WAL before checking it would rewrite its header.
      {"rollback-journal file with garbage after its first page",
       [](const fs::path& p) {
         ASSERT_EQ(RawDb(p).Exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);
         f << std::string(static_cast<size_t>(fs::file_size(p)) - 4096, '\xff');
       }},
      // SQLite opens such a file read-only without a word.
      {"header naming a file format no writer knows",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(18);
         f.put('\x03');
       }},
      {"layout number below 0",
       [](const fs::path& p) { ASSERT_EQ(RawDb(p).Exec("PRAGMA user_version = -1"), SQLITE_OK); }},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    // An empty folder for each case, so that the single copy expected below can only come from
    // this damage.
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    {
      SqlitePreferences prefs(path());
      // At 40 characters each, the 300 values take some 12000 bytes, so the file reaches well past
      // the offset of 4096 that one of the damages writes from.
      for (int i = 0; i < 300; ++i)
        prefs.SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    damage.apply(path());
    // Read after the damage and before the store opens, to prove that the file is moved without
    // being altered first.
    auto damaged = test::Bytes(path());

    LogCapture log;
    {
      SqlitePreferences prefs(path());
      EXPECT_TRUE(log.Contains(LogLevel::Error, path().string()));
      EXPECT_TRUE(prefs.persistent());
      EXPECT_TRUE(prefs.Entries().empty());
      prefs.SetInt("fresh", 1);
    }
    auto copies = DamagedCopies(dir_.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(test::Bytes(copies[0]) == damaged) << "the copy is not the file as found";
    // Depends on the case names: only a name containing "log" expects the 5000 byte log to have
    // moved along with its database.
    bool hadLog = std::string_view(damage.name).find("log") != std::string_view::npos;
    if (hadLog) {
      EXPECT_EQ(fs::file_size(copies[0].string() + "-wal"), 5000u);
    }

    log.Clear();
    // The second start must find the new file sound, so there is still just one copy.
    SqlitePreferences reopened(path());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_EQ(DamagedCopies(dir_.path()).size(), 1u);
  }
}

TEST_F(SqlitePrefs, UnusableLocationKeepsWorkingInMemory) {
  dir_.Write("blocker", "a file where the data folder should be");
  LogCapture log;
  SqlitePreferences prefs(dir_ / "blocker" / "preferences.db");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "blocker"));
  EXPECT_FALSE(prefs.persistent());
  prefs.SetInt("coins", 3);
  prefs.Commit();
  EXPECT_EQ(prefs.GetInt("coins"), 3);
  // The blocking text is 38 bytes long, so the same size shows that nothing was written over it.
  EXPECT_EQ(fs::file_size(dir_ / "blocker"), 38u);
}

TEST_F(SqlitePrefs, FailedCommitIsLoggedOnceAndRetried) {
  SqlitePreferences prefs(path());
  RawDb other(path());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock

  LogCapture log;
  prefs.SetInt("coins", 3);
  prefs.Commit();
  // The lock is still held, so this commit fails as well but must not log again.
  prefs.Commit();
  EXPECT_EQ(log.Count("commit failed"), 1);
  EXPECT_EQ(prefs.GetInt("coins"), 3);

  ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  // Nothing was set since the failure, so this works only if the failed commit kept its changes
  // queued.
  prefs.Commit();
  SqlitePreferences reader(path());
  EXPECT_EQ(reader.GetInt("coins"), 3);
}

TEST_F(SqlitePrefs, UnreadableRowsAreLeftOutWithAWarning) {
  { SqlitePreferences create(path()); }
  {
    RawDb db(path());
    // One good row and four bad ones: an unknown type, text stored as an int, 2 to the power of
    // 40, which does not fit an int, and a blob stored as a string.
    ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES"
                      "('ok', 'int', 4), ('bool', 'bool', 1), ('text.int', 'int', 'four'),"
                      "('huge', 'int', 1099511627776), ('blob', 'string', x'00')"),
              SQLITE_OK);
  }
  LogCapture log;
  SqlitePreferences prefs(path());
  EXPECT_EQ(prefs.Entries(), (std::vector<PrefEntry>{{"ok", PrefType::Int, 4}}));
  EXPECT_EQ(log.Count("left out key"), 4);  // all but "ok"
  // Bad rows do not make the file damaged, so it stays where it is.
  EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
}

}  // namespace
}  // namespace hr
