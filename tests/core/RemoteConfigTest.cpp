/*
 * Follows configuration values from the remote service through the local cache to the code that
 * reads them. The tags manager fetches once after the controller starts, and readers get the
 * remote value, then the cached one, then the built-in default. The simulated service can answer
 * late, from its own cache, with an error or never, and each test picks a mode before starting the
 * controller. Other checks look at the preferences to see which answers are written back for the
 * next run.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

TAGsManager* Tags() { return AppController::Instance->TAGsManager(); }

TEST(RemoteConfigTest, BeforeAnyAnswerACachedValueWinsOverTheBuiltInDefault) {
  test::Disk disk;
  // Three sources disagree here: 45 in the cache, 12 from the service and a built-in 30. The value
  // read therefore shows which source is in use.
  disk.prefs.SetString("HintTimeout", "45");
  disk.WriteRemote(R"({"HintTimeout": "12"})");
  test::CoreRun run(disk);
  // The answer arrives after 2 seconds. The test looks at 1.5 seconds, before it, and at 2.5
  // seconds, after it.
  run.remote().SetMode(LocalRemoteConfig::Mode::Late, 2.0f);
  run.StartController();

  run.StepSeconds(1.5f);
  EXPECT_FALSE(Tags()->isConfigFetched);
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 45);
  EXPECT_EQ(HelpFunctions::GetIntConfig("adsLimitRam"), 1792);
  EXPECT_TRUE(HelpFunctions::GetBoolConfig("showBanner"));

  run.StepSeconds(1.0f);
  EXPECT_TRUE(Tags()->isConfigFetched);
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 12);
}

TEST(RemoteConfigTest, ARemoteAnswerIsUsedCachedWhereItHasAValueAndLogged) {
  test::Disk disk;
  // The values cover the cases in turn: a plain value, an empty one, an empty object that also
  // counts as no value, a product grant and a key the game does not know.
  disk.WriteRemote(
      R"({"HintTimeout": "12", "showBanner": "", "feature_ScenesWithMasterPackSpecial": "{}",
                       "IAP_Skip": "Skip:3", "notOurs": "x"})");
  test::CoreRun run(disk);
  LogCapture log;
  run.StartController();
  ASSERT_TRUE(run.StepUntil([] { return Tags()->isConfigFetched; }));

  EXPECT_TRUE(log.Contains("New settings loaded this session; update values accordingly."));
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 12);
  EXPECT_EQ(disk.prefs.GetString("HintTimeout"), "12");
  // Empty values are no values: the default stands and nothing is cached.
  EXPECT_TRUE(HelpFunctions::GetBoolConfig("showBanner"));
  EXPECT_FALSE(disk.prefs.HasKey("showBanner"));
  EXPECT_EQ(HelpFunctions::GetStringConfig("feature_ScenesWithMasterPackSpecial"), "2,5");
  EXPECT_FALSE(disk.prefs.HasKey("feature_ScenesWithMasterPackSpecial"));
  EXPECT_FALSE(disk.prefs.HasKey("notOurs"));
  // Product grants are cached apart from the purchasing component's product records.
  EXPECT_FALSE(disk.prefs.HasKey("IAP_Skip"));
  // Purchasing keeps its product records in the preferences under the bare product id, so caching
  // the grant there would overwrite one of them.
  EXPECT_EQ(disk.prefs.GetString(TAGsManager::CacheKey("IAP_Skip")), "Skip:3");
  EXPECT_EQ(run.remote().fetchCount(), 1);
  EXPECT_EQ(run.remote().lastAppAttributes().at("isGooglePlay"), "true");
  EXPECT_EQ(run.remote().lastAppAttributes().at("isIOS"), "false");
}

TEST(RemoteConfigTest, TheNextRunStartsFromTheCachedValues) {
  test::Disk disk;
  disk.WriteRemote(R"({"HintTimeout": "12"})");
  {
    test::CoreRun run(disk);
    run.StartController();
    ASSERT_TRUE(run.StepUntil([] { return Tags()->isConfigFetched; }));
  }
  test::CoreRun next(disk);
  // The service never answers in this run, so 12 can come only from what the first run cached.
  next.remote().SetMode(LocalRemoteConfig::Mode::Never);
  next.StartController();
  next.Step(10);
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 12);
}

// One way of answering without fresh settings, whether the service has a cache file of its own,
// and the log line expected for it.
struct QuietAnswer {
  LocalRemoteConfig::Mode mode;
  bool serviceCache;
  const char* line;
};

class QuietAnswerTest : public ::testing::TestWithParam<QuietAnswer> {};

TEST_P(QuietAnswerTest, ACachedOrDefaultAnswerWritesNothing) {
  test::Disk disk;
  disk.WriteRemote(R"({"HintTimeout": "12"})");
  // This is the service's own file, separate from the game's preferences. The games list is JSON
  // held inside a JSON string, hence the escaped quotes.
  if (GetParam().serviceCache)
    disk.dir.Write("services/remote_config_cache.json",
                   R"({"HintTimeout": "20", "promo_galleryGamesInfo":
      "{\"Items\":[{\"PackageName\": \"com.hiddenroute.mansion\"}]}"})");
  test::CoreRun run(disk);
  run.remote().SetMode(GetParam().mode);
  LogCapture log;
  run.StartController();
  // Taken after the start, since starting may write preferences of its own. The comparison then
  // covers just what the answer does.
  auto before = disk.prefs.Entries();
  ASSERT_TRUE(run.StepUntil([] { return Tags()->isConfigFetched; }));
  run.Step(5);
  EXPECT_TRUE(log.Contains(GetParam().line));
  EXPECT_EQ(disk.prefs.Entries(), before);
  // The cached answer is used for this run even though it is not stored: the game is found when
  // the service had a cache and is missing otherwise.
  EXPECT_EQ(Tags()->GetCrossPromoGame("com.hiddenroute.mansion") != nullptr,
            GetParam().serviceCache);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, QuietAnswerTest,
    ::testing::Values(
        QuietAnswer{
            LocalRemoteConfig::Mode::FromCache, true,
            "No settings loaded this session; using cached values from a previous session."},
        QuietAnswer{LocalRemoteConfig::Mode::Error, false,
                    "No settings loaded this session; using default values."}));

TEST(RemoteConfigTest, NoAnswerLeavesTheConfigurationUnfetched) {
  test::Disk disk;
  test::CoreRun run(disk);
  run.remote().SetMode(LocalRemoteConfig::Mode::Never);
  run.StartController();
  run.StepSeconds(30);
  EXPECT_FALSE(Tags()->isConfigFetched);
  // With no answer and no cached value the built-in 30 stands. The single fetch below shows that
  // nothing is retried during the 30 seconds.
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 30);
  EXPECT_EQ(run.remote().fetchCount(), 1);
}

TEST(RemoteConfigTest, ASecondControllerObjectMakesNoSecondFetch) {
  test::Disk disk;
  disk.WriteRemote(R"({"HintTimeout": "12"})");
  test::CoreRun run(disk);
  run.StartController();
  auto* first = AppController::Instance.get();
  run.StartController();  // the start scene loaded again
  run.Step(3);
  EXPECT_EQ(AppController::Instance.get(), first);
  EXPECT_EQ(run.remote().fetchCount(), 1);
  // The second controller object must not leave another manager behind, since that one could fetch
  // again.
  EXPECT_EQ(SceneObject::FindObjectsOfType<TAGsManager>().size(), 1u);
}

TEST(RemoteConfigTest, WithoutAnyValueAKeyReadsAsNothing) {
  test::Disk disk;
  test::CoreRun run(disk);
  run.StartController();
  // An unknown key gives no value at all, while a known key whose default is empty gives an empty
  // string. Callers have to keep the two apart.
  EXPECT_EQ(HelpFunctions::GetStringConfig("no_such_key"), std::nullopt);
  EXPECT_EQ(HelpFunctions::GetStringConfig("promo_galleryGamesInfo"), "");
}

}  // namespace
}  // namespace hr
