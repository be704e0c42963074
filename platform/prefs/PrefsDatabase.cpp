#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"

namespace hr {
namespace {

// No declared type on `value`, so SQLite keeps each value in the class it was bound with. The
// layout number goes in with the table, so a file never has one without the other.
constexpr const char* kCreate =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT";
static_assert(PrefsDatabase::kLayout == 1, "kCreate and the syncer write the layout number");

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A path as the path part of an SQLite file: URI.
std::string UriPath(const std::filesystem::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  std::string out;
  for (unsigned char c : (ec ? path : full).string()) {
    bool plain = std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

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

// One byte of the file's header; -1 when the file is shorter or cannot be read.
int HeaderByte(const std::filesystem::path& path, std::streamoff at) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  return in.seekg(at) && in.get(c) ? static_cast<unsigned char>(c) : -1;
}

}  // namespace

// After each commit it hears of, and once more before it ends: folds the log into the file
// (syncing both), then starts the log over with a write of its own. A log folded in whole is
// otherwise started over by the next commit, which syncs the log's new header on the game thread.
// A commit waits for it only while it starts the log over (`busy`): one sync of a small header.
class PrefsDatabase::Syncer {
 public:
  Syncer(sqlite3* db, std::mutex& busy) : db_(db), busy_(busy), thread_([this] { Run(); }) {}
  ~Syncer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
  }
  void Committed() {
    {
      std::lock_guard lock(mutex_);
      ++commits_;
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    uint64_t synced = 0;
    bool behind = false;  // the last try left part of the log unsynced
    std::unique_lock lock(mutex_);
    for (;;) {
      auto news = [&] { return stop_ || commits_ != synced; };
      if (behind)
        wake_.wait_for(lock, std::chrono::milliseconds(50), news);
      else
        wake_.wait(lock, news);
      if (stop_ && commits_ == synced) return;  // closing the file folds what is left
      synced = commits_;
      lock.unlock();
      behind = !Sync();
      lock.lock();
    }
  }

  // False when part of the log is left: a busy moment, another program reading.
  bool Sync() {
    int logged = 0, folded = 0;
    // Passive: never waits for the game's connection.
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) !=
        SQLITE_OK)
      return false;
    if (logged <= 0) return true;
    if (folded != logged) return false;
    std::lock_guard hold(busy_);
    // Rewrites the layout number it already holds: the smallest write that starts the log over.
    // Only the new header is synced; the next checkpoint syncs the rest.
    sqlite3_exec(db_, "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT", nullptr, nullptr,
                 nullptr);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
  }

  sqlite3* db_;
  std::mutex& busy_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t commits_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is set
};

