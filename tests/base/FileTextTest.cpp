#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hr
