/*
 * Checks small interface components one at a time on a canvas built from JSON, by stepping frames
 * and looking at what became of their objects. UiScene connects an Input to the frame loop, so
 * events pushed by a test take effect in the next step, and its destructor resets the global state
 * it shares with other tests. Delays are tested from both sides, a frame or two before and after
 * the moment, at 45 frames a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "hud/AddToScoreScript.h"
#include "hud/FocusOnEnable.h"
#include "hud/ScrollWithGamepadHelpScript.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A 1280x720 overlay canvas with input wired into the frame loop.
struct UiScene {
  // Takes the canvas's children as JSON objects separated by commas, without the enclosing
  // brackets.
  explicit UiScene(const std::string& children) {
    Canvas::SetScreenSize({1280, 720});
    Input::SetCurrent(&input);
    // Runs once a frame: the new input frame is begun first, then the queued events are applied to
    // it.
    fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    fx.LoadJson(R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
                children + "]}]}");
  }
  // The hook captures this and the current input is a member, so both must be let go before the
  // members are destroyed. The time scale is restored because a test may have stopped time.
  ~UiScene() {
    fx.loop.onInput = nullptr;
    Input::SetCurrent(nullptr);
    Canvas::SetScreenSize({});
    Time::setTimeScale(1);
  }
  test::SceneFixture fx;
  Input input;
};

TEST(SmallBehaviours, EachHiderHidesItsObjectInThisBuild) {
  struct Case {
    const char* component;
    bool shown;
  };
  // The second row switches on many hide flags but not the one for Google Play, and the element
  // stays: flags for other platforms have no effect here.
  const Case cases[] = {
      {R"({"type": "PlatformDependentElementHider", "hideForGooglePlay": true})", false},
      {R"({"type": "PlatformDependentElementHider", "hideForSteam": true, "hideForIOS": true,
           "hideForStandalone": true, "hideForHuawei": true, "hideForWinStore": true,
           "hideForXBox": true, "hideForMacOS": true})",
       true},
      {R"({"type": "EnergyPanelManager"})", false},
      {R"({"type": "XBoxControllElement"})", false},
      {R"({"type": "XboxCursorManager", "cursor": "Canvas/Cursor"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    UiScene s(std::string(R"({"name": "Cursor", "active": false},
                              {"name": "Element", "rect": {}, "components": [)") +
              c.component + "]}");
    s.fx.Step(2);
    // Find gives null for an object that is switched off as well as for one that is gone, so
    // either way of hiding passes.
    EXPECT_EQ(SceneObject::Find("Canvas/Element") != nullptr, c.shown);
    EXPECT_EQ(SceneObject::Find("Canvas/Cursor"), nullptr);  // no pad: its cursor stays hidden
  }
}

// Each direction steps speed x axis x frame time while it is on, and nothing once it is off.
TEST(SmallBehaviours, GamepadAxesScrollThePanelOnlyInTheDirectionsSwitchedOn) {
  UiScene s(R"({"name": "Panel", "rect": {"sizeDelta": [800, 800]},
    "components": [{"type": "ScrollWithGamepadHelpScript", "scrollHorizontal": true,
                    "horizontalSpeed": 450, "verticalSpeed": 900}]})");
  auto* panel = SceneObject::Find("Canvas/Panel");
  auto* scroll = panel->GetComponent<ScrollWithGamepadHelpScript>();
  // Both axes are pushed, and both speeds are set, so a zero in one direction can come only from
  // its switch.
  s.input.Push(GamepadAxisEvent{0, GamepadAxis::LeftX, 1.f});
  s.input.Push(GamepadAxisEvent{0, GamepadAxis::LeftY, -1.f});
  s.fx.Step(9);
  const float frame = s.fx.step;
  // h holds the step of one frame, 450 / 45 = 10 pixels, and the panel moves against it: nine
  // frames take it to -90.
  EXPECT_NEAR(scroll->h, 450 * frame, 1e-3);
  EXPECT_EQ(scroll->v, 0);
  EXPECT_NEAR(panel->rect()->anchoredPosition.x, -450 * frame * 9, 1e-2);
  EXPECT_EQ(panel->rect()->anchoredPosition.y, 0);

  scroll->scrollHorizontal = false;
  scroll->scrollVertical = true;
  const Vec2 before = panel->rect()->anchoredPosition;
  s.fx.Step(3);
  EXPECT_EQ(scroll->h, 0);
  EXPECT_EQ(panel->rect()->anchoredPosition.x, before.x);
  // Read back from the input, so the check does not depend on how the stick's -1 is turned into
  // the axis value.
  const float axis = s.input.GetAxis("Vertical");
  EXPECT_NEAR(panel->rect()->anchoredPosition.y, before.y - 900 * axis * frame * 3, 1e-2);
  // With an axis of zero the check above would pass on a panel that never moved.
  EXPECT_NE(axis, 0);
}

// The button is selected a second of real time after each showing, also with the game paused.
TEST(SmallBehaviours, FocusComesASecondOfRealTimeAfterEachShowing) {
  UiScene s(R"({"name": "Resume", "active": false, "rect": {},
    "components": [{"type": "Image"}, {"type": "Button"}, {"type": "FocusOnEnable"}]},
    {"name": "Other", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]})");
  // A wait counted in scaled time would never end now.
  Time::setTimeScale(0);
  auto* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  // The second round shows that the wait starts afresh each time the object is switched on, not
  // just the first time.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    events->SetSelectedGameObject(SceneObject::Find("Canvas/Other"));
    // Reached through its parent, because the object is still inactive.
    auto* resume = SceneObject::Find("Canvas")->FindChild("Resume");
    resume->SetActive(true);
    // 44 frames are 0.98 s, just too early; the two after them make 1.02 s.
    s.fx.Step(44);
    EXPECT_EQ(events->currentSelectedGameObject()->name(), "Other");
    s.fx.Step(2);
    EXPECT_EQ(events->currentSelectedGameObject(), resume);
    resume->SetActive(false);
  }
}

// The text flies to the score's corner in screen pixels over 3 s, fades by 2.5 s, and is gone at 4.
TEST(SmallBehaviours, AFloatingScoreFliesToTheCornerFadesAndGoes) {
  UiScene s(R"({"name": "Score", "rect": {"sizeDelta": [100, 40]},
    "components": [{"type": "Text", "text": "+100", "color": "#FFFFFF"},
                   {"type": "AddToScoreScript"}]})");
  auto* score = SceneObject::Find("Canvas/Score");
  s.fx.Step();
  EXPECT_EQ(score->GetComponent<AddToScoreScript>()->rect, score->rect());
  // About one second in, the fade is under way but not finished.
  s.fx.Step(45);
  auto* text = score->GetComponent<Text>();
  EXPECT_GT(text->color.a, 0);
  EXPECT_LT(text->color.a, 1);
  // 45 * 3 / 2 is 67 in whole numbers, so with the 2 added this is 114 frames after the first,
  // 2.53 s.
  s.fx.Step(45 * 3 / 2 + 2);  // 2.5 s
  EXPECT_FLOAT_EQ(text->color.a, 0);
  s.fx.Step(23);  // 3 s
  // On an overlay canvas positions are screen pixels, so the corner is at 1126.4 by 684 on this
  // screen.
  EXPECT_NEAR(score->transform().position().x, 0.88f * 1280, 1e-2);
  EXPECT_NEAR(score->transform().position().y, 0.95f * 720, 1e-2);
  s.fx.Step(41);  // 178 frames after its first one
  EXPECT_NE(SceneObject::Find("Canvas/Score"), nullptr);
  // 181 frames in all, 4 s after the first one, so the object has now removed itself.
  s.fx.Step(3);
  EXPECT_EQ(SceneObject::Find("Canvas/Score"), nullptr);
}

}  // namespace
}  // namespace hr
