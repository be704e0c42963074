/*
 * Drives the language controller through whole starts on a temporary disk and checks which
 * language results. Each test puts a text catalogue and preferences on the disk, starts a run with
 * a device locale, then reads the controller through its static instance. The language comes from
 * a run-wide override, a stored choice or the device locale, in that order, with English as the
 * last resort. The rest covers text lookup: key variants, missing keys, test mode and punctuation
 * spacing. Since a start reads the disk and the static override, both have to be set up before the
 * run is constructed.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "tests/core/LanguageFixture.h"

namespace hr {
namespace {

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    disk.WriteCatalogue({"Attic"});
    test::LanguageRun::WriteTexts(disk);
  }
  // The language of a first start on a device with this locale, and the language of the fonts.
  std::pair<std::string, std::string> FirstStart(const std::string& locale) {
    // The disk is shared by the cases of a loop, so a stored choice has to go first, or it would
    // win over the locale under test.
    disk.prefs.DeleteAll();
    // The run has to stay alive until the returned pair has copied both strings out of the global
    // state.
    test::LanguageRun start(disk, locale);
    return {LanguageController::Instance->currentLanguage, Text::defaultLanguage};
  }
  static LanguageController& Controller() { return *LanguageController::Instance; }

  test::Disk disk;
};

TEST_F(LanguageTest, TheDeviceLanguageChoosesTheFirstLanguage) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // Traditional Chinese is recognised by region (TW) as well as by script (Hant), and the
  // separator may be an underscore or a hyphen. The last three locales name no language the game
  // speaks and give English.
  for (auto c : {Case{"zh_CN.UTF-8", "zh-CHS"}, Case{"zh_TW.UTF-8", "zh-CHT"},
                 Case{"zh-Hant-HK", "zh-CHT"}, Case{"pt_BR.UTF-8", "pt"}, Case{"ru_RU", "ru"},
                 Case{"ko_KR", "ko"}, Case{"ja_JP.UTF-8", "ja"}, Case{"da_DK", "da"},
                 Case{"fi_FI.UTF-8", "en"}, Case{"ar_EG", "en"}, Case{"C", "en"}}) {
    auto [language, fonts] = FirstStart(c.locale);
    EXPECT_EQ(language, c.code) << c.locale;
    EXPECT_EQ(fonts, c.code) << "the text font follows " << c.locale;
  }
}

TEST_F(LanguageTest, AChosenNameIsStoredAsGivenAndWinsOnTheNextStart) {
  {
    test::LanguageRun first(disk, "de_DE");
    EXPECT_EQ(Controller().currentLanguage, "de");
    // A language derived from the device is not written to the store, so a later change of the
    // device language can still take effect.
    EXPECT_FALSE(disk.prefs.HasKey("choosenLanguage"));
    Controller().CheckLanguage("brazilian");
    EXPECT_EQ(Controller().currentLanguage, "pt");
    // The store holds the name as it was passed, not the code: "brazilian" stays "brazilian" while
    // the current language is "pt". A reader of this key has to map names to codes again.
    EXPECT_EQ(disk.prefs.GetString("choosenLanguage"), "brazilian");
    EXPECT_EQ(Controller().GetString("hello"), "hello-pt");
    EXPECT_EQ(HelpFunctions::GetText("hello", "red"), "hello-pt");
  }
  // The first run ended with its block, so the choice can reach this run only through the disk.
  // The same German locale would otherwise give "de".
  test::LanguageRun second(disk, "de_DE");
  EXPECT_EQ(Controller().currentLanguage, "pt");
}

TEST_F(LanguageTest, NamesTheGameDoesNotSpeakChangeNothingAndAreNotStored) {
  {
    test::LanguageRun start(disk, "ko_KR");
    for (const char* name : {"arabic", "klingon", "Finnish"}) {
      Controller().CheckLanguage(name);
      EXPECT_EQ(Controller().currentLanguage, "ko") << name;
      EXPECT_FALSE(disk.prefs.HasKey("choosenLanguage")) << name;
    }
    Controller().CheckLanguage("ChineseTraditional");
    EXPECT_EQ(Controller().currentLanguage, "zh-CHT");
    EXPECT_EQ(disk.prefs.GetString("choosenLanguage"), "ChineseTraditional");
  }
  // A stored name the game does not speak must not block the start. It is passed over, and the
  // Finnish locale then leads to English.
  disk.prefs.SetString("choosenLanguage", "arabic");
  test::LanguageRun fresh(disk, "fi_FI");
  EXPECT_EQ(Controller().currentLanguage, "en");
}

TEST_F(LanguageTest, TheCommandLineLanguageWinsForTheRunWithoutBeingStored) {
  EXPECT_EQ(LanguageController::GameLanguageCode("zh-chs"), "zh-CHS");
  EXPECT_EQ(LanguageController::GameLanguageCode("RU"), "ru");
  EXPECT_EQ(LanguageController::GameLanguageCode("ar"), "");  // known, never spoken
  EXPECT_EQ(LanguageController::GameLanguageCode("xx"), "");
  disk.prefs.SetString("choosenLanguage", "german");
  // Set before the run starts, the override beats both the stored German and the Russian device,
  // which shows the full order of precedence in one start.
  LanguageController::runLanguage = "ja";
  test::LanguageRun start(disk, "ru_RU");
  EXPECT_EQ(Controller().currentLanguage, "ja");
  EXPECT_EQ(disk.prefs.GetString("choosenLanguage"), "german");
}

TEST_F(LanguageTest, AFailedSwitchFallsBackToEnglishAndSaysSo) {
  // Japanese remains a known language, but its text file is gone, so the switch gets past the name
  // check and fails while loading.
  std::filesystem::remove(disk.content() / "Resources/Localization/ja.json");
  test::LanguageRun start(disk, "ru_RU");
  std::vector<std::string> events;
  auto sub = Controller().LanguageChanged.Subscribe(
      [&](LanguageController& source, const LanguageChangeEventArgs& e) {
        EXPECT_EQ(&source, &Controller());
        events.push_back(e.language);
      });
  LogCapture log;
  Controller().CheckLanguage("japanese");
  EXPECT_EQ(Controller().currentLanguage, "en");
  EXPECT_EQ(Controller().GetString("hello"), "hello-en");
  EXPECT_TRUE(log.Contains("LanguageController : unsupported language"));
  Controller().CheckLanguage("polish");
  // The failed switch reports the language that was really reached: one "en" event and none for
  // "ja". The later switch to Polish shows that the controller still works after the failure.
  EXPECT_EQ(events, (std::vector<std::string>{"en", "pl"}));
  EXPECT_TRUE(log.Contains("LanguageController : systemLanguage - Russian | lang - pl"));
}

TEST_F(LanguageTest, KeyVariantsMissingKeysAndTestMode) {
  // Keys may carry a platform suffix and then a sensor suffix, and the most specific one present
  // wins. "both" has all three forms and gives "android touch", while "touch" has no platform form
  // and still finds "touch_sensor".
  disk.WriteContent("Resources/Localization/en.json", R"({
      "only": "plain", "only_android": "android",
      "both": "plain", "both_android": "android", "both_android_sensor": "android touch",
      "touch": "plain", "touch_sensor": "touch", "blank": ""})");
  test::LanguageRun start(disk, "en_GB");
  auto& c = Controller();
  EXPECT_EQ(c.GetString("only"), "android");
  EXPECT_EQ(c.GetString("both"), "android touch");
  EXPECT_EQ(c.GetString("touch"), "touch");
  EXPECT_EQ(c.GetString("missing key"), "missing key");
  // An empty text counts as missing, so the key itself is shown.
  EXPECT_EQ(c.GetString("blank"), "blank");

  AppController::Instance->isTestDialogMode = true;
  LogCapture log;
  EXPECT_EQ(c.GetString("missing key"), "wrong key");
  EXPECT_TRUE(log.Contains("Exeption: key missing key doesn't exists"));
  // Test mode marks texts that were found with a trailing "@", which sets them apart from "wrong
  // key".
  EXPECT_EQ(c.GetString("only"), "android@");
}

TEST_F(LanguageTest, CjkPunctuationGetsItsSpacesInChineseAndJapaneseOnly) {
  // The full-width comma is replaced by a plain comma and a space, while the other two marks stay
  // and gain a space after them. Korean and English get the same source text back unchanged.
  const std::string text = "甲\xEF\xBC\x8C乙\xE3\x80\x82丙\xE3\x80\x81丁";  // 甲，乙。丙、丁
  const std::string spaced = "甲, 乙\xE3\x80\x82 丙\xE3\x80\x81 丁";
  for (const char* code : {"ja", "zh-CHT", "zh-CHS", "ko", "en"})
    disk.WriteContent(std::string("Resources/Localization/") + code + ".json",
                      R"({"line": ")" + text + R"("})");
  test::LanguageRun start(disk);
  struct Case {
    const char* name;
    bool spaced;
  };
  for (auto c : {Case{"japanese", true}, Case{"tchinese", true}, Case{"schinese", true},
                 Case{"korean", false}, Case{"english", false}}) {
    Controller().CheckLanguage(c.name);
    EXPECT_EQ(Controller().GetString("line"), c.spaced ? spaced : text) << c.name;
  }
}

}  // namespace
}  // namespace hr
