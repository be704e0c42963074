/*
 * Exercises the player's values and the small services of the controller, comparing what its
 * accessors return with what lands in the preferences. Many accessors keep a copy in memory, so
 * tests write the store before the start or reset the copy before expecting a stored value to be
 * seen. Further tests load scenes and step the engine to let the rating prompt, dialog and bubble
 * do their delayed work. The shared start writes the remote values and a two-location catalogue
 * before it creates the controller.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "core/AppController.h"
#include "core/BrelPurchasing.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalStoreReview.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using UISize = GameSettings::UISize;

class PlayerValuesTest : public ::testing::Test {
 protected:
  // Anything a test wants the controller to find at startup has to be in the preferences or
  // content before this call.
  void Start(const std::string& remote = "{}") {
    disk.WriteRemote(remote);
    disk.WriteCatalogue({"A", "B"});
    run.StartController(R"("dialogPrefab": "Dialog", "popupBubblePrefab": "Bubble")");
    run.Step(3);
  }
  AppController& app() { return *AppController::Instance; }

  test::Disk disk;
  // Declared after the disk it refers to, so it is built later and destroyed earlier.
  test::CoreRun run{disk};
};

TEST_F(PlayerValuesTest, PlayedLevelsFollowTheirCacheRules) {
  disk.prefs.SetInt("MaxPlayedLevel", 7);
  Start();
  app().MaxPlayedLevel(5);  // before any read: compared with the stored 7
  EXPECT_EQ(app().MaxPlayedLevel(), 7);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedLevel"), 7);
  // The maximum only moves up: 5 was ignored against 7, while 9 replaces it in the store.
  app().MaxPlayedLevel(9);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedLevel"), 9);
  // With nothing stored the last level reads as 2, the scene index of the first location.
  EXPECT_EQ(app().LastPlayedLevel(), 2);
  app().LastPlayedLevel(1);  // the map: neither cached nor stored
  EXPECT_FALSE(disk.prefs.HasKey("LastPlayedLevel"));
  app().LastPlayedLevel(4);
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedLevel"), 4);
  // Setting the last played level to 4 leaves this separate value at its default of 2.
  EXPECT_EQ(app().LastPlayedGameLevel(), 2);
  // A negative score is held at 0.
  app().ScoreValue(-30);
  EXPECT_EQ(app().ScoreValue(), 0);
}

TEST_F(PlayerValuesTest, ResetProgressForgetsEveryCacheOfTheEmptiedStore) {
  Start();
  app().MaxPlayedLevel(7);
  app().CoinsCount(40);
  app().MusicVolume(0.9f);
  app().UISize(UISize::Big);
  app().PlayerRatedGame(1);
  // The store is emptied first, and the reset then makes the controller drop its copies. Without
  // that, the getters would go on returning 7, 40 and 0.9 from memory.
  disk.prefs.DeleteAll();
  app().ResetProgress();
  EXPECT_EQ(app().MaxPlayedLevel(), 2);
  // 3 is below the old maximum of 7, so it is accepted only if the cached 7 is really gone.
  app().MaxPlayedLevel(3);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedLevel"), 3);
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedLevel"), 2);
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedGameLevel"), 2);
  EXPECT_EQ(app().CoinsCount(), 0);
  EXPECT_FLOAT_EQ(app().MusicVolume(), GameSettings::startMusicVolume);
  EXPECT_EQ(app().UISize(), UISize::Medium);
  EXPECT_EQ(app().PlayerRatedGame(), 0);
}

TEST_F(PlayerValuesTest, VolumesMuteWithoutTouchingTheStoreAndSizesScale) {
  disk.prefs.SetFloat("MusicVolume", 0.8f);
  // "Default" is an accepted stored name and reads as the medium size, which gives the scale of
  // 0.6 below.
  disk.prefs.SetString("UISize", "Default");
  Start();
  app().MuteVolume(true);
  EXPECT_FLOAT_EQ(app().MusicVolume(), 0.0f);
  // Muting changes what is read, not what is stored, so lifting it can bring back 0.8.
  EXPECT_FLOAT_EQ(disk.prefs.GetFloat("MusicVolume"), 0.8f);
  app().MuteVolume(false);
  EXPECT_FLOAT_EQ(app().MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(app().SoundVolume(), 0.5f);
  EXPECT_EQ(app().UISize(), UISize::Medium);
  EXPECT_FLOAT_EQ(app().GetUIScale(), 0.6f);
  // Null marks the size as not yet read and forces the next call to the store. The unknown name
  // found there gives the neutral scale of 1.0.
  app().currentSize = UISize::Null;
  disk.prefs.SetString("UISize", "Huge");
  EXPECT_FLOAT_EQ(app().GetUIScale(), 1.0f);
  app().UISize(UISize::Small);
  EXPECT_EQ(disk.prefs.GetString("UISize"), "Small");
}

// Formats a moment in local time, the zone in which the stored stamps are compared. The buffer
// leaves ample room for the formats used here, which need about 22 characters.
std::string Local(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

TEST_F(PlayerValuesTest, TheHintBonusDayLastsTwentyFourHoursInEveryStoredForm) {
  Start();
  // With no start time stored the day counts as ended.
  EXPECT_TRUE(app().IsDayEndedForHintBonus());
  // Passing false starts a new day by storing the current time.
  app().IsDayEndedForHintBonus(false);
  EXPECT_FALSE(app().IsDayEndedForHintBonus());
  std::string stored = disk.prefs.GetString("HintBonusStartTime");
  EXPECT_EQ(stored.size(), 19u) << stored;  // YYYY-MM-DDTHH:MM:SS
  std::time_t now = std::time(nullptr);
  struct Case {
    std::time_t at;
    const char* format;
    bool ended;
  };
  // A day is 86400 seconds: 86040 is six minutes short of it and 86460 one minute past it. The
  // margins keep the result steady while the test runs. The three formats show that stamps in
  // other notations must stay readable.
  const Case cases[] = {{now - 86040, "%Y-%m-%dT%H:%M:%S", false},
                        {now - 86460, "%Y-%m-%dT%H:%M:%S", true},
                        {now - 86040, "%m/%d/%Y %I:%M:%S %p", false},
                        {now - 86460, "%m/%d/%Y %I:%M:%S %p", true},
                        {now - 3600, "%d.%m.%Y %H:%M:%S", false}};
  for (const auto& c : cases) {
    disk.prefs.SetString("HintBonusStartTime", Local(c.at, c.format));
    EXPECT_EQ(app().IsDayEndedForHintBonus(), c.ended) << Local(c.at, c.format);
  }
  // Text that cannot be read as a time is treated like no start time.
  disk.prefs.SetString("HintBonusStartTime", "yesterday");
  EXPECT_TRUE(app().IsDayEndedForHintBonus());
}

TEST_F(PlayerValuesTest, TheRatePromptAsksTheStoreAfterTheListedLocationsOnly) {
  // The list counts locations from 1, while scene indices begin at 2 for the first location. A is
  // location 1 with scene index 2 and is listed; B is location 2 with scene index 3 and is not.
  Start(R"({"feature_ScenesWithRateDialog": "1,3"})");
  auto& review = static_cast<LocalStoreReview&>(*run.services->storeReview);
  run.LoadScene("B", 3);  // location number 2: not listed
  app().CheckRateDialog();
  run.Step(5);
  EXPECT_EQ(review.requestCount(), 0);
  run.LoadScene("A", 2);
  LogCapture log;
  app().CheckRateDialog();
  run.Step(5);
  EXPECT_EQ(review.requestCount(), 1);
  EXPECT_TRUE(log.Contains("AppCtrl: Show App Review"));
  // This key counts from 0, so location 1 is recorded under 0. The record is what stops the second
  // request below.
  EXPECT_EQ(disk.prefs.GetString("showRateOnLevel0"), "true");
  app().CheckRateDialog();  // asked once per location
  run.Step(5);
  EXPECT_EQ(review.requestCount(), 1);
}

TEST_F(PlayerValuesTest, APlayerWhoRatedIsNeverAskedAgain) {
  Start(R"({"feature_ScenesWithRateDialog": "1"})");
  auto& review = static_cast<LocalStoreReview&>(*run.services->storeReview);
  app().PlayerRatedGame(1);
  run.LoadScene("A", 2);
  app().CheckRateDialog();
  run.Step(5);
  EXPECT_EQ(review.requestCount(), 0);
  // The rating is checked before the location is marked, so no trace of a prompt is left.
  EXPECT_FALSE(disk.prefs.HasKey("showRateOnLevel0"));
}

TEST_F(PlayerValuesTest, TheMessageBoxAndTheBubbleComeFromTheirTemplates) {
  std::filesystem::create_directories(disk.content() / "Templates");
  std::filesystem::copy_file(test::SourceDir() / "content/Templates/Dialog.json",
                             disk.content() / "Templates/Dialog.json");
  disk.WriteContent("Templates/Bubble.json",
                    R"({"name": "Bubble", "components": [{"type": "PopupInfoBubbleManager"}],
          "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
  Start();
  // The dialog and the bubble need objects to attach to, and the input manager has to exist to be
  // told which dialog is active.
  run.fx.LoadJson(R"({"objects": [{"name": "DialogCanvas", "rect": {}}, {"name": "Target"},
                      {"name": "KeyInputManager", "components": [{"type": "KeyInputManager"}]}]})",
                  "MainMenu", 1);
  app().DisplayDialog("alert_error", "no_video");
  auto* dialog = SceneObject::Find("DialogCanvas/Dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->FindChild("Panel/Title")->GetComponent<Text>()->text, "alert_error");
  EXPECT_EQ(dialog->FindChild("Panel/Text")->GetComponent<Text>()->text, "no_video");
  EXPECT_EQ(dialog->rect()->offsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), dialog);
  // Without a target object no bubble is made, and the call answers null instead of failing.
  EXPECT_EQ(app().CreatePopupBubble(nullptr, "hint", "B1", 1, 0, 1, false), nullptr);
  auto* bubble =
      app().CreatePopupBubble(SceneObject::Find("Target"), "hint", "B1", 1, 0, -1, false);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->name(), "B1");
  // The bubble removes itself within this time. Its pointer must not be used afterwards, which is
  // why it is looked up by name.
  run.StepSeconds(1.2f);
  EXPECT_EQ(SceneObject::Find("B1"), nullptr);
}

TEST_F(PlayerValuesTest, PurchasingConfiguresTheOfferedProductsAndSellsNothing) {
  Start();
  auto* shop = SceneObject::Find("AppController")->GetComponent<BrelPurchasing>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(app().BrelPurchasing(), shop);
  // The assertion has to stop the test here, because taking the front of an empty vector is
  // undefined.
  ASSERT_FALSE(shop->products().empty());
  EXPECT_EQ(shop->products().front().id, "IAP_UnlockNoAds");
  EXPECT_EQ(shop->products().front().storeId, GameSettings::currentGameBundleID + ".unlocknoads");
  // The product record is stored as JSON under the product id, and just the grant inside it is
  // checked so that other fields may change freely.
  EXPECT_NE(disk.prefs.GetString("IAP_UnlockNoAds").find("\"grants\":\"UnlockNoAds:Ever\""),
            std::string::npos);
  EXPECT_FALSE(shop->BuyItem("IAP_GoldMaster"));
  EXPECT_EQ(BrelPurchasing::IapId_GoldMaster, "IAP_GoldMaster");
}

}  // namespace
}  // namespace hr
