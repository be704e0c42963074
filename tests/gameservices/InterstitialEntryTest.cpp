/*
 * Checks the interstitial request made on a scene change: which reason is recorded for not showing
 * an ad, and that the change still loads once. Each case starts a fresh run with its own remote
 * pacing values, sets the counters before every change and reads the reason back from the crash
 * breadcrumbs. A second test pins the status texts and flags that are reported while no ad has
 * been loaded.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "services/ADsManager.h"
#include "tests/gameservices/ServicesFixture.h"

namespace hr {
namespace {

using test::ServicesRun;

// One scene change: the two inputs set on the controller before it, and the reason expected after
// it.
struct Change {
  bool noAdsMode;
  int scenesPlayed;  // the counter at this change
  const char* reason;
};

struct Case {
  const char* name;
  const char* remote;
  std::vector<Change> changes;
};

// Searches from the newest breadcrumb back and returns the text between the fixed head and the
// last two characters. For the head followed by NoAdsEnabled and two closing characters, the
// length is 12. Gives "none" if no such entry exists.
std::string LastReason(test::CoreRun& run) {
  const std::string head = "Log Event AdsNotShowing with parameters:\n{Reason, ";
  const auto& crumbs = run.crash().breadcrumbs();
  for (auto it = crumbs.rbegin(); it != crumbs.rend(); ++it)
    if (it->rfind(head, 0) == 0) return it->substr(head.size(), it->size() - head.size() - 2);
  return "none";
}

// Every change to the map asks for an interstitial; none is shown, the reason is recorded and the
// held change loads exactly once, whatever the pacing rule can read.
TEST(InterstitialEntry, TheReasonFollowsTheCountersAndTheChangeAlwaysLoadsOnce) {
  // The first change with the switch off passes the pacing whatever the counter. After that the
  // counter must exceed the limit: by default 1 waits and 2 passes, with "3" set 3 waits and 4
  // passes. Changes made with the switch on wait and do not use up that first pass.
  const Case cases[] = {
      {"defaults",
       "{}",
       {{false, 0, "NoAdsEnabled"},
        {false, 0, "WaitBetweenAds"},
        {false, 1, "WaitBetweenAds"},
        {false, 2, "NoAdsEnabled"},
        {false, 7, "NoAdsEnabled"}}},
      {"seconds between ads",
       R"({"feature_SecondsBetweenADs": "30"})",
       {{false, 0, "NoAdsEnabled"}, {false, 0, "NoAdsEnabled"}, {false, 0, "NoAdsEnabled"}}},
      {"more scenes between ads",
       R"({"feature_ScenesBetweenADs": "3"})",
       {{false, 0, "NoAdsEnabled"}, {false, 3, "WaitBetweenAds"}, {false, 4, "NoAdsEnabled"}}},
      {"debug switch keeps the first answer",
       "{}",
       {{true, 9, "WaitBetweenAds"}, {true, 9, "WaitBetweenAds"}, {false, 0, "NoAdsEnabled"}}},
      {"unreadable pacing values",
       R"({"feature_ScenesBetweenADs": "two", "feature_SecondsBetweenADs": "0.5"})",
       {{false, 0, "NoAdsEnabled"}, {false, 5, "WaitBetweenAds"}, {false, 0, "WaitBetweenAds"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Disk disk;
    ServicesRun s(disk, c.remote);
    s.Start();
    auto* app = AppController::Instance.get();
    // The pacing values come from the remote document, so no change is made until the flag is up.
    ASSERT_TRUE(s.StepUntil([app] { return app->TAGsManager()->firebaseIsInitialized; }));
    for (size_t i = 0; i < c.changes.size(); ++i) {
      const Change& change = c.changes[i];
      SCOPED_TRACE(i);
      app->isNoAdsMode = change.noAdsMode;
      app->ScenesPlayedFromLastAD(change.scenesPlayed);
      // Created anew for each change, so the counts below cover this change alone.
      LogCapture log;
      app->MoveToLevel(1, true, "", true);
      ASSERT_TRUE(s.StepUntil([app] { return !app->loadSceneInProgress; }));
      // A few more frames, so that a second load would still be counted.
      s.Step(5);
      EXPECT_EQ(LastReason(s.run), change.reason);
      EXPECT_EQ(log.Count("AppCtrl: LoadLevel: 1"), 1);
      EXPECT_EQ(log.Count("AppCtrl: SceneLoaded: 1"), 1);
    }
    EXPECT_EQ(s.ads().showFirstAd, false);
  }
}

TEST(InterstitialEntry, TheStatusTextsAndFlagsKeepTheirRestingValues) {
  test::Disk disk;
  ServicesRun s(disk);
  s.Start();
  s.Step(3);
  auto& ads = s.ads();
  EXPECT_EQ(ads.GetAdsPluginNameAndVersion(), "Admob");
  EXPECT_EQ(ads.GetInterstitialStatus(), "Int waiting");
  EXPECT_EQ(ads.GetRewardedStatus(), "Rew waiting");
  EXPECT_EQ(ads.GetBannerStatus(), "Banner waiting");
  // Reads the latest breadcrumb, so it must stay behind the status calls and ahead of anything
  // else that could add one.
  EXPECT_EQ(s.run.crash().breadcrumbs().back(), "ADM: rewardBasedVideo == null");
  EXPECT_FALSE(ads.BrelShowInterstitialOnLoadingScreen());
  EXPECT_FLOAT_EQ(ads.bannerHeightInPercent, 0.22f);
  // Fills the GameStats section read below; at() throws if the section or a flag is absent, so a
  // missing flag fails the test too.
  AppController::Instance->UpdateMetaData();
  const auto& stats = s.run.crash().metadata().at("GameStats");
  for (const char* flag :
       {"adsInProcess", "rewardLoaded", "BannerLoaded", "intLoaded", "intHighLoaded",
        "intHighestLoaded", "isRequestInterstitialInProcess", "isRequestRewardedVideoInProcess"})
    EXPECT_EQ(stats.at(flag), "False") << flag;
}

}  // namespace
}  // namespace hr
