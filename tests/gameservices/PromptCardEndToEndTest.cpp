#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/KeyInputManager.h"
#include "meta/EndScreenController.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "services/PromptPanelManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Kind = PromptPanelManager::PromptType;

constexpr const char* kCard = "DialogCanvas/EndScreen/Panel/PromptPanel";

// The Attic's end screen opened as the level's end opens it, its tour and shelf boxes seen
// before; the card, once it has chosen on its first frame.
PromptPanelManager* OpenEndScreen(test::GameHarness& h) {
  auto& prefs = h.game().prefs();
  prefs.SetInt("endscreenInfoPanelShown", 1);
  for (auto* item : {"stand_attic_first", "stand_attic_second", "stand_attic_stars"})
    prefs.SetInt(item, 1);
  auto* end = SceneObject::Find("DialogCanvas")->FindChild("EndScreen");
  if (!end) return nullptr;
  KeyInputManager::Instance->ActivateDialog(end);
  if (auto* screen = EndScreenController::Instance.get()) screen->ScoreAndStarsCalculation();
  h.Step(2);
  auto* card = SceneObject::Find(kCard);
  return card ? card->GetComponent<PromptPanelManager>() : nullptr;
}

std::string TextAt(const std::string& path) {
  auto* o = SceneObject::Find(path);
  auto* text = o ? o->GetComponent<Text>() : nullptr;
  return text ? text->text : "-";
}

const std::vector<std::string>& Opened(test::GameHarness& h) {
  return static_cast<RecordingUrlOpener&>(*h.game().services().urlOpener).opened();
}

// Two launches on one data folder: the first end screen's preview card, which replays; then the
// launch promotion and its Continue, and the rate card of a later end screen.
TEST(PromptCardEndToEnd, ThePreviewReplaysAndALaterLaunchPassesThePromotionToTheRateCard) {
  test::TempDir data;
  const std::vector<std::string> args = {"--data-dir", data.path().string(), "--window", "640x360"};
  {
    test::GameHarness h({}, args);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.EnterLocation("Attic"));
    auto* card = OpenEndScreen(h);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->type, Kind::None);
    EXPECT_FALSE(SceneObject::Find(std::string(kCard) + "/Title"));
    auto* preview = SceneObject::Find(std::string(kCard) + "/Preview/LocationImage");
    ASSERT_NE(preview, nullptr);
    auto* image = preview->GetComponent<UIImage>();
    EXPECT_EQ(image->sprite.path, "Images/Map/Previews/Attic");
    EXPECT_TRUE(image->sprite);
    ASSERT_TRUE(h.Tap(kCard));
    h.Step(45);
    EXPECT_TRUE(h.log().Contains("ReplayLevel"));
    EXPECT_TRUE(h.StepUntilScene("Attic"));
    EXPECT_FALSE(SceneObject::Find("DialogCanvas/EndScreen"));
  }
  test::GameHarness h({}, args);
  ASSERT_TRUE(h.ok());
  h.Step(2);
  auto* promo = SceneObject::Find("DialogCanvas/LaunchCrossPromoPanel");
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), promo);
  EXPECT_EQ(TextAt("DialogCanvas/LaunchCrossPromoPanel/ContinueButton/Label"), "Continue to play");
  // The map comes only through the panel's Continue, which the harness presses as a player.
  ASSERT_TRUE(h.EnterLocation("Attic"));
  AppController::Instance->CurrentStepIndex(7);
  auto* card = OpenEndScreen(h);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->type, Kind::Rate);
  EXPECT_EQ(TextAt(std::string(kCard) + "/Title"), "Did you like the game?");
  EXPECT_EQ(TextAt(std::string(kCard) + "/Description"),
            "Do you enjoy Hidden Route? Please rate the game in the store!");
  ASSERT_TRUE(h.Tap(kCard));
  EXPECT_EQ(Opened(h), std::vector<std::string>{"market://details?id=com.hiddenroute.game"});
  EXPECT_EQ(h.game().prefs().GetInt("PlayerRatedGame"), 1);
  EXPECT_NE(card->type, Kind::Rate);
}

// Offline, a press of the promotion says so and the card moves on; no store page, nothing noted.
TEST(PromptCardEndToEnd, AnOfflinePromotionPressShowsTheMessage) {
  test::TempDir config;
  auto offline =
      config.Write("dev.json", R"({"consent": "obtained", "reachability": "none"})").string();
  test::GameHarness h({}, {"--dev-config", offline});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  auto* card = OpenEndScreen(h);
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(AppController::Instance->galleryGames.empty());
  AppController::Instance->PlayerRatedGame(1);
  AppController::Instance->CurrentStepIndex(7);
  for (int i = 0; i < 40 && card->type != Kind::CrossPromo; ++i) card->SetupPromptPanel();
  ASSERT_EQ(card->type, Kind::CrossPromo);
  EXPECT_EQ(TextAt(std::string(kCard) + "/Description"),
            "A new adventure from us is waiting for you!");
  EXPECT_NE(TextAt(std::string(kCard) + "/Title"), "");
  ASSERT_TRUE(h.Tap(kCard));
  h.Step(10);
  auto* box = SceneObject::Find("DialogCanvas/Dialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), box);
  EXPECT_EQ(TextAt("DialogCanvas/Dialog/Panel/Text"), "No Internet connection!");
  EXPECT_NE(card->type, Kind::CrossPromo);
  EXPECT_TRUE(Opened(h).empty());
  EXPECT_FALSE(h.game().prefs().HasKey("DownloadedGamesID"));
}

}  // namespace
}  // namespace hr
