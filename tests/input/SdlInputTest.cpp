/*
 * Checks how SDL events become the engine's own input events. Translate appends to a vector and
 * returns whether the event was used; Feed passes the result to an Input, where it waits for
 * ApplyPending. The SDL_Event structs are filled by hand, so no device is needed. The translator
 * remembers things between calls, such as which finger has which small id, so the order of events
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/Log.h"
#include "platform/input/SdlInput.h"

namespace hr {
namespace {

// Finger positions are scaled by this size: x 0.5 becomes pixel 400.
const Vec2 kWindow{800, 600};

// Fields not set here stay 0. A repeat above 0 marks an auto-repeat of a held key.
SDL_Event KeyDown(SDL_Keycode sym, bool down = true, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger x and y as fractions of the window, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Returns the single event as a T. On a wrong count or kind it records a failure and returns a
// static default, because ASSERT macros need a void function and std::get would throw. The
// reference points into the vector, which must outlive it.
template <class T>
const T& Only(const std::vector<InputEvent>& events) {
  EXPECT_EQ(events.size(), 1u);
  static const T empty{};
  if (events.size() != 1 || !std::holds_alternative<T>(events[0])) {
    ADD_FAILURE() << "unexpected event kind";
    return empty;
  }
  return std::get<T>(events[0]);
}

TEST(SdlInput, KeysTranslateAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sym;
    Key key;
  };
  const Case cases[] = {{SDLK_ESCAPE, Key::Escape},
                        {SDLK_RETURN, Key::Return},
                        {SDLK_KP_ENTER, Key::KeypadEnter},
                        {SDLK_a, Key::A},
                        {SDLK_z, Key::Z},
                        {SDLK_0, Key::Alpha0},
                        {SDLK_9, Key::Alpha9},
                        {SDLK_F1, Key::F1},
                        {SDLK_F12, Key::F12},
                        {SDLK_LEFT, Key::LeftArrow},
                        {SDLK_KP_0, Key::Keypad0},
                        {SDLK_KP_9, Key::Keypad9},
                        {SDLK_BACKSPACE, Key::Backspace},
                        {SDLK_TAB, Key::Tab}};
  SdlInput sdl;
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.key));
    // New for each key, since Translate appends and Only expects one event.
    std::vector<InputEvent> out;
    ASSERT_TRUE(sdl.Translate(KeyDown(c.sym), kWindow, out));
    EXPECT_EQ(Only<KeyEvent>(out).key, c.key);
    EXPECT_TRUE(Only<KeyEvent>(out).down);
  }
  std::vector<InputEvent> out;
  EXPECT_FALSE(sdl.Translate(KeyDown(SDLK_SPACE, true, 1), kWindow, out));
  EXPECT_FALSE(sdl.Translate(KeyDown(SDLK_CAPSLOCK), kWindow, out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(sdl.Translate(KeyDown(SDLK_SPACE, false), kWindow, out));
  EXPECT_FALSE(Only<KeyEvent>(out).down);
}

TEST(SdlInput, MouseEventsMapButtonsAndSkipTouchCopies) {
  SdlInput sdl;
  Input in;
  in.BeginFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 40;
  e.button.y = 30;
  EXPECT_TRUE(sdl.Feed(e, kWindow, in));
  // The same struct, now a left press that SDL made from a touch. Input already turns the first
  // finger into button 0, so letting this through would feed the press twice.
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(sdl.Feed(e, kWindow, in));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.f;
  // Flipped means the wheel reports the opposite sign, so 1 has to arrive as -1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_TRUE(sdl.Feed(wheel, kWindow, in));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ok");
  EXPECT_TRUE(sdl.Feed(text, kWindow, in));

  in.ApplyPending();
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_EQ(in.mousePosition(), Vec2(40, 30));
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, -1));
  EXPECT_EQ(in.inputString(), "ok");
  EXPECT_TRUE(in.mousePresent());
}

TEST(SdlInput, FingersGetSmallIdsAndWindowPixels) {
  SdlInput sdl;
  std::vector<InputEvent> out;
  // Each finger gets a small id while it is down: 987654321 becomes 0 and 42 becomes 1. Lifting
  // the first frees 0, which finger 7 then takes. Finger 555 never went down, so its motion is
  // dropped.
  EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f), kWindow, out));
  EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERDOWN, 42, 0.f, 1.f), kWindow, out));
  EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERMOTION, 42, 0.1f, 1.f), kWindow, out));
  EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f), kWindow, out));
  EXPECT_TRUE(
      sdl.Translate(Finger(SDL_FINGERDOWN, 7, 1.f, 0.f), kWindow, out));  // reuses the freed id
  EXPECT_FALSE(sdl.Translate(Finger(SDL_FINGERMOTION, 555, 0.f, 0.f), kWindow, out));
  ASSERT_EQ(out.size(), 5u);
  struct Want {
    int finger;
    TouchPhase phase;
    Vec2 position;
  };
  const Want want[] = {{0, TouchPhase::Began, {400, 150}},
                       {1, TouchPhase::Began, {0, 600}},
                       {1, TouchPhase::Moved, {80, 600}},
                       {0, TouchPhase::Ended, {400, 300}},
                       {0, TouchPhase::Began, {800, 0}}};
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& t = std::get<TouchEvent>(out[i]);
    EXPECT_EQ(t.fingerId, want[i].finger);
    EXPECT_EQ(t.phase, want[i].phase);
    EXPECT_NEAR(t.position.x, want[i].position.x, 1e-3f);
    EXPECT_NEAR(t.position.y, want[i].position.y, 1e-3f);
  }
}

TEST(SdlInput, ControllerButtonsAxesAndRemoval) {
  SdlInput sdl;
  Input in;
  in.BeginFrame();
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.which = 3;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  EXPECT_TRUE(sdl.Feed(b, kWindow, in));
  b.cbutton.button = SDL_CONTROLLER_BUTTON_PADDLE1;
  EXPECT_FALSE(sdl.Feed(b, kWindow, in));
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.which = 3;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The lowest 16-bit value is one farther from 0 than the highest, 32767, and must still read as
  // a full push. Up is negative in SDL, so Vertical gives 1.
  a.caxis.value = -32768;
  EXPECT_TRUE(sdl.Feed(a, kWindow, in));
  in.ApplyPending();
  EXPECT_TRUE(in.GetButtonDown("Gamepad_Menu"));
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1.f);

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  // A new frame, so the Up edge can come from the removal alone; no release event was sent for the
  // button.
  in.BeginFrame();
  EXPECT_TRUE(sdl.Feed(removed, kWindow, in));
  in.ApplyPending();
  EXPECT_TRUE(in.GetButtonUp("Gamepad_Menu"));
  EXPECT_FALSE(in.gamepadPresent());
}

TEST(SdlInput, AControllerThatCannotBeOpenedIsLoggedAndSkipped) {
  LogCapture log;
  SdlInput sdl;
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  // In an added event this is a device index, while the other controller events carry an instance
  // id. A failed open must leave a warning, no event and no open controller.
  added.cdevice.which = 99;
  std::vector<InputEvent> out;
  EXPECT_FALSE(sdl.Translate(added, kWindow, out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(sdl.openControllerCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot open game controller"));
}

}  // namespace
}  // namespace hr
