/*
 * Checks which font file is chosen for a culture name and what happens when that file is not
 * installed. The first test relies on the fonts of the build machine, while the second points the
 * search at a temporary folder. The search folders are static state of SystemFonts, so a test that
 * changes them has to put them back.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/resources/SystemFonts.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Restores the folders on scope exit, however the test ends. Declared first in its test, it runs
// after the other locals are destroyed.
struct RestoreFontDirs {
  ~RestoreFontDirs() { SystemFonts::SetSearchDirs(SystemFonts::StandardDirs()); }
};

// The build machine has fonts-dejavu-core, fonts-droid-fallback and fonts-nanum installed.
TEST(SystemFonts, LanguagesMapToTheirInstalledFace) {
  struct Case {
    const char* culture;
    const char* file;
  };
  const Case cases[] = {{"zh-CHS", "DroidSansFallbackFull.ttf"},
                        {"zh-CHT", "DroidSansFallbackFull.ttf"},
                        {"ja", "DroidSansFallbackFull.ttf"},
                        {"ko", "NanumGothic.ttf"},
                        {"ko-KR", "NanumGothic.ttf"},
                        {"en", "DejaVuSans.ttf"},
                        {"ru", "DejaVuSans.ttf"},
                        {"el", "DejaVuSans.ttf"},
                        {"", "DejaVuSans.ttf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culture);
    auto font = SystemFonts::ForLanguage(c.culture);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->filename(), c.file);
  }
  ASSERT_TRUE(SystemFonts::Bold().has_value());
  EXPECT_EQ(SystemFonts::Bold()->filename(), "DejaVuSans-Bold.ttf");
}

TEST(SystemFonts, MissingFacesFallBackAndAreLoggedOnce) {
  RestoreFontDirs restore;
  test::TempDir dir;
  auto regular = dir.Write("DejaVuSans.ttf", "x");
  // The absent folder is listed first, so the search has to pass over it to reach the one font.
  SystemFonts::SetSearchDirs({dir / "absent", dir.path()});
  LogCapture log;
  EXPECT_EQ(SystemFonts::ForLanguage("ja"), regular);
  EXPECT_EQ(SystemFonts::ForLanguage("ko"), regular);
  EXPECT_EQ(SystemFonts::Bold(), regular);
  EXPECT_EQ(log.Count("DroidSansFallbackFull.ttf not found"), 1);
  EXPECT_EQ(log.Count("DejaVuSans-Bold.ttf not found"), 1);

  SystemFonts::SetSearchDirs({dir / "absent"});
  EXPECT_FALSE(SystemFonts::Default().has_value());
  EXPECT_FALSE(SystemFonts::ForLanguage("en").has_value());
  // Both lookups above miss this file, yet one line is logged.
  EXPECT_EQ(log.Count("DejaVuSans.ttf not found"), 1);
}

}  // namespace
}  // namespace hr
