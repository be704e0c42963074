#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

// What a commit writes: an optional wipe first, then each key set (value) or deleted (nullopt).
struct PrefChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<PrefValue>, std::less<>> keys;
  bool empty() const { return !clearAll && keys.empty(); }
};

struct PrefsDbError {
  int code = 0;  // SQLite's extended result code
  std::string message;
  bool otherLayout = false;  // a sound file whose tables this version does not read
};

// One open SQLite connection to a preferences file, with its statements prepared once. Read-write,
// a commit reaches the file's log without waiting for the disk: it survives a kill or a crash of
// the game at once. A second connection on a thread of its own then folds the log into the file
// with full syncs, so a power cut loses at most the commits of the last moments and never damages
// the file. A sync of the disk can take 100 ms and more; a commit waits for one only when it meets
// that thread starting the log over.
class PrefsDatabase {
 public:
  // Layout of the tables this version writes, kept in the file's user_version. Files of version 0
  // with our table are from before layouts were numbered and take the number on open.
  static constexpr int kLayout = 1;

  enum class Mode { ReadWrite, ReadOnly, Immutable };

  // Opens (read-write: or creates) the file, checks it and reads every row. Null on failure, with
  // `error` set. Nothing is written to a file before it passed its checks. Rows of an unknown type
  // or a value that does not fit it are logged and left out. A lock held elsewhere is waited for
  // up to `wait`.
  static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& path, Mode mode,
                                             std::chrono::milliseconds wait,
                                             std::vector<PrefEntry>& rows, PrefsDbError& error);
  class Key {
    friend class PrefsDatabase;
    Key() = default;
  };
  PrefsDatabase(Key, sqlite3* db, std::filesystem::path path);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // All of `changes` in one transaction, or nothing (rolled back) with `error` set.
  bool Apply(const PrefChanges& changes, PrefsDbError& error);
  // How long a lock held by another connection is waited for before a call fails as busy.
  void SetWait(std::chrono::milliseconds wait) { wait_ = wait; }

 private:
  class Syncer;
  struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

  static int OnBusy(void* self, int attempts);
  void KeepFilesOnClose();
  bool Setup(Mode mode, std::vector<PrefEntry>& rows, PrefsDbError& error);
  void StartSyncer();
  bool Check(PrefsDbError& error);
  // False with `error` for a layout we do not read; `fresh` for a file with no tables at all.
  bool CheckLayout(bool& fresh, bool& numbered, PrefsDbError& error);
  bool Column(const char* sql, int col, std::vector<std::string>& out, PrefsDbError& error);
  bool ReadRows(std::vector<PrefEntry>& rows, PrefsDbError& error);
  std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt) const;
  bool Prepare(Stmt& stmt, const char* sql, PrefsDbError& error);
  bool Exec(const char* sql, PrefsDbError& error);
  bool Run(const Stmt& stmt, PrefsDbError& error);
  bool Write(const std::string& key, const std::optional<PrefValue>& value, PrefsDbError& error);
  PrefsDbError LastError() const;

  sqlite3* db_;
  std::filesystem::path path_;
  std::chrono::milliseconds wait_{0};
  std::chrono::steady_clock::time_point busySince_;
  Stmt begin_, commit_, rollback_, clear_, upsert_, erase_;
  std::mutex syncing_;              // held by the syncer while it starts the log over
  std::unique_ptr<Syncer> syncer_;  // read-write only
};

}  // namespace hr
