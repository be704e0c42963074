#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/LoadSceneAnimationController.h"
#include "services/LaunchCrossPromoManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

int Frames(float seconds) { return static_cast<int>(seconds * 45.0f + 0.5f); }

LoadSceneAnimationController* Player() { return LoadSceneAnimationController::Instance.get(); }

std::string Built(const std::string& name) {
  auto* player = Player();
  if (!player) return "";
  for (const auto& e : player->activeElements)
    if (e.get() && e->name() == name) return name;
  return "";
}

// Steps until the player of this scene has handled its script's end; false when it never did.
bool StepUntilScriptEnds(test::GameHarness& h, float seconds) {
  for (int i = 0; i < Frames(seconds); ++i) {
    if (auto* p = Player(); p && p->isAnimationEnded) return true;
    h.Step();
  }
  return false;
}

class StoryEndToEnd : public ::testing::Test {
 protected:
  std::unique_ptr<test::GameHarness> Launch() {
    return std::make_unique<test::GameHarness>(
        test::GameHarness::DemoContent(),
        std::vector<std::string>{"--data-dir", data.path().string(), "--window", "640x360"});
  }
  test::TempDir data;
};

TEST_F(StoryEndToEnd, StartMapCellarAndFinalScriptsOfAFirstPlay) {
  {
    auto h = Launch();
    ASSERT_TRUE(h->ok());
    h->Step(2);
    // The one-time start script, both pages built, paged by taps once the guard is over.
    EXPECT_TRUE(h->log().Contains("filepath to start script: Images/Map/StartScript_onetime"));
    EXPECT_EQ(h->game().prefs().GetString("FirstLaunchLoadscreen"), "false");
    for (auto name :
         {"premenu_background", "title_lcl", "story_intro_1", "panel", "lamp", "Candle"})
      EXPECT_EQ(Built(name), name);
    auto* app = AppController::Instance.get();
    ASSERT_TRUE(app && app->prescriptInProgress);
    h->Step(Frames(1.5f));
    h->TapScreenCentre();
    EXPECT_FALSE(Player()->isSkipable);
    h->Step(Frames(0.6f));
    ASSERT_TRUE(Player()->isSkipable);
    auto* panel = SceneObject::Find("AnimationCanvas/AnimationPanel/panel");
    ASSERT_NE(panel, nullptr);
    auto* page2 = panel->GetComponent<AnimatedItemController>();
    const int before = page2->currentKeypointIndex;
    h->TapScreenCentre();  // the title's page ends: the second page comes in
    h->Step(Frames(0.8f));
    EXPECT_GT(page2->currentKeypointIndex, before);
    h->TapScreenCentre();  // and ends
    ASSERT_TRUE(StepUntilScriptEnds(*h, 2));
    EXPECT_LT(Time::time(), 5.0f);  // well before the untouched script would end
    EXPECT_FALSE(app->prescriptInProgress);
    ASSERT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));

    // The first step has no map script; the library step has one, played on the first map
    // visit after it is current: the lantern walks to the library.
    h->Step(Frames(1));
    EXPECT_FALSE(h->log().Contains("Images/Map/RouteScripts"));
    app->MoveToLevel(2, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("Attic", Frames(5)));
    HelpFunctions::SetStarsForLevel("Attic", 1);  // as its end screen does
    ASSERT_TRUE(app->SetCurrentStep());
    app->MoveToLevel(1, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));
    h->Step(2);
    EXPECT_TRUE(
        h->log().Contains("filepath to start script: Images/Map/RouteScripts/library_road"));
    auto* lantern = SceneObject::Find("MapLantern");
    ASSERT_NE(lantern, nullptr);
    const float x0 = -420;  // where the scene puts it, beside the attic
    ASSERT_TRUE(StepUntilScriptEnds(*h, 8));
    h->Step(2);
    EXPECT_NEAR(lantern->rect()->anchoredPosition.x - x0, 208, 1);
    EXPECT_TRUE(h->log().Contains("event: didScriptFinished, actor: lanternToLibrary"));
    EXPECT_FALSE(SceneObject::Find("MapScriptCanvas"));  // hidden once played
    EXPECT_EQ(h->game().prefs().GetInt("ShowOnMapPrescript_library"), 1);
    // A second visit on the same step plays nothing.
    app->MoveToLevel(3, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("Library", Frames(5)));
    h->log().Clear();
    app->MoveToLevel(1, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));
    h->Step(Frames(1));
    EXPECT_FALSE(h->log().Contains("RouteScripts"));
    EXPECT_NEAR(SceneObject::Find("MapLantern")->rect()->anchoredPosition.x, x0, 1);

    // The Cellar's pre-script holds play until it ends.
    while (app->CurrentStep() != "cellar") ASSERT_TRUE(app->SetCurrentStep());
    const int cellar = HelpFunctions::GetSceneIndex("Cellar");
    app->MoveToLevel(cellar, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("Cellar", Frames(5)));
    h->Step(Frames(0.5f));
    EXPECT_TRUE(h->log().Contains("filepath to start script: Images/Levels/Cellar/prescript"));
    EXPECT_TRUE(app->prescriptInProgress);
    auto* logic = GameLogicFind::Instance.get();
    ASSERT_NE(logic, nullptr);
    EXPECT_FALSE(HelpFunctions::isPrescriptEnd());
    ASSERT_FALSE(logic->activeItems.empty());
    auto* item = logic->activeItems.front().get();
    ASSERT_NE(item, nullptr);
    const Vec2 at = test::GameHarness::ScreenCentre(*item);
    h->Step(Frames(2));
    h->Tap(at);  // the script's backdrop takes it
    h->Step(2);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_FALSE(item->GetComponent<PickItem>()->isPick);
    ASSERT_TRUE(StepUntilScriptEnds(*h, 8));
    h->Step(2);
    EXPECT_TRUE(HelpFunctions::isPrescriptEnd());
    EXPECT_FALSE(SceneObject::Find("PrescriptCanvas"));
    h->Tap(at);
    EXPECT_TRUE(item->GetComponent<PickItem>()->isPick);
    EXPECT_FALSE(app->prescriptInProgress);
    EXPECT_TRUE(h->log().Contains("event: didScriptFinished, actor: cellarIntro"));

    // Past the last step: the final script on the loading screen, then the map.
    while (app->SetCurrentStep()) {
    }
    ASSERT_EQ(app->CurrentStep(), "routeEnded");
    app->MoveToLevel(HelpFunctions::GetSceneCountInGame() - 1, false, "", true);
    ASSERT_TRUE(h->StepUntilScene("LoadScreen", Frames(5)));
    h->Step(2);
    EXPECT_TRUE(h->log().Contains("filepath to start script: Images/Map/FinalScript"));
    EXPECT_EQ(h->game().prefs().GetInt("finalScriptShown"), 1);
    ASSERT_TRUE(StepUntilScriptEnds(*h, 10));
    // The final card comes before the map; closed, the map follows.
    SceneObject* close = nullptr;
    for (int i = 0; i < Frames(5) && !close; ++i, h->Step())
      close = SceneObject::Find("DialogCanvas/LastDialog/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    h->Step(Frames(1));
    ASSERT_TRUE(h->Tap(*close));
    ASSERT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));
  }
  // The next launch opens with the list of our other games; its Continue plays the start script
  // of every later launch.
  auto h = Launch();
  ASSERT_TRUE(h->ok());
  h->Step(2);
  EXPECT_TRUE(h->log().Contains("filepath to start script: Images/Map/StartScript"));
  EXPECT_FALSE(h->log().Contains("StartScript_onetime"));
  auto* promo = SceneObject::Find("DialogCanvas/LaunchCrossPromoPanel");
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), promo);
  ASSERT_TRUE(h->Tap("DialogCanvas/LaunchCrossPromoPanel/ContinueButton"));
  ASSERT_TRUE(StepUntilScriptEnds(*h, 10));
  EXPECT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));
}

