#include <gtest/gtest.h>

#include <cmath>

#include "core/AppController.h"
#include "core/KeyInputManager.h"
#include "meta/CoverFlowScroll.h"
#include "meta/MainMenuObjectHolder.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// One player's first start, on one data folder: the greeting menu, the options, Play, and the map
// again afterwards.
TEST(MenuEndToEnd, OptionsFromTheGreetingThenPlayAndTheCarouselTurnsToTheLocationPlayed) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
  h.Step(5);
  auto* app = AppController::Instance.get();
  auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  ASSERT_TRUE(holder->menuPanel->activeSelf());
  auto& prefs = h.game().prefs();

  ASSERT_TRUE(h.Tap("MenuPanel/Panel/OptionsButton"));
  h.Step(30);
  auto* options = SceneObject::Find("OptionsPanel");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), options);
  auto* size = SceneObject::Find("OptionsPanel/Panel/SizeText")->GetComponent<Text>();
  EXPECT_EQ(size->text, "Medium size");
  EXPECT_FLOAT_EQ(options->transform().localScale().x, 0.6f);  // opens at the stored size
  ASSERT_TRUE(h.Tap("OptionsPanel/Panel/SoundButton"));
  h.Step(2);
  EXPECT_FLOAT_EQ(prefs.GetFloat("SoundVolume"), 0);
  ASSERT_TRUE(h.Tap("OptionsPanel/Panel/NextSizeButton"));
  h.Step(2);
  EXPECT_EQ(prefs.GetString("UISize"), "Big");
  EXPECT_EQ(size->text, "Big size");
  EXPECT_FLOAT_EQ(options->transform().localScale().x, 0.8f);
  ASSERT_TRUE(h.Tap("OptionsPanel/Panel/BackButton"));
  h.Step(45);
  EXPECT_FALSE(options->activeSelf());
  EXPECT_TRUE(holder->menuPanel->activeSelf());

  // The route is at its second location: Play goes there.
  prefs.SetFloat("Stars_LAttic", 1.1f);
  prefs.SetInt("FindGameAttic", 1);
  prefs.SetString("showOnMapLibrary", "true");
  app->CurrentStep("library");
  ASSERT_TRUE(h.Tap("MenuPanel/Panel/MenuPlayButton"));
  ASSERT_TRUE(h.StepUntilScene("Library", 600));
  EXPECT_FALSE(app->firstOpenMenu);

  app->MoveToLevel(1, false, "", true);  // back to the map, as the end screen's map button goes
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 900));
  h.Step(5);
  holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  EXPECT_FALSE(holder->menuPanel->activeSelf());  // only the first visit is greeted
  auto* view = SceneObject::Find("MapScrollPanel/SelectLevelScrollView");
  auto* carousel = view->GetComponent<CoverFlowScroll>();
  EXPECT_EQ(carousel->minDistanceButtonIndex, 1);
  auto* card = carousel->buttonsArray[1].get();
  EXPECT_EQ(card->name(), "Card2");
  EXPECT_NEAR(card->transform().position().x, carousel->center->transform().position().x, 1);
  EXPECT_EQ(card->parent()->children().back(), card);  // drawn on top
  EXPECT_FLOAT_EQ(app->SoundVolume(), 0);              // the options were kept
  EXPECT_EQ(app->UISize(), GameSettings::UISize::Big);
}

// The mouse resting on the map's right edge strip pans the map after a moment; the carousel's
// drag goes through the scroll view's drag events.
TEST(MenuEndToEnd, TheEdgeStripPansTheMapAndADragMovesTheCarousel) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.ToTheMap());
  h.Step(5);
  auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  auto* map = SceneObject::Find("SelectLevels");
  h.PrepareMapFor(*map->FindChild("Map"));  // the greeting menu closed
  ASSERT_FALSE(holder->menuPanel->activeSelf());
  auto* strip = SceneObject::Find("MapCanvas/MapEdgeRight");
  Rect r = test::GameHarness::ScreenRect(*strip);
  auto& input = h.game().input();
  const float x0 = map->rect()->anchoredPosition.x;
  input.Push(MouseMoveEvent{r.center()});
  h.Step(10);  // within the rest
  EXPECT_FLOAT_EQ(map->rect()->anchoredPosition.x, x0);
  h.Step(30);
  EXPECT_LT(map->rect()->anchoredPosition.x, x0 - 50);
  input.Push(MouseMoveEvent{{r.center().x - 300, r.center().y}});
  h.Step(2);
  const float stopped = map->rect()->anchoredPosition.x;
  h.Step(10);
  EXPECT_FLOAT_EQ(map->rect()->anchoredPosition.x, stopped);

  auto* view = SceneObject::Find("MapScrollPanel/SelectLevelScrollView");
  auto* carousel = view->GetComponent<CoverFlowScroll>();
  Rect v = test::GameHarness::ScreenRect(*view);
  bool held = false;
  h.Drag(v.center(), v.center() - Vec2{v.width * 0.3f, 0}, 10, [&] { held = carousel->dragging; });
  EXPECT_TRUE(held);
  EXPECT_FALSE(carousel->dragging);
  h.Step(90);
  EXPECT_GT(carousel->minDistanceButtonIndex, 0);
  auto* card = carousel->buttonsArray[size_t(carousel->minDistanceButtonIndex)].get();
  EXPECT_NEAR(card->transform().position().x, carousel->center->transform().position().x, 6);
}

}  // namespace
}  // namespace hr
