#pragma once
#include <filesystem>
#include <memory>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/PrefsDatabase.h"

namespace hr {

// Preferences in an SQLite file. Reads come from a map loaded at open; writes change the map at
// once and are queued until Commit, which writes them in one transaction.
// A damaged file is logged and renamed to "<name>.damaged-<unix time>" (with its -wal, -shm and
// -journal), then a fresh file is made. When no file can be used (locked, read-only, missing
// folder) the store logs it and keeps working in memory. A failed commit is logged and its changes
// stay queued for the next one.
class SqlitePreferences : public Preferences {
 public:
  explicit SqlitePreferences(std::filesystem::path path);
  ~SqlitePreferences() override;  // commits what is still queued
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
  void Commit() override;
  void Save() override { Commit(); }

  // False once the store fell back to memory: nothing written from then on outlives the process.
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Set(std::string_view key, PrefValue value);
  void Open();
  std::unique_ptr<PrefsDatabase> TryOpen(PrefsDbError& error);
  bool MoveAside();

  std::filesystem::path path_;
  MemoryPreferences cache_;
  PrefChanges pending_;
  std::unique_ptr<PrefsDatabase> db_;
  int failedCommits_ = 0;  // in a row; only the first of a run is logged
};

}  // namespace hr
