/*
 * Checks how JSON bindings turn raw input events into named buttons and axes. Events go in through
 * Push between BeginFrame and ApplyPending, and the named queries are read after that. The first
 * tests pin the built-in bindings and the shipped file that must equal them. The later ones load
 * good, partly bad and unusable documents, then check both the bindings that result and the
 * warnings caught by a LogCapture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Runs one whole frame. An empty one still matters: it ends the one-frame Down and Up answers
// while held controls stay held.
void Frame(Input& in, std::initializer_list<InputEvent> events = {}) {
  in.BeginFrame();
  for (const auto& e : events) in.Push(e);
  in.ApplyPending();
}

TEST(InputConfig, ShippedFileEqualsTheBuiltInDefault) {
  std::ifstream file(test::SourceDir() / "content/Resources/Input/InputConfig.json");
  ASSERT_TRUE(file) << "content/Resources/Input/InputConfig.json is missing";
  // The false turns exceptions off, so a syntax error gives a discarded value for the next check
  // to report.
  auto shipped = nlohmann::json::parse(file, nullptr, false);
  ASSERT_FALSE(shipped.is_discarded());
  // Parsed values are compared, so spacing and key order in the file do not matter, but a binding
  // changed on one side alone fails.
  EXPECT_EQ(shipped, nlohmann::json::parse(InputConfig::DefaultJson()));

  LogCapture log;
  Input in;
  EXPECT_TRUE(in.LoadConfig(shipped));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "Input config"));
  EXPECT_EQ(in.config().buttonNames(), InputConfig::Default().buttonNames());
  EXPECT_EQ(in.config().axisNames(),
            (std::vector<std::string>{"Horizontal", "Mouse ScrollWheel", "Vertical"}));
}

struct ButtonCase {
  const char* name;
  InputEvent press;
  InputEvent release;
};

TEST(InputConfig, DefaultButtonsFollowTheirKeysAndPadButtons) {
  // One control may feed several names, as pad button B does for Cancel and Gamepad_B. The touch
  // row gets to Fire1 through mouse button 0, which the first finger drives.
  const std::vector<ButtonCase> cases = {
      {"Cancel", KeyEvent{Key::Escape, true}, KeyEvent{Key::Escape, false}},
      {"Cancel", GamepadButtonEvent{0, GamepadButton::B, true},
       GamepadButtonEvent{0, GamepadButton::B, false}},
      {"Fire1", KeyEvent{Key::LeftControl, true}, KeyEvent{Key::LeftControl, false}},
      {"Fire1", GamepadButtonEvent{0, GamepadButton::A, true},
       GamepadButtonEvent{0, GamepadButton::A, false}},
      {"Fire1", MouseButtonEvent{0, true, {}}, MouseButtonEvent{0, false, {}}},
      {"Fire1", TouchEvent{3, TouchPhase::Began, {5, 5}}, TouchEvent{3, TouchPhase::Ended, {5, 5}}},
      {"Submit", KeyEvent{Key::Return, true}, KeyEvent{Key::Return, false}},
      {"Gamepad_B", GamepadButtonEvent{0, GamepadButton::B, true},
       GamepadButtonEvent{0, GamepadButton::B, false}},
      {"Gamepad_X", GamepadButtonEvent{0, GamepadButton::X, true},
       GamepadButtonEvent{0, GamepadButton::X, false}},
      {"Gamepad_Y", GamepadButtonEvent{0, GamepadButton::Y, true},
       GamepadButtonEvent{0, GamepadButton::Y, false}},
      {"Gamepad_Menu", GamepadButtonEvent{0, GamepadButton::Start, true},
       GamepadButtonEvent{0, GamepadButton::Start, false}},
  };
  // A fresh Input per row keeps a held control from leaking into the next. The three frames are
  // press, nothing, release.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    Frame(in, {c.press});
    EXPECT_TRUE(in.GetButton(c.name));
    EXPECT_TRUE(in.GetButtonDown(c.name));
    Frame(in);
    EXPECT_TRUE(in.GetButton(c.name));
    EXPECT_FALSE(in.GetButtonDown(c.name));
    Frame(in, {c.release});
    EXPECT_FALSE(in.GetButton(c.name));
    EXPECT_TRUE(in.GetButtonUp(c.name));
  }
  Input in;
  // Return confirms on its own release; firing on its press as well would act twice per key.
  Frame(in,
        {KeyEvent{Key::Space, true}, KeyEvent{Key::Return, true}, MouseButtonEvent{1, true, {}}});
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_FALSE(in.GetButton("Cancel"));
}

// GetAxis gives the value, with the dead zone scaled out. GetAxisRaw gives raw, which skips the
// scaling but still reads 0 inside the dead zone.
struct AxisCase {
  const char* label;
  std::vector<InputEvent> events;
  const char* axis;
  float value;
  float raw;
};

TEST(InputConfig, DefaultAxesReadKeysPadAndWheel) {
  // The stick rows fit a dead zone of 0.19 with the rest stretched to 0..1: (0.595 - 0.19) / 0.81
  // = 0.5. Opposite keys cancel, but a key and a stick are not added: -1 against 0.4 stays -1.
  // LeftY is negative when pushed up, so Vertical flips it. The wheel counts 0.1 a notch; 40
  // notches would be 4 and are cut to 1.
  const std::vector<AxisCase> cases = {
      {"nothing", {}, "Horizontal", 0, 0},
      {"right arrow", {KeyEvent{Key::RightArrow, true}}, "Horizontal", 1, 1},
      {"A key", {KeyEvent{Key::A, true}}, "Horizontal", -1, -1},
      {"both directions cancel",
       {KeyEvent{Key::A, true}, KeyEvent{Key::D, true}},
       "Horizontal",
       0,
       0},
      {"d-pad left", {GamepadButtonEvent{0, GamepadButton::DPadLeft, true}}, "Horizontal", -1, -1},
      {"stick inside dead zone",
       {GamepadAxisEvent{0, GamepadAxis::LeftX, 0.18f}},
       "Horizontal",
       0,
       0},
      {"stick past dead zone",
       {GamepadAxisEvent{0, GamepadAxis::LeftX, 0.595f}},
       "Horizontal",
       0.5f,
       0.595f},
      {"stick full", {GamepadAxisEvent{0, GamepadAxis::LeftX, -1.f}}, "Horizontal", -1, -1},
      {"key beats a weak stick",
       {GamepadAxisEvent{0, GamepadAxis::LeftX, 0.4f}, KeyEvent{Key::LeftArrow, true}},
       "Horizontal",
       -1,
       -1},
      {"up arrow", {KeyEvent{Key::UpArrow, true}}, "Vertical", 1, 1},
      {"S key", {KeyEvent{Key::S, true}}, "Vertical", -1, -1},
      {"d-pad up", {GamepadButtonEvent{0, GamepadButton::DPadUp, true}}, "Vertical", 1, 1},
      {"stick pushed up", {GamepadAxisEvent{0, GamepadAxis::LeftY, -1.f}}, "Vertical", 1, 1},
      {"right stick is not bound",
       {GamepadAxisEvent{0, GamepadAxis::RightY, -1.f}},
       "Vertical",
       0,
       0},
      {"wheel notch", {MouseWheelEvent{{0, 1}}}, "Mouse ScrollWheel", 0.1f, 0.1f},
      {"wheel back two", {MouseWheelEvent{{0, -2}}}, "Mouse ScrollWheel", -0.2f, -0.2f},
      {"sideways wheel", {MouseWheelEvent{{3, 0}}}, "Mouse ScrollWheel", 0, 0},
      {"wheel clamps", {MouseWheelEvent{{0, 40}}}, "Mouse ScrollWheel", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Input in;
    in.BeginFrame();
    for (const auto& e : c.events) in.Push(e);
    in.ApplyPending();
    // A key reads 1 after a single frame, so there is no ramp to wait for.
    EXPECT_NEAR(in.GetAxis(c.axis), c.value, 1e-5f);
    EXPECT_NEAR(in.GetAxisRaw(c.axis), c.raw, 1e-5f);
  }
}

// Jump is asked three times and Throttle twice, with one warning expected for each name, so
// polling a wrong name every frame does not flood the log. Escape is held so that the idle answers
// do not come from an idle keyboard.
TEST(InputConfig, UnknownNamesReadIdleAndWarnOncePerName) {
  LogCapture log;
  Input in;
  Frame(in, {KeyEvent{Key::Escape, true}});
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButtonDown("Jump"));
  EXPECT_FALSE(in.GetButtonUp("Jump"));
  EXPECT_EQ(in.GetAxis("Throttle"), 0.f);
  EXPECT_EQ(in.GetAxisRaw("Throttle"), 0.f);
  EXPECT_FALSE(in.GetButton("Horizontal"));  // an axis is not a button
  EXPECT_EQ(log.Count("'Jump'"), 1);
  EXPECT_EQ(log.Count("'Throttle'"), 1);
  EXPECT_EQ(log.Count("'Horizontal'"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Jump'"));
}

TEST(InputConfig, LoadedConfigReplacesBindingsAndSkipsBadEntries) {
  LogCapture log;
  Input in;
  // Good and bad entries sit side by side: Nope and mouse button 5 are dropped while space and
  // button 1 stay, and a deadZone that is not a number leaves the default. A single name is
  // accepted as well as a list.
  auto doc = nlohmann::json::parse(R"({
    "buttons": {
      "Jump": { "keys": ["space", "Nope"], "gamepadButtons": "A", "mouseButtons": [1, 5] },
      "Broken": 3
    },
    "axes": {
      "Turn": { "positiveKeys": "E", "negativeKeys": ["Q"], "gamepadAxis": "RightX", "deadZone": "wide",
                "invertGamepadAxis": true }
    }
  })");
  EXPECT_TRUE(in.LoadConfig(doc));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Nope'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Broken'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "deadZone"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "mouseButtons"));
  EXPECT_EQ(in.config().buttonNames(), (std::vector<std::string>{"Jump"}));

  Frame(in, {KeyEvent{Key::Space, true}});
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  // Space goes up in the frame where mouse button 1 goes down. Jump stays held because one of its
  // bindings is still down.
  Frame(in, {KeyEvent{Key::Space, false}, MouseButtonEvent{1, true, {}}});
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButton("Cancel"));  // the default is gone with the new file
  Frame(in, {GamepadAxisEvent{0, GamepadAxis::RightX, 0.5f}});
  EXPECT_LT(in.GetAxis("Turn"), 0.f);  // inverted, default dead zone kept
  Frame(in, {GamepadAxisEvent{0, GamepadAxis::RightX, 0.1f}, KeyEvent{Key::E, true}});
  EXPECT_EQ(in.GetAxis("Turn"), 1.f);
}

// Each is read past with a warning that names it; what is left of the file still loads.
TEST(InputConfig, WrongTypesAndOutOfRangeNumbersAreWarnedAbout) {
  struct Case {
    const char* doc;
    const char* said;
  };
  // In the first two rows one section is unusable and the other is fine, which is enough for the
  // load to succeed. 1e300 and -1e39 are valid doubles but lie beyond a float, whose limit is
  // about 3.4e38.
  const Case cases[] = {
      {R"({"buttons": {"Jump": {"keys": "Space"}}, "axes": 5})", "\"axes\": is not an object"},
      {R"({"buttons": [1], "axes": {"Turn": {"positiveKeys": "E"}}})",
       "\"buttons\": is not an object"},
      {R"({"axes": {"Turn": {"sensitivity": 1e300}}})", "sensitivity is out of range"},
      {R"({"axes": {"Turn": {"deadZone": -1e39}}})", "deadZone is out of range"},
      {R"({"axes": {"Turn": {"gamepadAxis": ["LeftX", "RightX"]}}})", "gamepadAxis takes one name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    LogCapture log;
    Input in;
    EXPECT_TRUE(in.LoadConfig(nlohmann::json::parse(c.doc)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said));
    // Null in the first row, where axes is the number 5 and so no Turn exists.
    if (auto* turn = in.config().axis("Turn")) {
      EXPECT_TRUE(std::isfinite(turn->sensitivity));
      EXPECT_EQ(turn->deadZone, AxisBinding{}.deadZone);
    }
  }
}

TEST(InputConfig, UnusableDocumentsKeepTheCurrentBindings) {
  test::TempDir dir;
  dir.Write("broken.json", "{ \"buttons\": ");
  dir.Write("empty.json", "[1, 2]");
  LogCapture log;
  Input in;
  EXPECT_FALSE(in.LoadConfig(nlohmann::json(42)));
  // Being an object is not enough: buttons has the wrong type and there are no axes, so nothing
  // can be loaded.
  EXPECT_FALSE(in.LoadConfig(nlohmann::json::parse(R"({"buttons": []})")));
  EXPECT_FALSE(in.LoadConfigFile(dir / "missing.json"));
  EXPECT_FALSE(in.LoadConfigFile(dir / "broken.json"));
  EXPECT_FALSE(in.LoadConfigFile(dir / "empty.json"));
  EXPECT_EQ(log.Count("keeping the current bindings"), 5);
  // Escape must still work as Cancel, so a refused load cannot have cleared the bindings first.
  Frame(in, {KeyEvent{Key::Escape, true}});
  EXPECT_TRUE(in.GetButtonDown("Cancel"));
}

TEST(InputConfig, KeyNamesRoundTripIgnoringCase) {
  // Starts at 1, and the name None gives no key. The cast relies on Key values running without
  // gaps up to kKeyCount.
  for (size_t i = 1; i < kKeyCount; ++i) {
    Key k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(ToString(k)), k) << ToString(k);
  }
  EXPECT_EQ(KeyFromName("keypadenter"), Key::KeypadEnter);
  EXPECT_EQ(KeyFromName("None"), std::nullopt);
  EXPECT_EQ(GamepadButtonFromName("dpadUP"), GamepadButton::DPadUp);
  EXPECT_EQ(GamepadAxisFromName("LeftY"), GamepadAxis::LeftY);
  EXPECT_EQ(GamepadAxisFromName(""), std::nullopt);
}

}  // namespace
}  // namespace hr
