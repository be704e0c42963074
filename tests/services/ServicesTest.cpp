/*
 * Builds the whole set of local services with MakeLocalServices and checks how the developer
 * config, a JSON text, steers them. A test makes the services, calls some of them and runs frames,
 * since their callbacks arrive on the main thread after the call has returned. Config problems are
 * logged while the services are being made, so a LogCapture has to exist before that. Make fills
 * in the folders and a small remote document; tests that need other fields build a ServicesConfig
 * themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/Services.h"
#include "tests/support/Pump.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }

  std::unique_ptr<Services> Make(std::string developerConfig) {
    ServicesConfig config;
    // Just a path at this point. Files are later expected below it, so making the services or
    // using them has to create the folder.
    config.dataDir = dir / "data";
    config.contentDir = dir.path();
    config.remoteConfigSource = dir.Write("remote.json", R"({"a":"1"})").string();
    config.developerConfig = std::move(developerConfig);
    return MakeLocalServices(config);
  }

  test::TempDir dir;
};

TEST_F(ServicesTest, DeveloperConfigDrivesTheLocalServices) {
  // The late mode asks for 3 seconds, yet being offline wins: the fetch fails after one frame,
  // without any call to Update.
  auto services = Make(R"({"reachability":"none","remoteConfig":{"mode":"late","seconds":3},
                           "consent":"required","review":true,"dpi":320})");
  EXPECT_EQ(services->device->reachability(), Reachability::None);
  EXPECT_EQ(services->device->dpi(), 320);

  std::vector<ConfigOrigin> origins;
  auto sub = services->remoteConfig->fetchCompleted.Subscribe(
      [&](ConfigOrigin o) { origins.push_back(o); });
  services->remoteConfig->Fetch({}, {});
  test::RunFrames(1);
  EXPECT_EQ(origins, std::vector{ConfigOrigin::Default}) << "offline fails at once";

  std::optional<bool> shown;
  services->storeReview->RequestReview([&](bool s) { shown = s; });
  // Starts with a text, so that nullopt afterwards proves the callback ran and reported no error.
  // The form error starts empty for the opposite reason, as a text is expected.
  std::optional<std::string> updateError = "unanswered", formError;
  services->consent->RequestConsentInfoUpdate(false, {}, [&](const auto& e) { updateError = e; });
  test::RunFrames(1);
  EXPECT_EQ(shown, true);
  EXPECT_EQ(updateError, std::nullopt);
  // A successful update does not settle consent; with the status at Required, ads stay off.
  EXPECT_EQ(services->consent->consentStatus(), ConsentStatus::Required);
  EXPECT_FALSE(services->consent->CanRequestAds());
  services->consent->LoadAndShowConsentFormIfRequired([&](const auto& e) { formError = e; });
  test::RunFrames(1);
  EXPECT_EQ(formError, "no consent form in this build");
}

// The answer the request gets, and the device's notifications kept in the data folder.
TEST_F(ServicesTest, TheNotificationAnswerIsTheConfigs) {
  using P = NotificationPermission;
  // Config word and the permission it leads to. "later" is not a known word and falls back to
  // Granted, and "notDetermined" leaves the permission unanswered even after a request.
  const std::pair<const char*, P> answers[] = {
      {"granted", P::Granted}, {"denied", P::Denied},   {"deniedForGood", P::DeniedForGood},
      {"blocked", P::Blocked}, {"pending", P::Pending}, {"notDetermined", P::NotDetermined},
      {"later", P::Granted}};
  for (const auto& [name, permission] : answers) {
    auto services = Make(std::string(R"({"notifications":")") + name + "\"}");
    services->notifications->RequestPermission();
    test::RunFrames(1);
    EXPECT_EQ(services->notifications->permission(), permission) << name;
  }
  auto services = Make("");
  services->notifications->RegisterChannel({"c", "C", ""});
  // Registering a channel is enough to write the file; nothing has been scheduled.
  EXPECT_TRUE(std::filesystem::exists(dir / "data/notifications.json"));
}

TEST_F(ServicesTest, TheDensityIsTheConfigsElseTheDisplaysElseTheDefault) {
  struct Case {
    const char* developerConfig;
    float display;
    float dpi;
    // Part of the expected warning, or null where the case does not look at the log.
    const char* said = nullptr;
  };
  // The config's dpi is taken if above 0, else the display's if above 0, else the default. With
  // config 0 and display 0 the result is 160, and a display of -5 falls through in the same way.
  // 1e308 fits a double but not a float, so it is refused with a warning and the display's 96 is
  // used, as it is for -1.
  for (auto c : {Case{R"({"dpi":320})", 96, 320}, Case{"", 96, 96}, Case{R"({"dpi":0})", 0, 160},
                 Case{"", -5, DeviceInfo::kDefaultDpi},
                 Case{R"({"dpi":1e308})", 96, 96, "'dpi': out of range"},
                 Case{R"({"dpi":-1})", 96, 96, "'dpi': expected a number of at least 0"}}) {
    LogCapture log;
    // Built by hand because Make has no way to pass a display density or screen size.
    ServicesConfig config;
    config.developerConfig = c.developerConfig;
    config.displayDpi = c.display;
    config.screenSize = {800, 600};
    auto services = MakeLocalServices(config);
    EXPECT_EQ(services->device->dpi(), c.dpi) << c.developerConfig << " " << c.display;
    if (c.said) EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said)) << c.developerConfig;
    EXPECT_EQ(services->device->screenSize().x, 800);
  }
}

// This desktop has no store apps: the config lists the ids the device reports installed.
TEST_F(ServicesTest, InstalledAppsAreTheConfigsList) {
  struct Case {
    const char* developerConfig;
    std::vector<std::string> installed;
    const char* said = nullptr;
  };
  // Three hundred ids, a.b0 to a.b299, to go past the limit of 256. The comma goes in front of
  // each entry but the first.
  const std::string many = [] {
    std::string list = R"({"installedApps": [)";
    for (int i = 0; i < 300; ++i) list += (i ? ",\"a.b" : "\"a.b") + std::to_string(i) + "\"";
    return list + "]}";
  }();
  // A value that is not a list gives no apps, but a bad entry inside a list is skipped and the
  // good ones stay. Of the long list the first 256 count, so a.b255 is installed and a.b256 is
  // not. The pointer from many.c_str() stays valid because `many` outlives the loop.
  for (const auto& c :
       {Case{R"({"installedApps": ["x.one", "x.two"]})", {"x.one", "x.two"}}, Case{"", {}},
        Case{R"({"installedApps": "x.one"})", {}, "'installedApps': expected a list of texts"},
        Case{R"({"installedApps": ["x.one", 7, null]})", {"x.one"}, "expected texts, found number"},
        Case{many.c_str(), {"a.b0", "a.b255"}, "more than 256 entries"}}) {
    SCOPED_TRACE(std::string(c.developerConfig).substr(0, 60));
    LogCapture log;
    auto services = Make(c.developerConfig);
    for (const auto& id : c.installed) EXPECT_TRUE(services->device->isAppInstalled(id)) << id;
    // "x.on" is the beginning of an installed id, so ids have to match whole.
    for (auto id : {"x.three", "", "x.on", "a.b256"})
      EXPECT_FALSE(services->device->isAppInstalled(id)) << id;
    if (c.said) EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said));
  }
}

TEST_F(ServicesTest, BadDeveloperConfigLeavesDefaults) {
  // Begins with a valid review setting, which must not take effect when the rest of the text is
  // refused for its depth.
  std::string deep =
      R"({"review":true,"x":)" + std::string(120000, '[') + std::string(120000, ']') + "}";
  // Two texts that fail as a whole, one object whose known keys hold wrong values, and the deeply
  // nested one.
  for (std::string text :
       {std::string("{"), std::string("[1]"),
        std::string(R"({"reachability":"moon","review":"yes","remoteConfig":7})"), deep}) {
    SCOPED_TRACE(text.substr(0, 60));
    LogCapture log;
    auto services = Make(text);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "In: developer config error: "));
    EXPECT_EQ(services->device->reachability(), Reachability::ViaLocalArea);
    std::optional<bool> shown;
    services->storeReview->RequestReview([&](bool s) { shown = s; });
    test::RunFrames(1);
    // False is the default; neither the text "yes" nor the true in the refused document may change
    // it.
    EXPECT_EQ(shown, false);
  }
}

TEST_F(ServicesTest, UnknownDeveloperConfigKeysAreWarnedAbout) {
  LogCapture log;
  // One misspelt key at the top level and one inside remoteConfig, since both levels are checked.
  // The correctly spelt keys beside them still apply and are not complained about.
  auto services =
      Make(R"({"reachability":"none","reveiw":true,"remoteConfig":{"mode":"never","sorce":"x"}})");
  EXPECT_EQ(services->device->reachability(), Reachability::None);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "In: developer config error: 'reveiw': unknown key"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "In: developer config error: 'sorce': unknown key"));
  EXPECT_FALSE(log.Contains("'reachability'"));
  EXPECT_FALSE(log.Contains("'mode'"));
}

TEST_F(ServicesTest, AdsFailWithTheirReason) {
  auto services = Make("");
  std::vector<AdapterStatus> adapters;
  std::optional<AdResult> loaded, shown;
  services->ads->Initialize([&](const auto& list) { adapters = list; });
  services->ads->LoadRewarded("unit-1", [&](const AdResult& r) { loaded = r; });
  services->ads->ShowRewarded([&](const AdResult& r) { shown = r; });
  // The load has failed already, but the callback must not run inside the call.
  EXPECT_FALSE(loaded.has_value());
  test::RunFrames(1);
  // Initialization counts as done even though the single adapter reports that it is not ready.
  EXPECT_TRUE(services->ads->initialized());
  ASSERT_EQ(adapters.size(), 1u);
  EXPECT_FALSE(adapters[0].ready);
  // Stops the test here if a callback did not run, since the lines below dereference both results.
  ASSERT_TRUE(loaded && shown);
  EXPECT_FALSE(loaded->ok);
  EXPECT_FALSE(shown->rewarded);
  EXPECT_EQ(shown->error, LocalAdsService::kNoAds);
  // The cast is unchecked and relies on MakeLocalServices putting a LocalAdsService here. Calls
  // are kept in order: 0 is Initialize, 1 the load, 2 the show.
  auto& calls = static_cast<LocalAdsService&>(*services->ads).calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].op, "LoadRewarded");
  EXPECT_EQ(calls[1].detail, "unit-1");
  EXPECT_EQ(calls[1].failure, LocalAdsService::kNoAds);
}

TEST_F(ServicesTest, LateRemoteConfigWaitsForServicesUpdate) {
  auto services = Make(R"({"remoteConfig":{"mode":"late","seconds":1}})");
  std::vector<ConfigOrigin> origins;
  auto sub = services->remoteConfig->fetchCompleted.Subscribe(
      [&](ConfigOrigin o) { origins.push_back(o); });
  services->remoteConfig->Fetch({}, {});
  int frames = 0;
  for (; origins.empty() && frames < 200; ++frames) {
    MainThread::RunPending();
    services->Update(frames / 45.0f);
  }
  EXPECT_EQ(origins, std::vector{ConfigOrigin::Remote});
  // Update receives 0, 1/45, 2/45 and so on. The 46th call passes 45/45, exactly 1 second, and
  // answers; the loop adds one to the count before it tests again.
  EXPECT_EQ(frames, 46);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "remote_config_cache.json"));
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST_F(ServicesTest, RemoteDocumentComesFromTheCommandLineElseTheDeveloperConfig) {
  auto devDoc = dir.Write("dev-remote.json", R"({"a":"dev"})").string();
  for (bool fromCommandLine : {true, false}) {
    ServicesConfig config;
    // Separate data folders, so a cache written in the first pass cannot supply the value in the
    // second.
    config.dataDir = dir / (fromCommandLine ? "d1" : "d2");
    config.contentDir = dir.path();
    if (fromCommandLine)
      config.remoteConfigSource = dir.Write("remote.json", R"({"a":"cli"})").string();
    // Present in both passes, so the first one shows the command line's document winning over it.
    config.developerConfig = R"({"remoteConfig":{"source":")" + devDoc + R"("}})";
    auto services = MakeLocalServices(config);
    services->remoteConfig->Fetch({}, {});
    test::RunFrames(2);
    EXPECT_EQ(services->remoteConfig->GetString("a"), fromCommandLine ? "cli" : "dev");
  }
}

}  // namespace
}  // namespace hr
