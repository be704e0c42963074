/*
 * Checks the device id and its file, the fixed facts about the device, its focus and quit state,
 * and the choice of a language from the system locale. The id tests make a new LocalDeviceInfo on
 * the same folder to stand for another start of the program. The locale tests are tables: one maps
 * a locale to a language, the other picks the locale from environment variables.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/SystemLanguage.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

bool IsHexId(const std::string& id) {
  // The length check is needed because an empty string also has no wrong character.
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceInfoTest, DeviceIdIsMadeOnceAndKept) {
  test::TempDir dir;
  // The object is gone at the end of this statement, so the next one can know the id only from the
  // folder. The changed version number must not affect it.
  std::string first = LocalDeviceInfo("0.1.0", dir.path()).deviceUniqueId();
  EXPECT_TRUE(IsHexId(first)) << first;
  EXPECT_EQ(LocalDeviceInfo("0.2.0", dir.path()).deviceUniqueId(), first);

  test::TempDir other;
  // A different folder gives a different id on the same machine, so the id is not derived from the
  // machine alone.
  EXPECT_NE(LocalDeviceInfo("0.1.0", other.path()).deviceUniqueId(), first);

  // Whatever stands in the id's place is replaced, and said so; a pipe is never opened.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  };
  // The first case can be read but holds no id. The second is a trap: opening a pipe for reading
  // blocks until a writer comes, so its kind must be checked beforehand.
  const Case cases[] = {
      {"garbage", [&](const auto&) { dir.Write("device_id", "garbage\n"); }, "holds no device id"},
      {"a pipe", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The id of the previous round is in the way, and mkfifo fails on a path that exists.
    std::filesystem::remove(dir / "device_id");
    c.make(dir / "device_id");
    LogCapture log;
    std::string replaced = LocalDeviceInfo("0.1.0", dir.path()).deviceUniqueId();
    EXPECT_TRUE(IsHexId(replaced));
    EXPECT_NE(replaced, first);
    // A second start reads the same id, so the replacement was stored and not just held in memory.
    EXPECT_EQ(LocalDeviceInfo("0.1.0", dir.path()).deviceUniqueId(), replaced);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said));
  }
  // A new capture, free of the warnings provoked above.
  LogCapture log;
  std::filesystem::remove(dir / "device_id");
  LocalDeviceInfo("0.1.0", dir.path());
  EXPECT_TRUE(log.messages().empty()) << "a first start says nothing";
}

TEST(DeviceInfoTest, UnwritableFolderKeepsTheIdInMemory) {
  test::TempDir dir;
  auto blocker = dir.Write("file", "x");  // a file where the folder should be
  LogCapture log;
  // No folder can be created below a regular file, so the id cannot be stored, yet a valid one
  // must still be given.
  LocalDeviceInfo device("0.1.0", blocker / "data");
  EXPECT_TRUE(IsHexId(device.deviceUniqueId()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept for this run only"));
}

TEST(DeviceInfoTest, FactsAndFocus) {
  LocalDeviceInfo device("1.2.3", {});
  EXPECT_EQ(device.platformName(), "Linux");
  EXPECT_EQ(device.appVersion(), "1.2.3");
  EXPECT_GT(device.systemMemoryMB(), 0);
  EXPECT_EQ(device.reachability(), Reachability::ViaLocalArea);
  EXPECT_EQ(device.dpi(), 160);

  std::vector<bool> changes;
  auto sub = device.focusChanged.Subscribe([&](bool f) { changes.push_back(f); });
  device.SetFocus(true);
  device.SetFocus(false);
  device.SetFocus(false);
  device.SetFocus(true);
  // Four calls make two events. The device starts focused, so the first true changes nothing, and
  // the repeated false is dropped.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  EXPECT_FALSE(device.quitRequested());
  device.RequestQuit();
  EXPECT_TRUE(device.quitRequested());
}

TEST(SystemLanguageTest, LocalesMapToTheGamesLanguages) {
  struct Case {
    const char* locale;
    const char* name;
    const char* code;
  };
  // The encoding after the dot and the modifier after @ are ignored, as is letter case. Norwegian
  // nb becomes no. Chinese is traditional for TW, HK, Hant and CHT and simplified otherwise.
  // Locales that name no known language, such as C or xx_YY, fall back to English.
  const std::vector<Case> cases{
      {"ru_RU.UTF-8", "Russian", "ru"},
      {"de_DE@euro", "German", "de"},
      {"en_GB.UTF-8", "English", "en"},
      {"EN_us", "English", "en"},
      {"pt_BR.UTF-8", "Portuguese", "pt"},
      {"nb_NO.UTF-8", "Norwegian", "no"},
      {"ja", "Japanese", "ja"},
      {"zh_CN.UTF-8", "Chinese (Simplified)", "zh-CHS"},
      {"zh", "Chinese (Simplified)", "zh-CHS"},
      {"zh_TW.UTF-8", "Chinese (Traditional)", "zh-CHT"},
      {"zh_HK", "Chinese (Traditional)", "zh-CHT"},
      {"zh-Hant-SG", "Chinese (Traditional)", "zh-CHT"},
      {"zh-CHT", "Chinese (Traditional)", "zh-CHT"},
      {"C", "English", "en"},
      {"POSIX", "English", "en"},
      {"C.UTF-8", "English", "en"},
      {"", "English", "en"},
      {"xx_YY", "English", "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageForLocale(c.locale), (Language{c.name, c.code})) << c.locale;
  }
}

TEST(SystemLanguageTest, EnvironmentPrecedence) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string locale;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG: with all three set, de_DE is taken.
  const std::vector<Case> cases{
      {{{"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
      {{{"LANG", "ru_RU"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
      {{{"LANG", "ru_RU"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "de_DE"}}, "de_DE"},
      {{{"LANG", "ru_RU"}, {"LC_ALL", ""}}, "ru_RU"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    // Stands in for getenv and like it returns null for an unset variable. The pointer leads into
    // the case's own map, which outlives the call.
    auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LocaleFromEnvironment(lookup), c.locale);
  }
}

}  // namespace
}  // namespace hr
