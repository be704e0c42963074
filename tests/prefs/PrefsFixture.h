/*
 * Lets the store tests look at preferences.db from outside the store, through its raw bytes, a
 * plain SQLite connection and the list of copies moved aside. The fixture gives each test its own
 * folder, and with it a fresh path.
 */
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace hr::test {

// Moved-aside copies of preferences.db in a folder (not their -wal/-shm).
inline std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  // The order of the entries is unspecified, and a missing folder throws.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    auto name = e.path().filename().string();
    if (name.starts_with("preferences.db.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      out.push_back(e.path());
    }
  }
  return out;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A raw connection, to see or hold the file the way another process would.
class RawDb {
 public:
  // SQLite creates the file on first write if it is missing, so a test can also build a database
  // from nothing.
  explicit RawDb(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // Returns -1 when the query fails or has no row, so a stored -1 looks the same.
  int Int(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqlitePrefs : public ::testing::Test {
 protected:
  std::filesystem::path path() const { return dir_ / "preferences.db"; }
  TempDir dir_;
};

}  // namespace hr::test
