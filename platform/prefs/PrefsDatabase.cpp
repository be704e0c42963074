#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/base/Log.h"

namespace hr {
namespace {

// No declared type on `value`, so SQLite keeps each value in the class it was bound with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

std::optional<PrefType> ParseType(std::string_view text) {
  for (auto type : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (text == ToString(type)) return type;
  }
  return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

// Built in place: GCC 12 sees a moved-from temporary variant as maybe uninitialized.
template <class T, class V>
std::optional<PrefValue> Make(V&& v) {
  return std::optional<PrefValue>(std::in_place, std::in_place_type<T>, std::forward<V>(v));
}

}  // namespace

void PrefsDatabase::StmtDeleter::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::filesystem::path& path,
                                                   std::vector<PrefEntry>& rows,
                                                   PrefsDbError& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = raw ? PrefsDbError{sqlite3_extended_errcode(raw), sqlite3_errmsg(raw)}
                : PrefsDbError{rc, sqlite3_errstr(rc)};
    sqlite3_close(raw);
    return nullptr;
  }
  auto db = std::make_unique<PrefsDatabase>(Key(), raw, path);
  if (!db->Setup(rows, error)) {
    db->KeepFilesOnClose();
    return nullptr;
  }
  return db;
}

// A file that failed its checks is moved aside as found: closing must not fold its log into it or
// delete the log.
void PrefsDatabase::KeepFilesOnClose() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  int keep = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
}

// The statements are finalized after this body; close_v2 waits for them before closing the file.
PrefsDatabase::~PrefsDatabase() { sqlite3_close_v2(db_); }

bool PrefsDatabase::Setup(std::vector<PrefEntry>& rows, PrefsDbError& error) {
  sqlite3_extended_result_codes(db_, 1);
  // WAL with a full sync per commit: a committed frame survives a kill and a power cut, and a
  // kill mid-commit leaves the last committed state.
  if (!Exec("PRAGMA journal_mode=WAL", error)) return false;
  if (!Exec("PRAGMA synchronous=FULL", error)) return false;
  if (!Check(error)) return false;
  if (!Exec(kSchema, error)) return false;
  if (!ReadRows(rows, error)) return false;
  return Prepare(begin_, "BEGIN IMMEDIATE", error) && Prepare(commit_, "COMMIT", error) &&
         Prepare(rollback_, "ROLLBACK", error) && Prepare(clear_, "DELETE FROM prefs", error) &&
         Prepare(upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                 error) &&
         Prepare(erase_, "DELETE FROM prefs WHERE key = ?1", error);
}

bool PrefsDatabase::Check(PrefsDbError& error) {
  Stmt stmt;
  if (!Prepare(stmt, "PRAGMA quick_check", error)) return false;
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) {
    error = LastError();
    return false;
  }
  std::string verdict = ColumnText(stmt.get(), 0);
  if (verdict == "ok") return true;
  error = {SQLITE_CORRUPT, "quick_check: " + verdict};
  return false;
}

bool PrefsDatabase::ReadRows(std::vector<PrefEntry>& rows, PrefsDbError& error) {
  Stmt stmt;
  if (!Prepare(stmt, "SELECT key, type, value FROM prefs", error)) return false;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::string key = ColumnText(stmt.get(), 0);
    auto value = ReadValue(stmt.get());
    if (!value) {
      Log::Warning("Preferences " + path_.string() + ": left out key '" + key +
                   "', its value does not read as type '" + ColumnText(stmt.get(), 1) + "'");
      continue;
    }
    rows.push_back({std::move(key), TypeOf(*value), std::move(*value)});
  }
  if (rc == SQLITE_DONE) return true;
  error = LastError();
  return false;
}

std::optional<PrefValue> PrefsDatabase::ReadValue(sqlite3_stmt* stmt) const {
  auto type = ParseType(ColumnText(stmt, 1));
  if (!type) return std::nullopt;
  int cls = sqlite3_column_type(stmt, 2);
  switch (*type) {
    case PrefType::Int: {
      if (cls != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return Make<int>(static_cast<int>(v));
    }
    case PrefType::Float:
      // SQLite stores a bound NaN as NULL.
      if (cls == SQLITE_NULL) return Make<float>(std::numeric_limits<float>::quiet_NaN());
      if (cls != SQLITE_FLOAT) return std::nullopt;
      return Make<float>(static_cast<float>(sqlite3_column_double(stmt, 2)));
    case PrefType::String:
      if (cls != SQLITE_TEXT) return std::nullopt;
      return Make<std::string>(ColumnText(stmt, 2));
  }
  return std::nullopt;
}

bool PrefsDatabase::Apply(const PrefChanges& changes, PrefsDbError& error) {
  if (!Run(begin_, error)) return false;
  bool ok = !changes.clearAll || Run(clear_, error);
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    ok = Write(it->first, it->second, error);
  }
  ok = ok && Run(commit_, error);
  if (ok) return true;
  // Some failures (a full disk, I/O errors) already ended the transaction.
  if (!sqlite3_get_autocommit(db_)) {
    PrefsDbError ignored;
    Run(rollback_, ignored);
  }
  return false;
}

bool PrefsDatabase::Write(const std::string& key, const std::optional<PrefValue>& value,
                          PrefsDbError& error) {
  auto bindKey = [&](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  };
  if (!value) {
    bindKey(erase_.get());
    return Run(erase_, error);
  }
  sqlite3_stmt* stmt = upsert_.get();
  bindKey(stmt);
  sqlite3_bind_text(stmt, 2, ToString(TypeOf(*value)), -1, SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int64(stmt, 3, *i);
  if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(stmt, 3, *f);
  if (const std::string* s = std::get_if<std::string>(&*value)) {
    sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  }
  return Run(upsert_, error);
}

bool PrefsDatabase::Prepare(Stmt& stmt, const char* sql, PrefsDbError& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    error = LastError();
    sqlite3_finalize(raw);
    return false;
  }
  stmt.reset(raw);
  return true;
}

bool PrefsDatabase::Exec(const char* sql, PrefsDbError& error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = LastError();
  return false;
}

bool PrefsDatabase::Run(const Stmt& stmt, PrefsDbError& error) {
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_DONE) error = LastError();
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  return rc == SQLITE_DONE;
}

PrefsDbError PrefsDatabase::LastError() const {
  return {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

}  // namespace hr
