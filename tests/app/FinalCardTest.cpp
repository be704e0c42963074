#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "services/HintBonusPanelManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

int Frames(float seconds) { return static_cast<int>(seconds * 45.0f + 0.5f); }

HintBonusPanelManager* Card() {
  auto* o = SceneObject::Find("DialogCanvas/LastDialog");
  return o ? o->GetComponent<HintBonusPanelManager>() : nullptr;
}

// Past the route's end, on the way into the Attic through the loading screen's final story (due
// again for every pass here), until the screen is left or the card stops it; the card, if it
// came.
HintBonusPanelManager* ThroughTheLoadingScreen(test::GameHarness& h) {
  auto* app = AppController::Instance.get();
  while (app->SetCurrentStep()) {
  }
  h.game().prefs().DeleteKey("finalScriptShown");
  app->MoveToLevel(HelpFunctions::GetSceneIndex("Attic"), false, "", true);
  if (!h.StepUntilScene("LoadScreen", Frames(5))) return nullptr;
  for (int i = 0; i < Frames(30) && h.sceneName() == "LoadScreen"; ++i) {
    if (auto* card = Card(); card && !card->itemID.empty()) return card;  // once it has started
    h.Step();
  }
  return nullptr;
}

// The demo's farewell card comes once in the game's life: on the first departure from the loading
// screen, and never again, neither later in that run nor in the next one on the same data folder.
TEST(FinalCard, ComesOnceOnLeavingTheLoadingScreenAndNeverAgain) {
  test::TempDir data;
  auto launch = [&data] {
    return std::make_unique<test::GameHarness>(
        test::GameHarness::DemoContent(),
        std::vector<std::string>{"--data-dir", data.path().string(), "--window", "640x360"});
  };
  {
    auto h = launch();
    ASSERT_TRUE(h->ok());
    ASSERT_TRUE(h->ToTheMap());
    auto* card = ThroughTheLoadingScreen(*h);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleText->GetComponent<Text>()->text,
              "More games from <color=#201905>VornApp</color>");
    EXPECT_EQ(card->description1Text->GetComponent<Text>()->text,
              "Have you enjoyed the game? Do not leave us! Download our new hit and have fun");
    // The built-in gallery's first choice, with its prepared picture.
    EXPECT_EQ(card->currentPromoID, "com.hiddenroute.mansion");
    auto* icon = card->iconImage->GetComponent<UIImage>()->sprite.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, card->iconSprites[1].get());
    EXPECT_EQ(card->iconSprites[1].path, "Images/Gallery/mansion");
    EXPECT_TRUE(h->log().Contains("{BonusType, None}"));
    EXPECT_EQ(h->game().prefs().GetInt("isLastDialogShown"), 1);
    h->Step(Frames(1));
    EXPECT_EQ(h->sceneName(), "LoadScreen");  // the card holds the way on
    ASSERT_TRUE(h->Tap(*card->closeButton));
    ASSERT_TRUE(h->StepUntilScene("MainMenu", Frames(10)));
    EXPECT_EQ(h->log().Count("Log Event OpenLastDialog"), 1);

    EXPECT_EQ(ThroughTheLoadingScreen(*h), nullptr);
    EXPECT_EQ(h->sceneName(), "Attic");
    EXPECT_EQ(h->log().Count("Log Event OpenLastDialog"), 1);
  }
  auto h = launch();
  ASSERT_TRUE(h->ok());
  ASSERT_TRUE(h->ToTheMap());
  EXPECT_EQ(ThroughTheLoadingScreen(*h), nullptr);
  EXPECT_EQ(h->sceneName(), "Attic");
  EXPECT_FALSE(h->log().Contains("Log Event OpenLastDialog"));
}

// Offline by the developer config, Download on the card brings the message over it; the card
// stays under the message, and the map comes only once the player has closed both.
TEST(FinalCard, OfflineItsDownloadShowsTheMessageOverTheCardThatStays) {
  test::TempDir dev;
  dev.Write("offline.json", R"({"consent": "obtained", "reachability": "none"})");
  test::GameHarness h({}, {"--dev-config", (dev.path() / "offline.json").string()});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.ToTheMap());
  auto* card = ThroughTheLoadingScreen(h);
  ASSERT_NE(card, nullptr);
  h.Step(Frames(1));
  ASSERT_TRUE(h.Tap("DialogCanvas/LastDialog/Panel/DownloadButton"));
  h.Step(Frames(1));
  auto* box = SceneObject::Find("DialogCanvas/Dialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FindChild("Panel/Text")->GetComponent<Text>()->text, "No Internet connection!");
  h.Step(Frames(3));
  EXPECT_EQ(h.sceneName(), "LoadScreen");
  ASSERT_EQ(Card(), card);
  ASSERT_TRUE(h.Tap("DialogCanvas/Dialog/Panel/OkButton"));
  for (int i = 0; i < Frames(2) && SceneObject::Find("DialogCanvas/Dialog"); ++i) h.Step();
  ASSERT_TRUE(h.Tap(*card->closeButton));
  ASSERT_TRUE(h.StepUntilScene("MainMenu", Frames(10)));
}

}  // namespace
}  // namespace hr
