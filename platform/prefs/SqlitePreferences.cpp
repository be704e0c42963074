#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/base/Log.h"

namespace hr {
namespace {

// Failures of the surroundings rather than of the file: moving the file aside would not help.
bool IsEnvironmentFailure(int code) {
  if (code == SQLITE_IOERR_SHORT_READ) return false;  // the file is shorter than it claims
  switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_AUTH: return true;
    default: return false;
  }
}

std::string Describe(const std::filesystem::path& path, const PrefsDbError& error) {
  return path.string() + ": " + error.message + " (SQLite code " + std::to_string(error.code) + ")";
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  auto out = path;
  out += suffix;
  return out;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path path) : path_(std::move(path)) {
  Open();
}

SqlitePreferences::~SqlitePreferences() { Commit(); }

void SqlitePreferences::Open() {
  PrefsDbError error;
  db_ = TryOpen(error);
  if (db_) return;
  if (IsEnvironmentFailure(error.code)) {
    Log::Error("Preferences cannot be opened, keeping them in memory only: " +
               Describe(path_, error));
    return;
  }
  Log::Error("Preferences file is damaged, moving it aside: " + Describe(path_, error));
  if (!MoveAside()) {
    Log::Error("Preferences kept in memory only: could not move aside " + path_.string());
    return;
  }
  db_ = TryOpen(error);
  if (!db_) {
    Log::Error("Preferences kept in memory only: a fresh file failed too: " +
               Describe(path_, error));
  }
}

std::unique_ptr<PrefsDatabase> SqlitePreferences::TryOpen(PrefsDbError& error) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::vector<PrefEntry> rows;
  auto db = PrefsDatabase::Open(path_, rows, error);
  if (!db) return nullptr;
  cache_.DeleteAll();
  for (auto& row : rows) cache_.Set(row.key, std::move(row.value));
  return db;
}

bool SqlitePreferences::MoveAside() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  auto target = WithSuffix(path_, ".damaged-" + stamp);
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n) {
    target = WithSuffix(path_, ".damaged-" + stamp + "-" + std::to_string(n));
  }
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    Log::Error("Preferences: renaming " + path_.string() + " failed: " + ec.message());
    return false;
  }
  Log::Warning("Preferences: damaged file kept as " + target.string());
  // A stale log next to a fresh file would be replayed into it.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    auto from = WithSuffix(path_, side);
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, WithSuffix(target, side), ec);
    if (ec) std::filesystem::remove(from, ec);
    if (ec) {
      Log::Error("Preferences: cannot clear " + from.string() + ": " + ec.message());
      return false;
    }
  }
  return true;
}

void SqlitePreferences::Set(std::string_view key, PrefValue value) {
  cache_.Set(key, value);
  pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  pending_.keys.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferences::DeleteAll() {
  cache_.DeleteAll();
  pending_.keys.clear();
  pending_.clearAll = true;
}

void SqlitePreferences::Commit() {
  if (pending_.empty()) return;
  if (!db_) {
    pending_ = {};
    return;
  }
  PrefsDbError error;
  if (!db_->Apply(pending_, error)) {
    if (failedCommits_++ == 0) {
      Log::Error("Preferences commit failed, will retry every frame: " + Describe(path_, error));
    }
    return;
  }
  if (failedCommits_ > 0) {
    Log::Info("Preferences committed after " + std::to_string(failedCommits_) +
              " failed attempts: " + path_.string());
  }
  failedCommits_ = 0;
  pending_ = {};
}

}  // namespace hr
