/*
 * Checks how selection moves between five buttons by arrow key, and how a submit reaches the
 * selected one. SetUp loads the layout drawn below with M selected first; tests then set the
 * selection directly or press keys through the fixture and read the result by name. Button centres
 * in canvas units, y up, are L (80, 220), M (180, 220), R (280, 220), B (180, 140) and Far (360,
 * 40), which explains the expected neighbours.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventSystemNavigation.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

//   L   M   R
//       B        (Far sits off to the lower right)
class NavigationTest : public UiEventTest {
 protected:
  void SetUp() override {
    auto button = [](const std::string& name, Rect r) {
      return Box(name, r, {{{"type", "Image"}}, {{"type", "Button"}}});
    };
    Load({CanvasRoot("Canvas", {button("L", {50, 200, 60, 40}), button("M", {150, 200, 60, 40}),
                                button("R", {250, 200, 60, 40}), button("B", {150, 120, 60, 40}),
                                button("Far", {330, 20, 60, 40})})},
         {{"firstSelected", "Canvas/M"}});
    // The event system is part of the loaded scene, so it can be fetched only after Load.
    es = EventSystem::current();
  }
  std::string selected() const {
    auto* s = es->currentSelectedGameObject();
    return s ? s->name() : "";
  }
  EventSystem* es = nullptr;
};

TEST_F(NavigationTest, MovesGoToTheNearestSelectableInTheDirection) {
  EXPECT_EQ(selected(), "M");  // firstSelected is picked at start
  struct Case {
    const char* from;
    Key key;
    const char* to;
  } cases[] = {
      {"M", Key::LeftArrow, "L"},   {"M", Key::RightArrow, "R"}, {"M", Key::DownArrow, "B"},
      {"B", Key::UpArrow, "M"},     {"B", Key::RightArrow, "R"},  // nearer than Far, though less straight
      {"L", Key::UpArrow, "L"},                                   // nothing above
      {"R", Key::DownArrow, "Far"},
  };
  // Selecting the start button anew keeps the cases independent of where the last one ended. From
  // R, down leads to Far at offset (80, -180) and not to B at (-100, -80), which lies more
  // sideways than down.
  for (auto c : cases) {
    es->SetSelectedGameObject(Find(std::string("Canvas/") + c.from));
    KeyPress(c.key);
    EXPECT_EQ(selected(), c.to) << c.from << " " << ToString(c.key);
  }
}

TEST_F(NavigationTest, NonInteractableAndNoneNavigationAreSkipped) {
  Get<Button>("Canvas/L")->interactable = false;
  Get<Button>("Canvas/B")->navigation.mode = NavigationMode::None;
  EXPECT_EQ(Get<Button>("Canvas/M")->FindSelectableOnLeft(), nullptr);
  // With B out of the search, Far at offset (180, -180) is the one left below M.
  EXPECT_EQ(Get<Button>("Canvas/M")->FindSelectableOnDown()->gameObject().name(), "Far");
  Get<Button>("Canvas/M")->navigation.mode = NavigationMode::Explicit;
  // R lies to the right of M, so getting it as the left neighbour proves the explicit link is used
  // and not the positions.
  Get<Button>("Canvas/M")->navigation.selectOnLeft = Get<Button>("Canvas/R");
  EXPECT_EQ(Get<Button>("Canvas/M")->FindSelectableOnLeft()->gameObject().name(), "R");
}

TEST_F(NavigationTest, HeldKeyRepeatsAfterTheDelay) {
  es->SetSelectedGameObject(Find("Canvas/L"));
  // The key is never released here: the press itself moves at once, and later moves come from
  // repeating.
  Frame({KeyEvent{Key::RightArrow, true}});
  EXPECT_EQ(selected(), "M");
  Frames(20);  // under the 0.5 s repeat delay at 45 frames a second
  EXPECT_EQ(selected(), "M");
  // 24 frames after the press are about 0.53 s, past the delay, with time for one repeat.
  Frames(4);
  EXPECT_EQ(selected(), "R");
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButton) {
  int clicks = 0;
  Get<Button>("Canvas/R")->onClick.AddListener([&] { ++clicks; });
  // Adding 100 makes a click that lands on M stand out from those counted on R.
  Get<Button>("Canvas/M")->onClick.AddListener([&] { clicks += 100; });
  es->SetSelectedGameObject(Find("Canvas/R"));
  KeyPress(Key::Return);
  EXPECT_EQ(clicks, 1);
  // The connect event comes first in the list so that the pad exists when its button goes down.
  Frame({GamepadDeviceEvent{0, true}, GamepadButtonEvent{0, GamepadButton::A, true}});
  EXPECT_EQ(clicks, 2);
  // A tap also fires "Fire1"; on the selected button it clicks it once, not once more as a submit.
  Tap(Screen({280, 220}));
  EXPECT_EQ(clicks, 3);
  MouseClick(Screen({280, 220}));
  EXPECT_EQ(clicks, 4);
}

// A tie goes to the vertical axis: (0.5, 0.5) gives Up. Positive y is up.
TEST(NavigationDirection, TheStrongerAxisWins) {
  struct Case {
    Vec2 move;
    MoveDirection dir;
  } cases[] = {{{0, 0}, MoveDirection::None},
               {{1, 0.5f}, MoveDirection::Right},
               {{-0.3f, 0.2f}, MoveDirection::Left},
               {{0.2f, -0.9f}, MoveDirection::Down},
               {{0.5f, 0.5f}, MoveDirection::Up}};
  for (auto c : cases)
    EXPECT_EQ(EventSystemNavigation::DirectionOf(c.move), c.dir) << c.move.x << "," << c.move.y;
}

}  // namespace
}  // namespace hr::test
