/*
 * Runs buttons, toggles, a slider and input fields through simulated mouse, touch and key input,
 * and checks their values, callbacks and colours. Each test loads a small scene from JSON, looks
 * its components up by path, sends events through the fixture and reads the result back. Fields
 * set directly on a component are followed by a frame where the test looks at the tint, since that
 * is when the change has to show. The input field tests share a Build step that also clicks the
 * field, so typing can start at once.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiActions.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {

class ActionTarget : public Component {
 public:
  int bumps = 0;
  void Bump() { ++bumps; }
};
// Lets a scene name this component by its type string, as the wiring test below does.
REGISTER_COMPONENT(ActionTarget);

namespace {

class WidgetTest : public UiEventTest {};

TEST_F(WidgetTest, ButtonClicksOncePerClickOnlyWhenInteractable) {
  struct Case {
    bool interactable, groupInteractable;
    int clicks;
  } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  // The button's own flag and its parent group's flag are switched off in turn; either one alone
  // must block the click.
  for (auto c : cases) {
    Load({CanvasRoot("Canvas",
                     {Box("Group", {0, 0, 400, 300},
                          {{{"type", "CanvasGroup"}, {"interactable", c.groupInteractable}}},
                          {Box("Button", {100, 100, 80, 40},
                               {{{"type", "Image"}},
                                {{"type", "Button"}, {"interactable", c.interactable}}})})})});
    // The listener holds a reference to this loop-local counter, so no click may reach the button
    // after its iteration ends.
    int clicks = 0;
    Get<Button>("Canvas/Group/Button")->onClick.AddListener([&] { ++clicks; });
    MouseClick(Screen({140, 120}));
    Tap(Screen({140, 120}));
    // One mouse click and one tap were sent, hence twice the count expected for a single click.
    EXPECT_EQ(clicks, 2 * c.clicks) << c.interactable << c.groupInteractable;
  }
}

TEST_F(WidgetTest, SceneFileWiresButtonsToRegisteredMethods) {
  UiActions::Register<ActionTarget>("ActionTarget", "Bump", &ActionTarget::Bump);
  // The unregistered method sits between two valid calls, so the panel going inactive shows that a
  // failed entry does not stop the one after it. The argument is given as text, "false", although
  // SetActive works on a truth value.
  json calls = {{{"target", "Target"}, {"component", "ActionTarget"}, {"method", "Bump"}},
                {{"target", "Target"}, {"component", "ActionTarget"}, {"method", "NoSuchMethod"}},
                {{"target", "Canvas/Panel"},
                 {"component", "SceneObject"},
                 {"method", "SetActive"},
                 {"argument", "false"}}};
  Load({{{"name", "Target"}, {"components", {{{"type", "ActionTarget"}}}}},
        CanvasRoot("Canvas", {Box("Button", {100, 100, 80, 40},
                                  {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", calls}}}),
                              Box("Panel", {0, 0, 10, 10})})});
  // Created after Load, so the warning has to come from the click itself.
  LogCapture log;
  MouseClick(Screen({140, 120}));
  EXPECT_EQ(Get<ActionTarget>("Target")->bumps, 1);
  EXPECT_EQ(Find("Canvas/Panel"), nullptr);  // deactivated: Find sees active objects only
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "ActionTarget.NoSuchMethod: no such method registered"));
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
  json toggles = json::array();
  // The toggles start at x 100, 160 and 220 and are 50 wide, so the clicks at (245, 125) below
  // land in the middle of T2. They all begin off, and each names the canvas as its group.
  for (int i = 0; i < 3; ++i)
    toggles.push_back(
        Box("T" + std::to_string(i), {100.f + 60 * i, 100, 50, 50},
            {{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", false}, {"group", "Canvas"}}}));
  json root = CanvasRoot("Canvas", toggles);
  // The group component sits on the canvas root, because that is the path the toggles name.
  root["components"].push_back({{"type", "ToggleGroup"}});
  Load({root});
  auto on = [&] {
    std::string s;
    for (int i = 0; i < 3; ++i) s += Get<Toggle>("Canvas/T" + std::to_string(i))->isOn ? '1' : '0';
    return s;
  };
  EXPECT_EQ(on(), "100");  // a group that may not be all off starts with its first on
  int changes = 0;
  // Listens to T0 only: its single change is being switched off when T2 takes over.
  Get<Toggle>("Canvas/T0")->onValueChanged.AddListener([&](bool) { ++changes; });
  MouseClick(Screen({245, 125}));
  EXPECT_EQ(on(), "001");
  EXPECT_EQ(changes, 1);
  MouseClick(Screen({245, 125}));  // the only one on cannot be switched off
  EXPECT_EQ(on(), "001");
  Get<ToggleGroup>("Canvas")->allowSwitchOff = true;
  MouseClick(Screen({245, 125}));
  EXPECT_EQ(on(), "000");
}

TEST_F(WidgetTest, TintFollowsHoverPressAndGroupState) {
  // A fade of 0 makes each tint arrive in full within the frame, so colours can be compared
  // exactly. The last two digits of the disabled colour are its alpha: 0x80 is 128, hence 128 /
  // 255 below.
  json button = {{"type", "Button"},
                 {"colors",
                  {{"fadeDuration", 0},
                   {"highlightedColor", "#FF0000"},
                   {"pressedColor", "#00FF00"},
                   {"disabledColor", "#0000FF80"}}}};
  Load({CanvasRoot("Canvas", {Box("Button", {100, 100, 80, 40},
                                  {{{"type", "Image"}}, button, {{"type", "CanvasGroup"}}})})});
  auto* g = Get<Graphic>("Canvas/Button");
  Vec2 p = Screen({140, 120});
  EXPECT_EQ(g->tint(), Color::White());
  Frame({MouseMoveEvent{p}});
  EXPECT_EQ(g->tint(), (Color{1, 0, 0, 1}));
  Frame({MouseButtonEvent{0, true, p}});
  EXPECT_EQ(g->tint(), (Color{0, 1, 0, 1}));
  const Color disabled{0, 0, 1, 128 / 255.f};
  Get<CanvasGroup>("Canvas/Button")->interactable = false;
  Frame();
  EXPECT_EQ(g->tint(), disabled);
  // Each other way a button stops being interactable shows within a frame too.
  Frame({MouseButtonEvent{0, false, p}, MouseMoveEvent{Screen({10, 10})}});
  // The pointer has been released and moved off the button, so neither hover nor press applies
  // once the group allows input again; what remains is the selection.
  const Color selected = Get<Button>("Canvas/Button")->colors.selectedColor;  // since the press
  Get<CanvasGroup>("Canvas/Button")->interactable = true;
  Frame();
  EXPECT_EQ(g->tint(), selected);
  Get<Button>("Canvas/Button")->interactable = false;
  Frame();
  EXPECT_EQ(g->tint(), disabled);
  Get<Button>("Canvas/Button")->interactable = true;
  auto* shut = SceneObject::Create("Shut", Find("Canvas"), true);
  shut->AddComponent<CanvasGroup>()->interactable = false;
  // Shut already refuses input but does not hold the button yet, so the tint must not change until
  // the button is moved under it. After that move the path Canvas/Button no longer leads to it,
  // which is why g is kept from the start.
  Frame();
  EXPECT_EQ(g->tint(), selected);
  Find("Canvas/Button")->SetParent(shut);
  Frame();
  EXPECT_EQ(g->tint(), disabled);
}

TEST_F(WidgetTest, SliderTakesItsValueFromWhereItIsPressedAndDragged) {
  json slider = {{"type", "Slider"},
                 {"handleRect", "Canvas/Slider/Handle"},
                 {"fillRect", "Canvas/Slider/Fill"},
                 {"maxValue", 10},
                 {"wholeNumbers", true}};
  Load({CanvasRoot("Canvas", {Box("Slider", {100, 100, 200, 20}, {{{"type", "Image"}}, slider},
                                  {Box("Fill", {0, 0, 0, 0}),
                                   Box("Handle", {0, 0, 10, 20}, {{{"type", "Image"}}})})})});
  auto* s = Get<Slider>("Canvas/Slider");
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The slider spans x 100 to 300, so 240 gives (240 - 100) / 200 = 0.7, or 7 of 10.
  Vec2 press = Screen({240, 110});  // 70% along
  Frame({TouchEvent{0, TouchPhase::Began, press}});
  EXPECT_EQ(s->value, 7);
  EXPECT_NEAR(Find("Canvas/Slider/Fill")->rect()->anchorMax.x, 0.7f, 1e-5);
  EXPECT_NEAR(Find("Canvas/Slider/Handle")->rect()->anchorMin.x, 0.7f, 1e-5);
  Frame({TouchEvent{0, TouchPhase::Moved, press - Vec2{118, 0}}});  // 11% along: rounds to 1
  Frame({TouchEvent{0, TouchPhase::Moved, press - Vec2{500, 0}}});  // far off the end: clamped
  Frame({TouchEvent{0, TouchPhase::Ended, press - Vec2{500, 0}}});
  // Lifting the finger where it last moved to must not report 0 a second time.
  EXPECT_EQ(seen, (std::vector<float>{7, 1, 0}));
}

class InputFieldTest : public UiEventTest {
 protected:
  // Clicks inside the field last, so it has focus when this returns. A test may call it again for
  // another content type: field then points at the new component, but ended keeps what was
  // collected before.
  void Build(const char* contentType, int limit) {
    Load({CanvasRoot("Canvas", {Box("Field", {100, 100, 200, 40},
                                    {{{"type", "Image"}},
                                     {{"type", "InputField"},
                                      {"contentType", contentType},
                                      {"characterLimit", limit},
                                      {"textComponent", "Canvas/Field/Label"}}},
                                    {Box("Label", {0, 0, 200, 40}, {{{"type", "Text"}}})})})});
    field = Get<InputField>("Canvas/Field");
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    MouseClick(Screen({150, 120}));
  }
  void Type(const std::string& text) { Frame({TextInputEvent{text}}); }
  // What is shown, which for a password differs from the text the field stores.
  std::string label() const { return Get<Text>("Canvas/Field/Label")->text; }

  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingBackspaceLimitAndReturn) {
  Build("Standard", 5);
  ASSERT_TRUE(field->isFocused());
  Type("hé");
  // With two characters in place only three more fit, so the text is cut to "llo" and not refused
  // as a whole.
  Type("llo world");
  EXPECT_EQ(field->text, "héllo");  // the limit counts characters, not bytes
  KeyPress(Key::Backspace);
  EXPECT_EQ(field->text, "héll");
  EXPECT_EQ(label(), "héll");
  KeyPress(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
  // With focus gone, typed text must no longer reach the field.
  Type("x");
  EXPECT_EQ(field->text, "héll");
}

TEST_F(InputFieldTest, ContentTypesFilterAndMaskWhatIsTyped) {
  // A limit of 0 means no limit. Of "-1a2-3.5" the leading minus and the digits stay; the letter,
  // the later minus and the point are dropped.
  Build("IntegerNumber", 0);
  Type("-1a2-3.5");
  EXPECT_EQ(field->text, "-1235");
  Build("Password", 0);
  Type("abc");
  EXPECT_EQ(field->text, "abc");
  EXPECT_EQ(label(), "***");
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEdit) {
  Build("Standard", 0);
  Type("ok");
  // Nothing lies at (10, 10), so this click both ends the edit and leaves no object selected.
  MouseClick(Screen({10, 10}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace hr::test