TEST(StoryStartScreen, AScriptNeverStartsUnderTheLaunchPromotion) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "showPromo on" : "showPromo off");
    test::TempDir data;
    auto remote =
        data.Write("remote.json", shown ? R"({"showPromo": "true"})" : R"({"showPromo": "false"})");
    auto launch = [&] {
      return std::make_unique<test::GameHarness>(
          test::GameHarness::DemoContent(),
          std::vector<std::string>{"--data-dir", data.path().string(), "--remote-config",
                                   remote.string()});
    };
    {
      // The very first launch shows no promotion and plays at once.
      auto h = launch();
      ASSERT_TRUE(h->ok());
      h->Step(2);
      EXPECT_EQ(h->game().prefs().GetInt("SessionsFromLastPromo"), 1);
      EXPECT_FALSE(SceneObject::Find("DialogCanvas/LaunchCrossPromoPanel"));
      EXPECT_TRUE(AppController::Instance->prescriptInProgress);
    }
    auto h = launch();
    ASSERT_TRUE(h->ok());
    h->Step(2);
    auto* panel = SceneObject::Find("DialogCanvas/LaunchCrossPromoPanel");
    if (!shown) {
      EXPECT_EQ(panel, nullptr);
      EXPECT_TRUE(AppController::Instance->prescriptInProgress);
      continue;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
    // Built, but waiting for the promotion's Continue.
    EXPECT_FALSE(Player()->activeElements.empty());
    EXPECT_FALSE(AppController::Instance->prescriptInProgress);
    h->Step(Frames(12));
    EXPECT_EQ(h->sceneName(), "PreMenu");
    panel->GetComponent<LaunchCrossPromoManager>()->ContinueButton();
    // A script built while the panel fades out (a quick player's Continue) waits for nothing.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(Player()->CrossPromoPanelActive());
    h->Step(Frames(0.5f));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
    EXPECT_TRUE(AppController::Instance->prescriptInProgress);
    EXPECT_TRUE(StepUntilScriptEnds(*h, 12));
    EXPECT_TRUE(h->StepUntilScene("MainMenu", Frames(20)));
  }
}

}  // namespace
}  // namespace hr
