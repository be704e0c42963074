#include <gtest/gtest.h>

#include <algorithm>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

bool StepUntil(test::GameHarness& h, const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) h.Step();
  return done();
}

// Taps every listed object of the running find scene until its list is empty.
void FindEverything(test::GameHarness& h) {
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  ASSERT_TRUE(StepUntil(
      h, [&] { return logic->logicInitialized; }, 100));
  for (auto* item : objects::Raw(logic->activeItems)) {
    h.Tap(*item);
    h.Step(10);
  }
  ASSERT_TRUE(StepUntil(
      h, [&] { return logic->isNullItems; }, 300));
}

SceneObject* EndScreen(test::GameHarness& h, int frames) {
  SceneObject* screen = nullptr;
  StepUntil(
      h, [&] { return (screen = SceneObject::Find("EndScreen")) != nullptr; }, frames);
  return screen;
}

// The first two locations of the road played as a player would: the attic by taps, the library
// by taps and then by dragging what it collected into the two places that wait for it.
TEST(LibraryEndToEnd, CollectedObjectsDraggedIntoBothSlotsEndTheLibraryAndStoreItsPass) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  // The end screen's tour and the shelf's box, seen before, hold no press of Next.
  h.game().prefs().SetInt("endscreenInfoPanelShown", 1);
  h.game().prefs().SetInt("stand_attic_first", 1);
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  FindEverything(h);
  auto* atticEnd = EndScreen(h, 400);
  ASSERT_NE(atticEnd, nullptr);
  h.Step(10);
  h.Tap(*atticEnd->FindChild("Panel/Next"));
  ASSERT_TRUE(h.EnterLocation("Library"));
  h.Step(5);
  auto& prefs = h.game().prefs();
  EXPECT_EQ(prefs.GetString("routeStep"), "library");

  auto* repo = RepositoryCatcher::Instance.get();
  ASSERT_NE(repo, nullptr);
  auto* bookStand = SceneObject::Find("BookStand")->GetComponent<PlaceKeysController>();
  auto* holder = SceneObject::Find("CandleHolder")->GetComponent<PlaceKeysController>();
  EXPECT_FALSE(holder->IsActive());
  FindEverything(h);
  EXPECT_EQ(h.log().Count("event: didFindLastItem"), 2);  // the attic's and the library's
  auto* art = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt");
  EXPECT_EQ(std::ranges::count(art->children(), "PopUpScoreText", &SceneObject::name),
            GameLogicFind::Instance->itemsToFind);
  h.Step(90);
  EXPECT_EQ(SceneObject::Find("EndScreen"), nullptr);  // a rule took the last find over

  auto entries = repo->repoItemsName();
  ASSERT_EQ(entries.size(), 2u);
  auto* bubble = SceneObject::Find("RepositoryTutorial");
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->parent(), &Canvas::Of(*repo->repoSlots[0])->gameObject());
  int bubbles = 0;
  for (auto* o : bubble->parent()->children()) bubbles += o->name() == "RepositoryTutorial";
  EXPECT_EQ(bubbles, 1);
  EXPECT_EQ(prefs.GetInt("showRepositoryTutorial"), 1);

  auto* book = SceneObject::Find("book")->GetComponent<TransformKeys>();
  auto* candle = SceneObject::Find("candle")->GetComponent<TransformKeys>();
  ASSERT_NE(book, nullptr);
  ASSERT_NE(candle, nullptr);
  // Picked up, dragged and flying, an entry keeps the size it has in its cell; a drag ends
  // `flying` frames into the flight that follows it.
  auto sizeOf = [](TransformKeys* k) { return test::GameHarness::ScreenRect(k->gameObject()); };
  auto dragKeepingItsSize = [&](TransformKeys* key, SceneObject& to, int flying) {
    const Rect inCell = sizeOf(key);
    auto same = [&](const char* when) {
      EXPECT_NEAR(sizeOf(key).width, inCell.width, 1) << key->gameObject().name() << " " << when;
      EXPECT_NEAR(sizeOf(key).height, inCell.height, 1) << key->gameObject().name() << " " << when;
    };
    h.Drag(test::GameHarness::ScreenCentre(key->gameObject()), test::GameHarness::ScreenCentre(to),
           20, [&] { same("dragged"); });
    h.Step(flying);
    EXPECT_EQ(key->currentState, TransformKeys::ItemState::isMoving);
    same("flying");
    h.Step(45 - flying);
  };
  // The candle cannot go first: its place still sleeps.
  dragKeepingItsSize(candle, holder->gameObject(), 2);
  EXPECT_EQ(candle->currentState, TransformKeys::ItemState::inRepository);
  EXPECT_EQ(SceneObject::Find("RepositoryTutorial"), nullptr);  // closed by the pick-up

  dragKeepingItsSize(book, bookStand->gameObject(), 1);
  EXPECT_EQ(book->currentState, TransformKeys::ItemState::inSlot);
  EXPECT_EQ(bookStand->keyAtThePlace.get(), &book->gameObject());
  auto* picture = book->GetComponent<UIImage>()->sprite.sprite.get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->name, "Images/Repository/book_placed");
  EXPECT_TRUE(holder->IsActive());  // the rule of the book's place switched it on
  // A press on an entry is the entry's own: one pick-up, the bar takes none out.
  EXPECT_EQ(h.log().Count("TransformKeys Instance = book"), 1);
  EXPECT_FALSE(h.log().Contains("REPO_CATCHER : selected item"));
  EXPECT_FALSE(repo->endGame);

  h.Drag(test::GameHarness::ScreenCentre(candle->gameObject()),
         test::GameHarness::ScreenCentre(holder->gameObject()), 20);
  h.Step(45);
  EXPECT_EQ(candle->currentState, TransformKeys::ItemState::inSlot);
  EXPECT_TRUE(repo->endGame);
  auto* end = EndScreen(h, 200);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(prefs.GetInt("FindGameLibrary"), 1);
  EXPECT_GT(HelpFunctions::GetStarsForLevel("Library"), 0.f);
  EXPECT_GT(AppController::Instance->ScoreValue(), 0);
  EXPECT_EQ(prefs.GetString("routeStep"), "garden");
}

}  // namespace
}  // namespace hr
