#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "hud/ZoomCanvas.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// From the map straight into a location, as its map button would go.
void Enter(test::GameHarness& h, const std::string& location) {
  ASSERT_TRUE(h.ToTheMap());
  h.Step(10);
  AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(location), false, "", true);
  ASSERT_TRUE(h.StepUntilScene(location, 600));
  h.Step(5);
}

// An object of a picture on screen: a view that does not show its middle is scrolled to it first,
// as a player pans to what the view leaves out.
Rect Seen(test::GameHarness& h, const SceneObject& o) {
  auto* art = o.parent();
  auto* view = art ? art->parent() : nullptr;
  const Rect shown = view ? test::GameHarness::ScreenRect(*view) : Rect{};
  Rect r = test::GameHarness::ScreenRect(o);
  auto* zoom = o.GetComponentInParent<ZoomCanvas>();
  if (shown.Contains(r.center()) || !zoom || !o.rect()) return r;
  zoom->ScrollCanvasToPosition((o.rect()->anchorMin + o.rect()->anchorMax) * 0.5f);
  h.Step(60);
  return test::GameHarness::ScreenRect(o);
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
  Rect r = Seen(h, *bird);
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
  for (int tries = 0; !diff->selectedItemsRight.empty() && tries < 8; ++tries) {
    auto* twin = diff->selectedItemsRight.front().get();
    h.Tap(Seen(h, *twin).center());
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

// Into a find location in the mode the map's chooser would have set, its intro script (if any)
// tapped through.
GameLogicFind* EnterInMode(test::GameHarness& h, const std::string& location,
                           const std::string& step, GameType mode) {
  if (!h.ToTheMap()) return nullptr;
  AppController::Instance->gameType = mode;
  if (!h.JumpToLocation(location, step)) return nullptr;
  if (!h.PassIntroScript()) return nullptr;
  h.Step(5);
  auto* logic = GameLogicFind::Instance.get();
  return logic && logic->logicInitialized ? logic : nullptr;
}

std::vector<TaskObjectScript*> Entries(const GameLogicFind& logic) {
  std::vector<TaskObjectScript*> entries;
  for (auto& e : logic.TextPanelList()->wordsList)
    if (auto* t = e.get() ? e->GetComponent<TaskObjectScript>() : nullptr) entries.push_back(t);
  return entries;
}

// Taps every listed object in turn, the way a player clears the list, up to the end screen.
void TapEveryListedObject(test::GameHarness& h, GameLogicFind& logic, const std::string& location) {
  const int listed = static_cast<int>(logic.activeItems.size() + logic.selectedItems.size());
  ASSERT_GT(listed, 0);
  for (int round = 0; round < 3 && !logic.activeItems.empty(); ++round)
    for (auto* item : objects::Raw(logic.activeItems)) {
      h.Tap(test::GameHarness::ScreenCentre(*item));
      h.Step(20);
    }
  for (auto* left : objects::Raw(logic.activeItems)) ADD_FAILURE() << left->name() << " not found";
  int frames = 0;
  while (!logic.isNullItems && frames < 200) h.Step(), ++frames;
  ASSERT_TRUE(logic.isNullItems);
  EXPECT_NEAR(FramesToEndScreen(h, 400), 3 * 45, 8);
  EXPECT_EQ(h.game().prefs().GetInt("FindGame" + location), 1);
  EXPECT_GT(AppController::Instance->ScoreValue(), 0);
}

// Picture mode lists the attic's drawn outlines, one picture per object name.
TEST(ModesEndToEnd, ThePicturesOfTheAtticsOutlinesTappedEndItAtItsEndScreen) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  auto* logic = EnterInMode(h, "Attic", "attic", GameType::FindObjectByImage);
  ASSERT_NE(logic, nullptr);
  EXPECT_TRUE(logic->isFindImage);
  auto entries = Entries(*logic);
  ASSERT_EQ(entries.size(), 6u);
  for (auto* t : entries) {
    EXPECT_TRUE(t->isImage) << t->ItemName;
    auto* object = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt/" + t->ItemName);
    ASSERT_NE(object, nullptr) << t->ItemName;
    auto* image = t->ImageScript.get();
    ASSERT_TRUE(image && image->sprite) << t->ItemName;
    EXPECT_EQ(image->sprite.sprite->name,
              "Images/Levels/Attic/" + HelpFunctions::GetSpriteName(object) + "_contour")
        << t->ItemName;
  }
  TapEveryListedObject(h, *logic, "Attic");
}

// With play modes on, a location without drawn outlines lists silhouettes cut from its objects.
TEST(ModesEndToEnd, TheCellarsSilhouettesTappedEndItAtItsEndScreen) {
  GameSettings::haveModes = true;
  struct Restore {
    ~Restore() { GameSettings::haveModes = false; }
  } restore;
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  auto* logic = EnterInMode(h, "Cellar", "cellar", GameType::FindObjectByImage);
  ASSERT_NE(logic, nullptr);
  auto entries = Entries(*logic);
  ASSERT_EQ(entries.size(), 6u);
  // The book is always listed; the apple only at the cellar's step of the route, which another
  // play mode leaves.
  auto listed = [&](const char* name) {
    return std::ranges::count(entries, std::string(name), &TaskObjectScript::ItemName);
  };
  EXPECT_EQ(listed("book"), 1);
  EXPECT_EQ(listed("apple"), 0);
  for (auto* t : entries) {
    EXPECT_TRUE(t->isImage) << t->ItemName;
    auto* image = t->ImageScript.get();
    ASSERT_TRUE(image && image->sprite && image->sprite.sprite->texture) << t->ItemName;
    const Image& pixels = *image->sprite.sprite->texture;
    int ink = 0, other = 0;
    for (const auto& p : pixels.pixels) {
      if (p.a == 0) continue;
      (p.r == 255 && p.g == 235 && p.b == 4 && p.a == 255 ? ink : other)++;
    }
    EXPECT_GT(ink, pixels.width * pixels.height / 10) << t->ItemName;
    EXPECT_EQ(other, 0) << t->ItemName;
  }
  TapEveryListedObject(h, *logic, "Cellar");
}

// Night mode greys every picture of the location, and it still plays to its end.
TEST(ModesEndToEnd, TheAtticAtNightTappedToItsEndScreen) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  auto* logic = EnterInMode(h, "Attic", "attic", GameType::DarkMode);
  ASSERT_NE(logic, nullptr);
  EXPECT_FALSE(logic->isFindImage);
  auto* level = SceneObject::Find("LevelCanvas");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->FindChild("LevelPanel/BackgroundArt")->GetComponent<UIImage>()->grayscale);
  for (auto* item : objects::Raw(logic->activeItems))
    EXPECT_TRUE(item->GetComponent<UIImage>()->grayscale) << item->name();
  EXPECT_EQ(Entries(*logic).size(), 6u);
  TapEveryListedObject(h, *logic, "Attic");
}

}  // namespace
}  // namespace hr
