#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/Autoplay.h"
#include "core/AppController.h"
#include "hud/PanoramaScrollingManager.h"
#include "hud/ZoomCanvas.h"
#include "meta/EndScreenController.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The bot turns the market one way only: the objects it passed come round from the other side,
// one period on, and some are found there; the end screen then counts the pass and its stars.
TEST(AutoplayOutOfSight, TheBotTurnsTheMarketOneWayAndFindsWhatCameRoundAgain) {
  test::GameHarness h({}, {"--autoplay", "--window", "640x480"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Market", "market"));
  // The bot, on the map meanwhile, may have asked for the market too: the later load stays.
  h.Step(45);
  ASSERT_EQ(h.sceneName(), "Market");
  auto* manager = PanoramaScrollingManager::Instance.get();
  ASSERT_NE(manager, nullptr);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  struct Seen {
    Handle<PickItem> pick;
    float home = 0, last = 0;
  };
  // A found object goes with its pick: the place it was last seen at is where it was found.
  std::map<std::string, Seen> items;
  for (auto* item : objects::Raw(logic->allActiveItems)) {
    auto* pick = item->GetComponent<PickItem>();
    ASSERT_NE(pick, nullptr);
    auto at = std::find(manager->buttonsArray.begin(), manager->buttonsArray.end(), item);
    ASSERT_NE(at, manager->buttonsArray.end()) << pick->itemName;
    const float home = manager->buttonsStartPosition[size_t(at - manager->buttonsArray.begin())].x *
                       manager->kZoom;
    // Found already, it flies to the list from where it was.
    const float now = pick->isPick ? home : item->rect()->anchoredPosition.x;
    items[pick->itemName] = {pick, home, now};
  }
  ASSERT_EQ(items.size(), 8u);
  auto* panel = manager->scrollPanel->rect();
  const float viewWidth = manager->gameObject().rect()->size().x;
  float leftmost = 0, backwards = 0;
  for (int frames = 0; !SceneObject::Find("EndScreen") && frames < 45 * 90; ++frames) {
    h.Step();
    ASSERT_EQ(h.sceneName(), "Market") << "after " << frames << " frames";
    backwards = std::max(backwards, panel->anchoredPosition.x - leftmost);
    leftmost = std::min(leftmost, panel->anchoredPosition.x);
    for (auto& [name, seen] : items)
      if (auto* pick = seen.pick.get(); pick && !pick->isPick)
        seen.last = pick->rect()->anchoredPosition.x;
  }
  ASSERT_NE(SceneObject::Find("EndScreen"), nullptr);
  EXPECT_TRUE(h.log().Contains("Autoplay: key RightArrow"));
  EXPECT_FALSE(h.log().Contains("Autoplay: key LeftArrow"));
  const float period = manager->sizeBG.x * manager->kZoom;
  EXPECT_EQ(backwards, 0);
  // The strip's end, half a period to the right of the view's centre at the start, came into
  // the view: the strip began again there.
  EXPECT_LT(leftmost, -(period - viewWidth) / 2);
  int cameRound = 0;
  for (auto& [name, seen] : items) {
    EXPECT_EQ(seen.pick.get(), nullptr) << name << " not found";
    const float periods = (seen.last - seen.home) / period;
    EXPECT_NEAR(periods, std::round(periods), 1e-3) << name;
    if (std::round(periods) >= 1) ++cameRound;
  }
  EXPECT_GE(cameRound, 1);

  // The pass counts and the route goes on. Scored by objects against the fallback base of 10000
  // (an object score sets the location's own base aside): r = score / 10000, a first pass weighs
  // 0.6074, and a first completion of a location other than the first takes half plus a half.
  auto* screen = EndScreenController::Instance.get();
  ASSERT_NE(screen, nullptr);
  h.Step(10);
  auto& prefs = h.game().prefs();
  EXPECT_EQ(prefs.GetInt("FindGameMarket"), 1);
  EXPECT_EQ(prefs.GetString("routeStep"), "cellar");
  const float gain = 0.5f * (float(screen->score) / 10000 * 0.6074f / 1.75f) + 0.5f;
  EXPECT_NEAR(prefs.GetFloat("Stars_LMarket"), std::ceil(gain * 10 - 1e-4f) / 10, 1e-4);
}

// Zoomed in, a location shows only part of its picture: the bot drags the view to what is listed
// out of sight and finds it there.
TEST(AutoplayOutOfSight, TheBotDragsAZoomedViewToWhatIsOutOfSight) {
  test::GameHarness h({}, {"--autoplay", "--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.StepUntilScene("Attic", 1500));
  for (int frames = 0; frames < 45 * 20; ++frames) {
    auto* logic = GameLogicFind::Instance.get();
    if (logic && logic->logicInitialized) break;
    h.Step();
  }
  auto* zoom = SceneObject::Find("LevelCanvas")->GetComponent<ZoomCanvas>();
  ASSERT_NE(zoom, nullptr);
  zoom->SetScaleFactor(3);
  const int before = h.log().Count("Autoplay: drag looking for");
  for (int frames = 0; !SceneObject::Find("EndScreen") && frames < 45 * 90; ++frames) h.Step();
  ASSERT_NE(SceneObject::Find("EndScreen"), nullptr);
  EXPECT_GT(h.log().Count("Autoplay: drag looking for"), before);
  EXPECT_FALSE(h.game().autoplay()->finished());
}

}  // namespace
}  // namespace hr
