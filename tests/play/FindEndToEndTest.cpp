#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawScene.h"
#include "platform/ui/Text.h"
#include "play/EndGame.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

float Distance(Vec2 p, const Rect& r) {
  float dx = std::max({r.x - p.x, 0.f, p.x - (r.x + r.width)});
  float dy = std::max({r.y - p.y, 0.f, p.y - (r.y + r.height)});
  return std::sqrt(dx * dx + dy * dy);
}

// The first location played to its end through taps, as a player would.
TEST(FindEndToEnd, EveryListedObjectTappedEndsTheAtticWithItsScore) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  ASSERT_TRUE(logic->logicInitialized);
  auto targets = objects::Raw(logic->activeItems);
  const int n = static_cast<int>(targets.size());
  ASSERT_EQ(n, 6);  // the designer's list of the first pass
  EXPECT_EQ(logic->TextPanelList()->WordsCount(), 6);
  auto* app = AppController::Instance.get();
  ASSERT_EQ(app->ScoreValue(), 0);
  ASSERT_EQ(app->ScoreMultiplierValue(), 1);

  // A tap on the background beyond every object's reach finds nothing.
  Vec2 far{};
  float best = -1;
  for (float x = 20; x < 620; x += 20)
    for (float y = 20; y < 250; y += 20) {
      float nearest = std::numeric_limits<float>::max();
      for (auto* o : SceneObject::FindObjectsOfType<PickItem>())
        nearest =
            std::min(nearest, Distance({x, y}, test::GameHarness::ScreenRect(o->gameObject())));
      if (nearest > best) best = nearest, far = {x, y};
    }
  ASSERT_GT(best, 20);
  // No pre-script here: the builder lets play and its clock run at once.
  EXPECT_TRUE(logic->isPrescriptEnds);
  const float spentBefore = logic->timeSpend;
  h.Tap(far);
  h.Step(45);
  EXPECT_NEAR(logic->timeSpend - spentBefore, 47.f / 45, 0.05);
  EXPECT_EQ(app->ScoreValue(), 0);
  EXPECT_EQ(logic->activeItems.size(), size_t(n));

  int expected = 0;
  for (int i = 0; i < n; ++i) {
    h.Tap(test::GameHarness::ScreenRect(*targets[size_t(i)]).center());
    expected += 100 * (i + 1);
    EXPECT_EQ(app->ScoreValue(), expected) << targets[size_t(i)]->name();
    EXPECT_EQ(app->ScoreMultiplierValue(), i + 2);
    EXPECT_EQ(logic->multi->text, "x" + std::to_string(i + 2));
    h.Step(20);
  }
  EXPECT_EQ(logic->score->text, std::to_string(expected));

  int frames = 0;
  while (!logic->isNullItems && frames < 200) h.Step(), ++frames;
  ASSERT_TRUE(logic->isNullItems);
  auto* dialog = SceneObject::FindObjectOfType<EndGame>()->dialog.get();
  ASSERT_NE(dialog, nullptr);
  int wait = 0;
  while (!dialog->activeInHierarchy() && wait < 400) h.Step(), ++wait;
  EXPECT_NEAR(wait, 3 * 45, 3);  // the last find stays on screen for 3 s
  EXPECT_EQ(h.log().Count("event: didFindLastItem"), 1);
  std::string played = h.game().prefs().GetString("PlayedItems_Attic");
  EXPECT_EQ(std::count(played.begin(), played.end(), ','), n);
  EXPECT_EQ(h.game().prefs().GetInt("FindGameAttic"), 1);
  EXPECT_TRUE(h.log().Contains("EndGame: LevelEnded"));
}

// A resize or a switch to full screen lays the panel out anew and nothing else: the count of
// objects, the multiplier's pace and its bar go on as they were.
TEST(FindEndToEnd, AScreenSizeChangeKeepsTheCountAndTheMultiplierOfThePlay) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  auto targets = objects::Raw(logic->activeItems);
  ASSERT_GE(targets.size(), 2u);
  h.Tap(test::GameHarness::ScreenRect(*targets[0]).center());
  h.Step(20);
  const int count = logic->itemsToFind, left = logic->selectedItemsCount;
  const float pace = logic->countClick, bar = logic->timeScore, full = logic->timeScoreFull;
  ASSERT_GT(pace, 0.8f);
  auto* gui = GUIParameters::Instance.get();
  ASSERT_NE(gui, nullptr);
  for (auto size : {Vec2{800, 600}, Vec2{640, 360}}) {
    gui->OnScreenSizeChanged(size.y, size.x, gui->DPI());
    EXPECT_EQ(logic->itemsToFind, count);
    EXPECT_EQ(logic->selectedItemsCount, left);
    EXPECT_FLOAT_EQ(logic->countClick, pace);
    EXPECT_FLOAT_EQ(logic->timeScoreFull, full);
    EXPECT_FLOAT_EQ(logic->timeScore, bar);
  }
}

// A location is first drawn after its Start calls: the intro panel, which its builder hides at
// once where there is no intro, never reaches the screen.
TEST(FindEndToEnd, ALocationWithoutAnIntroNeverShowsTheIntroPanel) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  int drawn = 0, panelShown = 0;
  Game::drawScene = [&](Renderer& r) {
    if (h.game().scenes().GetActiveScene().name == "Attic") {
      ++drawn;
      auto* panel = SceneObject::Find("PrescriptCanvas");
      if (panel && panel->activeInHierarchy()) ++panelShown;
    }
    DrawScene(r);
  };
  const bool entered = h.EnterLocation("Attic");
  h.Step(3);
  Game::drawScene = nullptr;
  ASSERT_TRUE(entered);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(panelShown, 0);
}

}  // namespace
}  // namespace hr
