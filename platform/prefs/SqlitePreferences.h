#pragma once
#include <filesystem>
#include <memory>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/PrefsDatabase.h"

namespace hr {

// Preferences in an SQLite file. Reads come from a map loaded at open; writes change the map at
// once and are queued until Commit, which writes them in one transaction.
// Opening waits a while for a lock held by another program. A damaged file is logged and renamed
// to "<name>.damaged-<unix time>" (with its -wal, -shm and -journal) exactly as found, then a fresh
// file is made. A sound file that cannot be written (read-only file or folder, full disk) is read
// and shown, and the store says once that this session is not saved. So is a file another program
// still holds after the wait; commits try to take it again now and then, and once one does, the
// session's changes are written over what that program left. A file of another table
// layout, or a path that is no usable file (a folder, a dangling link, a device, a pipe), is
// reported once and left as it is; the store then keeps this session in memory. A failed commit
// is logged and its changes stay queued for the next one.
class SqlitePreferences : public Preferences {
 public:
  enum class Access { ReadWrite, ReadOnly };
  enum class State {
    Persistent,  // saved progress read, changes are written
    ReadOnly,    // saved progress read, changes last only as long as the process
    MemoryOnly,  // nothing could be read; changes last only as long as the process
  };

  explicit SqlitePreferences(std::filesystem::path path, Access access = Access::ReadWrite);
  ~SqlitePreferences() override;  // saves what is still queued
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int GetInt(std::string_view key, int def = 0) const override { return cache_.GetInt(key, def); }
  float GetFloat(std::string_view key, float def = 0) const override {
    return cache_.GetFloat(key, def);
  }
  std::string GetString(std::string_view key, std::string_view def = "") const override {
    return cache_.GetString(key, def);
  }
  void SetInt(std::string_view key, int value) override { Set(key, value); }
  void SetFloat(std::string_view key, float value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Set(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() const override { return cache_.Entries(); }
  // Once per frame: never waits for a lock held elsewhere, a busy store is tried again next frame.
  void Commit() override;
  // Waits a while for a lock held elsewhere.
  void Save() override;

  State state() const { return state_; }
  // False unless changes are written: nothing written from then on outlives the process.
  bool persistent() const { return state_ == State::Persistent; }
  const std::filesystem::path& path() const { return path_; }

  // How long opening and Save wait for a lock held by another program.
  static constexpr std::chrono::milliseconds kLockWait{5000};
  // How often a file held by another program is tried again.
  static constexpr std::chrono::milliseconds kLockRetry{1000};

 private:
  void Set(std::string_view key, PrefValue value);
  void Open(Access access);
  bool OpenReadOnly(PrefsDbError& error);
  std::unique_ptr<PrefsDatabase> TryOpen(PrefsDatabase::Mode mode, PrefsDbError& error,
                                         std::chrono::milliseconds wait = kLockWait);
  bool TakeOver();
  bool MoveAside();

  std::filesystem::path path_;
  MemoryPreferences cache_;
  PrefChanges pending_;
  std::unique_ptr<PrefsDatabase> db_;
  State state_ = State::MemoryOnly;
  int failedCommits_ = 0;   // in a row; only the first of a run is logged
  bool lockedOut_ = false;  // another program held the file: changes wait to be written
  std::chrono::steady_clock::time_point nextTry_;
};

}  // namespace hr
