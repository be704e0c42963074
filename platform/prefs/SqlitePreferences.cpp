/*
 * Keeps a key-value store usable whatever the condition of its SQLite file. Opening runs in the
 * constructor: the path is vetted, a read-write connection is tried, and the kind of failure
 * decides between showing the file as it is, waiting for a lock to go, or moving the file aside
 * and starting fresh. Every connection comes from TryOpen, which also refills cache_ with the rows
 * read. After that, changes go to both cache_ and pending_, and Commit hands pending_ to db_ when
 * there is one. With no db_, lockedOut_ decides whether the queue waits or is dropped.
 */
#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/base/Log.h"

namespace hr {
namespace {

// Failures of the surroundings rather than of the file: moving the file aside would not help.
bool IsEnvironmentFailure(int code) {
  // Tested before the mask below, which would reduce this extended code to plain SQLITE_IOERR and
  // so count a truncated file as a failure of the surroundings.
  if (code == SQLITE_IOERR_SHORT_READ) return false;  // the file is shorter than it claims
  // Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xff gives 5, SQLITE_BUSY.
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

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

constexpr const char* kNotSaved = "this session is not saved";

const char* Remedy(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR: return "Free some disk space, then start again to save.";
    default: return "Make the file and its folder writable, then start again to save.";
  }
}

bool IsRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Why a path cannot hold the store, in words a player can act on; empty when it can (or will once
// created).
std::string UnusablePath(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at a link itself, so a dangling link counts as present and gets its own message
  // below; stat would report it as a missing file.
  if (::lstat(path.c_str(), &st) != 0) {
    // Both codes mean there is nothing at the path yet. ENOTDIR comes up when a parent is a plain
    // file: for "save/game/prefs" with "save" a file, the loop climbs past "save/game" and names
    // "save".
    if (errno != ENOENT && errno != ENOTDIR) return std::strerror(errno);
    // The nearest part of the path that exists must be a folder.
    for (auto dir = path.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      struct stat up {};
      if (::stat(dir.c_str(), &up) != 0) {
        // The parent of the root is the root itself, so without this the climb would not end. A
        // relative path ends at the empty parent instead.
        if (dir == dir.parent_path()) break;
        continue;
      }
      if (!S_ISDIR(up.st_mode))
        return "its folder " + dir.string() + " is a file, not a folder; move or rename it";
      break;
    }
    return {};
  }
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(path, ec);
    // Following the link also overwrites st, so the type checks below judge what the link points
    // to.
    if (::stat(path.c_str(), &st) != 0)
      return "it is a link to " + target.string() + ", which does not exist; remove the link";
  }
  const char* what = nullptr;
  if (S_ISDIR(st.st_mode)) what = "a folder";
  if (S_ISFIFO(st.st_mode)) what = "a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) what = "a device";
  if (S_ISSOCK(st.st_mode)) what = "a socket";
  if (!what && !S_ISREG(st.st_mode)) what = "something other than a file";
  if (!what) {
    // Only reading is demanded here. A file that cannot be written passes, and Open then falls
    // back to showing it.
    if (::access(path.c_str(), R_OK) != 0)
      return std::string("it cannot be read (") + std::strerror(errno) + "); make it readable";
    return {};
  }
  return std::string("it is ") + what + ", not a save file; move or rename it";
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

SqlitePreferences::SqlitePreferences(std::filesystem::path path, Access access)
    : path_(std::move(path)) {
  Open(access);
}

// Runs while db_ is still open, since members are destroyed after this body. A store still locked
// out gets one last try at taking the file over.
SqlitePreferences::~SqlitePreferences() { Save(); }

// Each early return leaves state_ as MemoryOnly unless it was set on the way, so a failed open
// still gives a working store for the session.
void SqlitePreferences::Open(Access access) {
  if (auto why = UnusablePath(path_); !why.empty()) {
    Log::Error("Saved progress cannot be kept in " + path_.string() + ": " + why + "; " +
               kNotSaved);
    return;
  }
  PrefsDbError error;
  if (access == Access::ReadOnly) {
    if (!OpenReadOnly(error))
      Log::Error("Saved progress cannot be read: " + Describe(path_, error));
    return;
  }
  std::vector<std::filesystem::path> made;  // by this open: an empty store a full disk cut short
  // The empty suffix comes first, so made[0] equals path_ exactly when the main file was missing
  // before this open.
  for (const char* side : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    if (!std::filesystem::exists(WithSuffix(path_, side), ec) && !ec)
      made.push_back(WithSuffix(path_, side));
  }
  db_ = TryOpen(PrefsDatabase::Mode::ReadWrite, error);
  if (db_) {
    state_ = State::Persistent;
    return;
  }
  std::error_code ec;
  // Removes leftovers only if the main file was absent before and has zero bytes now. A file that
  // was already there stays, even an empty one.
  if (!made.empty() && made[0] == path_ && std::filesystem::file_size(path_, ec) == 0 && !ec)
    for (const auto& file : made) std::filesystem::remove(file, ec);
  // Decided before any look at the code, so that a sound file of another layout cannot reach
  // MoveAside below.
  if (error.otherLayout) {
    Log::Error("Saved progress in " + path_.string() + " is not used: " + error.message +
               ". The file is left as it is; " + kNotSaved);
    return;
  }
  if (IsBusy(error.code)) {
    // Never a first start over progress another program holds: read it past the lock, as it is
    // on disk, and take it when that program lets go.
    PrefsDbError readError;
    // No further wait here: the read-write attempt above has already spent kLockWait on the lock.
    bool shown = IsRegularFile(path_) &&
                 TryOpen(PrefsDatabase::Mode::Immutable, readError, std::chrono::milliseconds(0));
    if (shown) state_ = State::ReadOnly;
    // Makes Commit hold the queue for a later TakeOver instead of dropping it, even while state_
    // says ReadOnly.
    lockedOut_ = true;
    nextTry_ = std::chrono::steady_clock::now() + kLockRetry;
    Log::Error("Saved progress in " + path_.string() + " is locked by another program" +
               (shown ? "; it is shown, but " : ": ") + kNotSaved +
               " until that program lets go of it (" + error.message + ")");
    return;
  }
  if (IsEnvironmentFailure(error.code)) {
    // Never a fresh start over a file that holds progress: show what it holds.
    PrefsDbError readError;
    if (IsRegularFile(path_) && OpenReadOnly(readError)) {
      Log::Error("Saved progress in " + path_.string() + " is shown, but it cannot be written (" +
                 error.message + "): " + kNotSaved + ". " + Remedy(error.code));
      return;
    }
    auto folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    std::string hint = ::access(folder.c_str(), W_OK) != 0
                           ? " (make the folder " + folder.string() + " writable)"
                           : "";
    Log::Error("Saved progress cannot be kept: " + Describe(path_, error) + hint + "; " +
               kNotSaved);
    return;
  }
  Log::Error("Preferences file is damaged, moving it aside: " + Describe(path_, error));
  if (!MoveAside()) {
    Log::Error("Saved progress cannot be kept: could not move aside " + path_.string() + "; " +
               kNotSaved);
    return;
  }
  db_ = TryOpen(PrefsDatabase::Mode::ReadWrite, error);
  if (db_) {
    state_ = State::Persistent;
    return;
  }
  Log::Error("Saved progress cannot be kept: a fresh file failed too: " + Describe(path_, error) +
             "; " + kNotSaved);
}

// Reads the file without writing anything; the connection is not kept.
bool SqlitePreferences::OpenReadOnly(PrefsDbError& error) {
  // The connection closes at the end of this condition; the rows stay behind in cache_.
  if (TryOpen(PrefsDatabase::Mode::ReadOnly, error)) {
    state_ = State::ReadOnly;
    return true;
  }
  // Shared memory beside a WAL file cannot be made in a folder nobody may write in.
  if (error.otherLayout || !IsEnvironmentFailure(error.code)) return false;
  // Kept apart from `error`, so the caller reports why the ordinary read-only open failed, not the
  // fallback.
  PrefsDbError second;
  if (!TryOpen(PrefsDatabase::Mode::Immutable, second)) return false;
  state_ = State::ReadOnly;
  return true;
}

std::unique_ptr<PrefsDatabase> SqlitePreferences::TryOpen(PrefsDatabase::Mode mode,
                                                          PrefsDbError& error,
                                                          std::chrono::milliseconds wait) {
  std::error_code ec;
  // A failure to create the folders is not examined here; the open that follows fails and reports
  // it.
  if (mode == PrefsDatabase::Mode::ReadWrite && path_.has_parent_path())
    std::filesystem::create_directories(path_.parent_path(), ec);
  std::vector<PrefEntry> rows;
  auto db = PrefsDatabase::Open(path_, mode, wait, rows, error);
  if (!db) return nullptr;
  db->SetWait(std::chrono::milliseconds(0));
  // Reached only once the open has succeeded, so a failed attempt leaves the session's values in
  // cache_ untouched.
  cache_.DeleteAll();
  for (auto& row : rows) cache_.Set(row.key, std::move(row.value));
  return db;
}

bool SqlitePreferences::MoveAside() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  auto target = WithSuffix(path_, ".damaged-" + stamp);
  std::error_code ec;
  // rename replaces an existing target, so a free name is needed to keep earlier damaged copies:
  // with stamp 1700000000, ".damaged-1700000000", then ".damaged-1700000000-1", and so on.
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
    // The side files take the new main name plus their suffix, so SQLite still finds the log
    // belonging to the damaged copy.
    std::filesystem::rename(from, WithSuffix(target, side), ec);
    if (ec) std::filesystem::remove(from, ec);
    // remove resets ec when it succeeds, so an error here means both rename and removal failed.
    // Returning false keeps Open from creating a fresh file beside the old log.
    if (ec) {
      Log::Error("Preferences: cannot clear " + from.string() + ": " + ec.message());
      return false;
    }
  }
  return true;
}

void SqlitePreferences::Set(std::string_view key, PrefValue value) {
  cache_.Set(key, value);
  // A later change to the same key replaces the queued one, so a key set many times between
  // commits is written once.
  pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  // Queued as a deletion rather than taken out of pending_, because the file may hold a row for
  // the key.
  pending_.keys.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferences::DeleteAll() {
  cache_.DeleteAll();
  // The wipe covers whatever was queued before it, and later changes apply after it: Set a,
  // DeleteAll, Set b leaves clearAll with only b queued.
  pending_.keys.clear();
  pending_.clearAll = true;
}

// The file as the other program left it, with this session's changes over it.
bool SqlitePreferences::TakeOver() {
  PrefsDbError error;
  auto db = TryOpen(PrefsDatabase::Mode::ReadWrite, error, std::chrono::milliseconds(0));
  if (!db) {
    // False has two meanings, which Commit tells apart by lockedOut_: still set, the queue waits
    // for the next try; cleared, the file is given up and the queue dropped.
    if (IsBusy(error.code)) return false;
    lockedOut_ = false;
    Log::Error("Saved progress cannot be kept: " + Describe(path_, error) + "; " + kNotSaved);
    return false;
  }
  // TryOpen has just filled cache_ with the other program's rows. The replay follows the order of
  // a commit, wipe first and keys after; pending_ stays queued for Commit to write.
  if (pending_.clearAll) cache_.DeleteAll();
  for (const auto& [key, value] : pending_.keys) {
    if (value)
      cache_.Set(key, *value);
    else
      cache_.DeleteKey(key);
  }
  db_ = std::move(db);
  state_ = State::Persistent;
  lockedOut_ = false;
  Log::Info("Saved progress in " + path_.string() +
            " is no longer locked by another program: this session is saved from now on");
  return true;
}

void SqlitePreferences::Save() {
  // The zero time point lies in the past, so Commit tries the locked file now instead of waiting
  // out kLockRetry.
  if (lockedOut_) nextTry_ = {};
  if (db_) db_->SetWait(kLockWait);
  Commit();
  // Back to no waiting, so that the per-frame Commit does not stall on a lock.
  if (db_) db_->SetWait(std::chrono::milliseconds(0));
}

void SqlitePreferences::Commit() {
  if (pending_.empty()) return;
  if (!db_ && lockedOut_) {
    auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) return;
    nextTry_ = now + kLockRetry;
    if (!TakeOver() && lockedOut_) return;
  }
  if (!db_) {
    // No later commit could write these changes, so the queue is emptied rather than left to grow;
    // cache_ still serves them.
    pending_ = {};
    return;
  }
  PrefsDbError error;
  if (!db_->Apply(pending_, error)) {
    // A run of 120 failing frames logs one error here and, on success, one line naming 120
    // attempts. pending_ is kept whole, since Apply rolled everything back.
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