void PrefsDatabase::StmtDeleter::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::filesystem::path& path, Mode mode,
                                                   std::chrono::milliseconds wait,
                                                   std::vector<PrefEntry>& rows,
                                                   PrefsDbError& error) {
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  if (mode == Mode::Immutable) {
    // Reads the main file only, without locks or shared memory: for a folder nobody can write in.
    rc = sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &raw,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    int flags =
        mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  }
  if (rc != SQLITE_OK) {
    error = raw ? PrefsDbError{sqlite3_extended_errcode(raw), sqlite3_errmsg(raw)}
                : PrefsDbError{rc, sqlite3_errstr(rc)};
    sqlite3_close(raw);
    return nullptr;
  }
  auto db = std::make_unique<PrefsDatabase>(Key(), raw, path);
  db->SetWait(wait);
  if (!db->Setup(mode, rows, error)) {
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

PrefsDatabase::PrefsDatabase(Key, sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

// The statements are finalized after this body; close_v2 waits for them before closing the file.
PrefsDatabase::~PrefsDatabase() {
  syncer_.reset();  // its last checkpoint before the close folds the log away
  sqlite3_close_v2(db_);
}

int PrefsDatabase::OnBusy(void* self, int attempts) {
  auto& db = *static_cast<PrefsDatabase*>(self);
  if (db.wait_.count() <= 0) return 0;
  auto now = std::chrono::steady_clock::now();
  if (attempts == 0) {
    db.busySince_ = now;
    Log::Warning("Preferences " + db.path_.string() +
                 ": locked by another program, waiting up to " + std::to_string(db.wait_.count()) +
                 " ms");
  }
  if (now - db.busySince_ >= db.wait_) return 0;
  sqlite3_sleep(10);
  return 1;
}

bool PrefsDatabase::Setup(Mode mode, std::vector<PrefEntry>& rows, PrefsDbError& error) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &PrefsDatabase::OnBusy, this);
  bool writable = mode == Mode::ReadWrite;
  // SQLite opens a file it may not write read-only without saying so.
  if (writable && sqlite3_db_readonly(db_, "main") == 1) {
    error = {SQLITE_READONLY, "the file is read-only"};
    return false;
  }
  // Only reads until the file passed: a damaged file must be moved aside as it was found.
  bool fresh = false, numbered = false;
  if (!Check(error)) return false;
  // So does a header naming a write format SQLite does not know, seen once the header is read:
  // that is damage, not the file's mode.
  if (writable && sqlite3_db_readonly(db_, "main") == 1) {
    error = {SQLITE_CORRUPT, "its header names write format " +
                                 std::to_string(HeaderByte(path_, 18)) +
                                 ", which SQLite cannot write"};
    return false;
  }
  if (!CheckLayout(fresh, numbered, error)) return false;
  if (writable) {
    // WAL: a kill mid-commit leaves the last committed state.
    if (!Exec("PRAGMA journal_mode=WAL", error)) return false;
    if (!Exec("PRAGMA synchronous=FULL", error)) return false;
    if (!numbered && !Exec(kCreate, error)) {
      PrefsDbError ignored;
      if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
      return false;
    }
  }
  if (fresh && !writable) return true;  // nothing saved yet
  if (!ReadRows(rows, error)) return false;
  if (!writable) return true;
  if (!(Prepare(begin_, "BEGIN IMMEDIATE", error) && Prepare(commit_, "COMMIT", error) &&
        Prepare(rollback_, "ROLLBACK", error) && Prepare(clear_, "DELETE FROM prefs", error) &&
        Prepare(upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                error) &&
        Prepare(erase_, "DELETE FROM prefs WHERE key = ?1", error)))
    return false;
  StartSyncer();
  return true;
}

// Without a second connection every commit keeps its own full sync.
void PrefsDatabase::StartSyncer() {
  sqlite3* other = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(other);
    return;
  }
  PrefsDbError ignored;
  // Normal: a checkpoint still syncs the log before it and the file after it.
  if (sqlite3_exec(other, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      !Exec("PRAGMA synchronous=NORMAL", ignored)) {
    sqlite3_close(other);
    return;
  }
  Exec("PRAGMA wal_autocheckpoint=0", ignored);  // the syncer's work, off the game thread
  sqlite3_busy_timeout(other, 50);
  syncer_ = std::make_unique<Syncer>(other, syncing_);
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

bool PrefsDatabase::CheckLayout(bool& fresh, bool& numbered, PrefsDbError& error) {
  Stmt stmt;
  if (!Prepare(stmt, "PRAGMA user_version", error)) return false;
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
    error = LastError();
    return false;
  }
  int version = sqlite3_column_int(stmt.get(), 0);
  if (version < 0) {
    error = {SQLITE_CORRUPT, "its layout number " + std::to_string(version) + " is below 0"};
    return false;
  }
  if (version > kLayout) {
    error = {0,
             "it was saved by a newer version of the game (layout " + std::to_string(version) +
                 ", this version reads layout " + std::to_string(kLayout) + ")",
             true};
    return false;
  }
  numbered = version == kLayout;
  std::vector<std::string> tables;
  if (!Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
              "ESCAPE '\\' ORDER BY name",
              0, tables, error))
    return false;
  fresh = tables.empty();
  if (fresh) {
    numbered = false;
    return true;
  }
  if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
    error = {0, "it holds tables of another program (" + Join(tables) + "), no saved progress",
             true};
    return false;
  }
  std::vector<std::string> columns;
  if (!Column("PRAGMA table_info(prefs)", 1, columns, error)) return false;
  if (columns != std::vector<std::string>{"key", "type", "value"}) {
    error = {0, "its table 'prefs' has the columns (" + Join(columns) + "), not (key, type, value)",
             true};
    return false;
  }
  return true;
}

bool PrefsDatabase::Column(const char* sql, int col, std::vector<std::string>& out,
                           PrefsDbError& error) {
  Stmt stmt;
  if (!Prepare(stmt, sql, error)) return false;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) out.push_back(ColumnText(stmt.get(), col));
  if (rc == SQLITE_DONE) return true;
  error = LastError();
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
  std::lock_guard hold(syncing_);
  if (!Run(begin_, error)) return false;
  bool ok = !changes.clearAll || Run(clear_, error);
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    ok = Write(it->first, it->second, error);
  }
  ok = ok && Run(commit_, error);
  if (ok) {
    if (syncer_) syncer_->Committed();
    return true;
  }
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
