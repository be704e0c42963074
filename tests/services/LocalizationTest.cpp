/*
 * Checks that the service replaces one language's texts by another's, keeps the current language
 * when a switch fails, and falls back to the key for a missing text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/JsonLocalizationService.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number under count is there to be rejected: it is reported when the language loads and
    // is not a key afterwards.
    dir.Write("Resources/Localization/en.json", R"({"hello":"Hello","count":5,"bye":"Bye"})");
    dir.Write("Resources/Localization/ru.json", R"({"hello":"Привет"})");
    dir.Write("Resources/Localization/zh-CHS.json", R"({"hello":"你好"})");
    dir.Write("Resources/Localization/bad.json", R"({"hello":)");
  }
  test::TempDir dir;
  // Built from dir, so it must be declared after it. SetUp writes the files later, so they are
  // read only when a language is set.
  JsonLocalizationService texts{dir.path()};
};

TEST_F(LocalizationTest, SwitchesLanguages) {
  std::vector<std::string> changes;
  auto sub =
      texts.languageChanged.Subscribe([&](const std::string& code) { changes.push_back(code); });
  EXPECT_EQ(texts.language(), "");
  ASSERT_TRUE(texts.SetLanguage("en"));
  EXPECT_EQ(texts.GetText("hello"), "Hello");
  ASSERT_TRUE(texts.SetLanguage("ru"));
  EXPECT_EQ(texts.GetText("hello"), "Привет");
  EXPECT_FALSE(texts.HasKey("bye")) << "texts of the previous language stay behind";
  ASSERT_TRUE(texts.SetLanguage("zh-CHS"));
  EXPECT_EQ(texts.GetText("hello"), "你好");
  // One event for each successful switch, in order, carrying the language code.
  EXPECT_EQ(changes, (std::vector<std::string>{"en", "ru", "zh-CHS"}));
}

TEST_F(LocalizationTest, BadLanguagesKeepTheLastGoodOne) {
  ASSERT_TRUE(texts.SetLanguage("ru"));
  // A missing file, cut-off JSON and codes with path parts are all refused. The path
  // ../Localization/en would lead to the existing en.json, so the code itself must be checked, not
  // just the file.
  for (const char* code : {"de", "bad", "../Localization/en", "", "en/../ru"}) {
    LogCapture log;
    EXPECT_FALSE(texts.SetLanguage(code)) << code;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "")) << code;
    EXPECT_EQ(texts.language(), "ru");
    EXPECT_EQ(texts.GetText("hello"), "Привет");
  }
  LogCapture log;
  texts.SetLanguage("de");
  EXPECT_TRUE(log.Contains("missing localization file"));
}

TEST_F(LocalizationTest, MissingKeysReadAsThemselvesAndAreLoggedOnce) {
  LogCapture log;
  ASSERT_TRUE(texts.SetLanguage("en"));
  EXPECT_TRUE(log.Contains("1 entries are not text"));
  EXPECT_FALSE(texts.HasKey("count"));
  EXPECT_FALSE(texts.HasKey("nope"));
  EXPECT_EQ(texts.GetText("nope"), "nope");
  EXPECT_EQ(texts.GetText("nope"), "nope");
  // Two lookups of the same key, but one log line.
  EXPECT_EQ(log.Count("no text for 'nope'"), 1);
}

}  // namespace
}  // namespace hr
