#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "platform/base/FileText.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Files(const fs::path& dir) { return {fs::directory_iterator(dir), {}}; }

TEST(FileTextTest, AReplacementIsWholeOrTheOldFileStays) {
  test::TempDir dir;
  auto file = dir.Write("a.txt", "old");
  EXPECT_EQ(WriteFileAtomically(file, std::string("new\0bytes", 9)), "");
  EXPECT_EQ(ReadFileText(file), std::string("new\0bytes", 9));

  auto error = ReplaceFileAtomically(file, [](const fs::path& temp) {
    std::ofstream(temp) << "half";
    return std::string("encoder gave up");
  });
  EXPECT_EQ(error, "encoder gave up");
  EXPECT_EQ(ReadFileText(file), std::string("new\0bytes", 9));
  EXPECT_EQ(Files(dir.path()), std::vector<fs::path>{file});

  EXPECT_NE(WriteFileAtomically(dir / "missing/b.txt", "x"), "");
  EXPECT_EQ(ReadFileText(dir / "missing/b.txt"), std::nullopt);
  EXPECT_EQ(Files(dir.path()), std::vector<fs::path>{file});
}

// Whatever a command line or a content folder names, a read ends at once and within its limit.
TEST(FileTextTest, OnlyRegularFilesWithinTheLimitAreRead) {
  test::TempDir dir;
  auto fifo = dir / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto big = dir.Write("big.txt", std::string(4097, 'x'));
  struct Case {
    std::filesystem::path path;
    size_t limit;
    const char* why;  // nullptr: read
  };
  const Case cases[] = {
      {dir.path(), kMaxFileBytes, "is a directory"},
      {fifo, kMaxFileBytes, "is not a regular file"},  // no writer: must not wait for one
      {"/dev/zero", kMaxFileBytes, "is not a regular file"},
      {big, 4096, "is larger than 4096 bytes"},
      {big, 4097, nullptr},
      {dir / "missing.txt", kMaxFileBytes, "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string error;
    auto text = ReadFileText(c.path, c.limit, &error);
    if (!c.why) {
      EXPECT_EQ(text, std::string(4097, 'x'));
      continue;
    }
    EXPECT_FALSE(text.has_value());
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // A file that says it is empty and is not, as /proc's are, is read to its end.
  auto status = ReadFileText("/proc/self/status");
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->starts_with("Name:"));
  EXPECT_NE(status->find("VmPeak"), std::string::npos);
}

}  // namespace
}  // namespace hr
