#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/prefs/FolderLock.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using Result = FolderLock::Result;

// What lies at the lock file's place decides whether the guard can hold; a file that is there
// but cannot serve is refused, never passed over as if locks could not work here.
TEST(FolderLock, WhatTheLockFileIsDecidesTheResult) {
  test::TempDir dir;
  auto target = dir.Write("target", "");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    Result result;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing yet", [](const fs::path&) {}, Result::Locked, ""},
      {"a plain file", [](const fs::path& f) { std::ofstream(f) << "x"; }, Result::Locked, ""},
      // Either still excludes a second holder.
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       Result::Locked, ""},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, Result::Locked, ""},
      {"a symlink to a file", [&](const fs::path& f) { fs::create_symlink(target, f); },
       Result::Refused, "is a symbolic link"},
      {"a dangling symlink", [&](const fs::path& f) { fs::create_symlink(dir / "none", f); },
       Result::Refused, "is a symbolic link"},
      {"a symlink to a folder",
       [&](const fs::path& f) { fs::create_directory_symlink(dir.path(), f); }, Result::Refused,
       "is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = dir / (std::string("lock-") + c.what);
    c.make(file);
    FolderLock lock(file);
    EXPECT_EQ(lock.result(), c.result) << lock.error();
    EXPECT_NE(lock.error().find(c.reason), std::string::npos) << lock.error();
    if (c.result == Result::Locked) EXPECT_EQ(FolderLock(file).result(), Result::HeldElsewhere);
  }
}

TEST(FolderLock, AFolderWhereNoLockFileCanBeMadeIsOnlyUnavailable) {
  test::TempDir dir;
  FolderLock lock(dir / "missing/hidden-route.lock");
  EXPECT_EQ(lock.result(), Result::Unavailable);
  EXPECT_NE(lock.error().find("missing/hidden-route.lock"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace hr
