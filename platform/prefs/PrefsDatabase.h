#pragma once
#include <filesystem>
#include <map>
#include <memory>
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
};

// One open SQLite connection to a preferences file, with its statements prepared once.
class PrefsDatabase {
 public:
  // Opens or creates the file, checks it and reads every row. Null on failure, with `error` set.
  // Rows of an unknown type or a value that does not fit it are logged and left out.
  static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& path,
                                             std::vector<PrefEntry>& rows, PrefsDbError& error);
  class Key {
    friend class PrefsDatabase;
    Key() = default;
  };
  PrefsDatabase(Key, sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // All of `changes` in one transaction, or nothing (rolled back) with `error` set.
  bool Apply(const PrefChanges& changes, PrefsDbError& error);

 private:
  struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

  void KeepFilesOnClose();
  bool Setup(std::vector<PrefEntry>& rows, PrefsDbError& error);
  bool Check(PrefsDbError& error);
  bool ReadRows(std::vector<PrefEntry>& rows, PrefsDbError& error);
  std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt) const;
  bool Prepare(Stmt& stmt, const char* sql, PrefsDbError& error);
  bool Exec(const char* sql, PrefsDbError& error);
  bool Run(const Stmt& stmt, PrefsDbError& error);
  bool Write(const std::string& key, const std::optional<PrefValue>& value, PrefsDbError& error);
  PrefsDbError LastError() const;

  sqlite3* db_;
  std::filesystem::path path_;
  Stmt begin_, commit_, rollback_, clear_, upsert_, erase_;
};

}  // namespace hr
