/*
 * Checks the star total's rolling digits and the panel that asks for more stars. Odometer loads a
 * small scene with just the counter and turns strip heights back into digits, so expectations read
 * as numbers. Its start total has to be in the preferences before the scene loads, since the
 * counter picks it up as it starts. The panel test runs inside a whole game, because it needs a
 * real dialog canvas and taps.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/KeyInputManager.h"
#include "meta/GetMoreStarsPanel.h"
#include "meta/StarsCounterManager.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

constexpr float kStrip = 520;  // 13 cells of 40

// The odometer alone, on a start total.
struct Odometer {
  explicit Odometer(int start) {
    // Engine::prefs is a shared static pointer to this object's own store, so it is set before the
    // scene loads and cleared again in the destructor.
    Engine::prefs = &prefs;
    prefs.SetInt("startStarsCount", start);
    fx.LoadJson(R"({"objects": [{"name": "Counter", "rect": {"sizeDelta": [120, 40]},
      "components": [{"type": "StarsCounterManager", "firstDigit": "Counter/H",
                      "secondDigit": "Counter/T", "thirdDigit": "Counter/U"}],
      "children": [{"name": "H", "rect": {"sizeDelta": [40, 520]}},
                   {"name": "T", "rect": {"sizeDelta": [40, 520]}},
                   {"name": "U", "rect": {"sizeDelta": [40, 520]}}]}]})");
    fx.Step(2);
    counter = SceneObject::Find("Counter")->GetComponent<StarsCounterManager>();
  }
  ~Odometer() { Engine::prefs = nullptr; }
  // The digit each strip shows, from its height.
  std::array<float, 3> Shown() const {
    std::array<float, 3> out{};
    SceneObject* strips[] = {counter->firstDigit.get(), counter->secondDigit.get(),
                             counter->thirdDigit.get()};
    // A strip showing digit d stands at (d + 1.5) * 40: 60 for 0 and 420 for 9. Dividing by 40 and
    // taking off 1.5 gives the digit back, and a strip caught between two digits gives a fraction
    // that matches no expectation.
    for (int i = 0; i < 3; ++i) out[size_t(i)] = strips[i]->rect()->anchoredPosition.y / 40 - 1.5f;
    return out;
  }

  MemoryPreferences prefs;
  test::SceneFixture fx;
  StarsCounterManager* counter = nullptr;
};

TEST(StarsCounter, ShowsTheStartTotalInThreeDigitsUpTo999) {
  // Above 999 the display is capped but the total is not: 1200 shows 9, 9, 9 while starsCount
  // keeps 1200.
  const std::pair<int, std::array<float, 3>> cases[] = {{0, {0, 0, 0}},   {7, {0, 0, 7}},
                                                        {42, {0, 4, 2}},  {305, {3, 0, 5}},
                                                        {999, {9, 9, 9}}, {1200, {9, 9, 9}}};
  for (const auto& [total, digits] : cases) {
    Odometer o(total);
    ASSERT_NE(o.counter, nullptr);
    EXPECT_EQ(o.counter->starsCount, total);
    EXPECT_EQ(o.Shown(), digits) << total;
  }
  EXPECT_FLOAT_EQ(StarsCounterManager::DigitHeight(kStrip, 0), 60);
}

// One star up rolls the units, and the higher strips only once the total reaches them; the start
// total becomes the stored whole-star total.
TEST(StarsCounter, OneStarUpMovesOnlyTheDigitsTheNewTotalHas) {
  const std::pair<int, std::array<float, 3>> cases[] = {
      {9, {0, 1, 0}}, {99, {1, 0, 0}}, {3, {0, 0, 4}}, {999, {9, 9, 9}}};
  for (const auto& [start, digits] : cases) {
    Odometer o(start);
    // 77 is no start total plus one, so finding it in startStarsCount proves that the stored total
    // was copied rather than the shown one raised.
    o.prefs.SetInt("starsCount", 77);
    o.counter->AddNewStars();
    o.fx.Step(2);
    EXPECT_EQ(o.Shown(), digits) << start;
    EXPECT_EQ(o.prefs.GetInt("startStarsCount"), 77);
  }
}

// The more-stars panel says what the next location needs and takes no tap in its first second.
TEST(MoreStarsPanel, IgnoresTapsDuringItsFirstSecondAndThenCloses) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic"));
  h.game().prefs().SetFloat("Stars_LAttic", 0.4f);
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* panel = SceneObject::Create("MoreStarsPanel", canvas, true);
  auto* text = SceneObject::Create("Info", panel, true);
  text->AddComponent<Text>();
  auto* more = panel->AddComponent<GetMoreStarsPanel>();
  more->starsCountInfoText = text;
  KeyInputManager::Instance->ActivateDialog(panel);
  more->StartGetMoreStarsPanel();
  EXPECT_EQ(text->GetComponent<Text>()->text, "You need one more \u2605 to open the next level");
  // The tap after these steps still falls within the first second and must be ignored; the 15
  // further steps below carry the panel past it.
  h.Step(30);
  h.TapScreenCentre();
  h.Step(2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
  h.Step(15);
  EXPECT_TRUE(more->readyToSkip);
  h.TapScreenCentre();
  h.Step(2);
  EXPECT_FALSE(more->readyToSkip);
  EXPECT_NE(KeyInputManager::Instance->currentActiveDialog.get(), panel);
}

}  // namespace
}  // namespace hr
