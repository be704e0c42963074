#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// From the map straight into a location, as its map button would go.
void Enter(test::GameHarness& h, const std::string& location) {
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
  h.Step(10);
  AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(location), false, "", true);
  ASSERT_TRUE(h.StepUntilScene(location, 600));
  h.Step(5);
}

// Frames until the location's end screen shows, at most `most`.
int FramesToEndScreen(test::GameHarness& h, int most) {
  auto* end = SceneObject::FindObjectOfType<EndGame>();
  auto* dialog = end ? end->dialog.get() : nullptr;
  int frames = 0;
  while (dialog && !dialog->activeInHierarchy() && frames < most) h.Step(), ++frames;
  return dialog && dialog->activeInHierarchy() ? frames : -1;
}

TEST(ModesEndToEnd, TheGardensFiveDifferencesTappedEndItAtItsEndScreen) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  Enter(h, "Garden");
  auto* diff = GameLogicDifference::Instance.get();
  ASSERT_NE(diff, nullptr);
  ASSERT_TRUE(diff->logicInitialized);
  ASSERT_EQ(diff->selectedItemsCount, 5);
  auto* text = diff->TextPanelList()->gameObject().GetComponent<Text>();
  EXPECT_EQ(text->text, "5 differences");
  // The task panel counts the differences; nothing would count on the panel's found counter.
  auto* panel = SceneObject::Find("GuiCanvas/GuiPanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->FindChild("Counter"), nullptr);
  EXPECT_FALSE(panel->FindChild("Counter")->activeSelf());
  for (size_t i = 0; i < 5; ++i) {
    auto* right = diff->selectedItemsRight[i].get();
    auto* left = diff->selectedItemsLeft[i].get();
    EXPECT_NE(right->GetComponent<UIImage>()->color.a == 0,
              left->GetComponent<UIImage>()->color.a == 0);
  }

  // The bird's left twin is reached by a tap a little to its left, on the lawn.
  auto* bird = SceneObject::Find("LevelCanvasLeft/Frame/LevelPanel/BackgroundArt/bird");
  ASSERT_NE(bird, nullptr);
  Rect r = test::GameHarness::ScreenRect(*bird);
  h.Tap(Vec2{r.x - 6, r.center().y});
  h.Step(3);
  EXPECT_EQ(diff->selectedItemsCount, 4);
  EXPECT_EQ(diff->countPress, 0);
  EXPECT_TRUE(bird->GetComponent<PickItem>()->isPick);
  EXPECT_TRUE(SceneObject::Find("LevelCanvasRight/Frame/LevelPanel/BackgroundArt/bird")
                  ->GetComponent<PickItem>()
                  ->isPick);
  // A difference's points show on the panel over both pictures.
  auto* popup = panel->FindChild("PopUpScoreText");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetComponentInChildren<Text>(true)->text, "+150");
  // At twice a find's size, which its text's own growing does not undo.
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 2);
  EXPECT_LT(popup->FindChild("Text")->transform().localScale().x, 1);

  int left = 4;
  while (!diff->selectedItemsRight.empty()) {
    auto* twin = diff->selectedItemsRight.front().get();
    h.Tap(test::GameHarness::ScreenRect(*twin).center());
    h.Step(3);
    EXPECT_EQ(diff->selectedItemsCount, --left) << twin->name();
    if (left > 0)
      EXPECT_EQ(text->text, std::to_string(left) + (left == 1 ? " difference" : " differences"));
  }
  EXPECT_TRUE(diff->isNullItems);
  EXPECT_EQ(text->text, "Well done!");
  EXPECT_EQ(AppController::Instance->ScoreValue(), 150 * (1 + 2 + 3 + 4 + 5));
  EXPECT_EQ(std::ranges::count(panel->children(), "PopUpScoreText", &SceneObject::name), 5);
  EXPECT_NEAR(FramesToEndScreen(h, 400), 3 * 45, 8);
  EXPECT_EQ(h.game().prefs().GetInt("FindGameGarden"), 1);
  EXPECT_EQ(h.log().Count("event: didFindLastItem"), 1);
}

TEST(ModesEndToEnd, TheKitchensFourPairsTappedTwoByTwoEndItAtItsEndScreen) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  Enter(h, "Kitchen");
  auto* pairs = GameLogicFindPair::Instance.get();
  ASSERT_NE(pairs, nullptr);
  ASSERT_TRUE(pairs->logicInitialized);
  ASSERT_EQ(pairs->activeItems.size(), 8u);
  EXPECT_EQ(pairs->TextPanelList()->WordsCount(), 4);
  auto at = [](const char* name) {
    return test::GameHarness::ScreenRect(
               *SceneObject::Find(std::string("LevelCanvas/LevelPanel/BackgroundArt/") + name))
        .center();
  };
  // A cup and a bottle are no pair.
  h.Tap(at("cup_1"));
  h.Tap(at("bottle_1"));
  h.Step(3);
  EXPECT_EQ(pairs->activeItems.size(), 8u);
  EXPECT_EQ(AppController::Instance->ScoreValue(), 0);
  for (const char* name : {"bottle", "cup", "bell", "coin"}) {
    h.Tap(at((std::string(name) + "_1").c_str()));
    h.Tap(at((std::string(name) + "_2").c_str()));
    h.Step(3);
    EXPECT_TRUE(
        SceneObject::Find(std::string("LevelCanvas/LevelPanel/BackgroundArt/") + name + "_1")
            ->GetComponent<PickItem>()
            ->isPick)
        << name;
  }
  EXPECT_EQ(pairs->selectedItemsCount, 0);
  EXPECT_EQ(AppController::Instance->ScoreValue(), 100 * (1 + 2 + 3 + 4));
  // One popup of points for each pair, none for the mismatch.
  auto* art = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt");
  EXPECT_EQ(std::ranges::count(art->children(), "PopUpScoreText", &SceneObject::name), 4);
  int frames = 0;
  while (!pairs->isNullItems && frames < 200) h.Step(), ++frames;
  ASSERT_TRUE(pairs->isNullItems);
  EXPECT_NEAR(FramesToEndScreen(h, 400), 3 * 45, 8);
  EXPECT_EQ(h.game().prefs().GetInt("FindGameKitchen"), 1);
}

}  // namespace
}  // namespace hr
