/*
 * Translates SDL events into InputEvents and pushes them to Input. Feed is the whole path:
 * Translate either appends one event and returns true, or appends nothing and returns false for an
 * event that is not used. Two maps carry state between calls: fingers_ gives each touching finger
 * a small id from its down to its up, and controllers_ holds the open controller handles by
 * instance id until removal or destruction.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace {

// SDL counts left, middle, right, while here right is 1 and middle 2, so a subtraction would swap
// those two. Side buttons give -1.
int MouseButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Right only while the enumerators after first run in the same order as SDL's codes, without gaps.
Key Offset(Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); }

Key RangeKey(SDL_Keycode k) {
  // SDLK_d - SDLK_a is 3, and three steps on from Key::A is Key::D.
  if (k >= SDLK_a && k <= SDLK_z) return Offset(Key::A, k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return Offset(Key::Alpha0, k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(Key::F1, k - SDLK_F1);
  // Keypad 0 is missing here because SDL places it after 9; KeyFromSdl handles it by itself.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Offset(Key::Keypad1, k - SDLK_KP_1);
  return Key::None;
}

// Controllers report -32768..32767 on sticks and 0..32767 on triggers.
float AxisValue(Sint16 raw) { return std::clamp(raw / 32767.f, -1.f, 1.f); }

}  // namespace

// Closes whatever is still connected, so this object has to go before SDL is shut down.
SdlInput::~SdlInput() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Works on keycodes, which follow the keyboard layout, and not on physical positions: the key that
// types A is Key::A wherever it sits. Unmapped keys give None.
Key SdlInput::KeyFromSdl(SDL_Keycode keycode) {
  if (Key k = RangeKey(keycode); k != Key::None) return k;
  switch (keycode) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_KP_0: return Key::Keypad0;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_KP_PLUS: return Key::KeypadPlus;
    case SDLK_KP_MINUS: return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE: return Key::KeypadDivide;
    case SDLK_KP_PERIOD: return Key::KeypadPeriod;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    case SDLK_PAUSE: return Key::Pause;
    default: return Key::None;
  }
}

// Buttons without a counterpart, such as paddles, give Count, which Translate takes as a sign to
// drop the event.
GamepadButton SdlInput::ButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return GamepadButton::Count;
  }
}

// Count marks an axis without a counterpart, as in ButtonFromSdl.
GamepadAxis SdlInput::AxisFromSdl(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return GamepadAxis::Count;
  }
}

// The result tells the caller whether the event was used as input.
bool SdlInput::Feed(const SDL_Event& event, Vec2 windowSize, Input& input) {
  std::vector<InputEvent> events;
  if (!Translate(event, windowSize, events)) return false;
  for (auto& e : events) input.Push(std::move(e));
  return true;
}

bool SdlInput::Translate(const SDL_Event& event, Vec2 windowSize, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key, out);
    case SDL_MOUSEMOTION:
      // Touches already drive the mouse through Input; SDL's own copies would press twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.push_back(MouseMoveEvent{{float(event.motion.x), float(event.motion.y)}});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = MouseButtonFromSdl(event.button.button);
      // Drops SDL's mouse copies of touches, for the same reason as in the motion case, along with
      // buttons that have no index here.
      if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) return false;
      out.push_back(MouseButtonEvent{button,
                                     event.type == SDL_MOUSEBUTTONDOWN,
                                     {float(event.button.x), float(event.button.y)}});
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // With flipped scrolling SDL reports the deltas reversed; multiplying by -1 undoes that, so
      // a positive y keeps one meaning on every system.
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      out.push_back(MouseWheelEvent{{event.wheel.preciseX * sign, event.wheel.preciseY * sign}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return TranslateFinger(event.tfinger, event.type, windowSize, out);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button = ButtonFromSdl(event.cbutton.button);
      if (button == GamepadButton::Count) return false;
      out.push_back(
          GamepadButtonEvent{event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN});
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis = AxisFromSdl(event.caxis.axis);
      if (axis == GamepadAxis::Count) return false;
      // The negative end reaches one step further than the positive: -32768 / 32767 is slightly
      // below -1, and AxisValue clamps it.
      out.push_back(GamepadAxisEvent{event.caxis.which, axis, AxisValue(event.caxis.value)});
      return true;
    }
    // which means different things in these two events: a device index when added, an instance id
    // when removed. Passing one for the other would open or close the wrong controller.
    case SDL_CONTROLLERDEVICEADDED: return OpenController(event.cdevice.which, out);
    case SDL_CONTROLLERDEVICEREMOVED: return CloseController(event.cdevice.which, out);
    // Copies the text out of the event's own buffer, so the queued event does not depend on the
    // SDL event staying around.
    case SDL_TEXTINPUT: out.push_back(TextInputEvent{std::string(event.text.text)}); return true;
    default: return false;
  }
}

bool SdlInput::TranslateKey(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out) {
  // Holding a key makes SDL repeat the down event; dropping the repeats leaves one down per press.
  if (e.repeat) return false;
  Key key = KeyFromSdl(e.keysym.sym);
  if (key == Key::None) return false;
  out.push_back(KeyEvent{key, e.type == SDL_KEYDOWN});
  return true;
}

bool SdlInput::TranslateFinger(const SDL_TouchFingerEvent& e, Uint32 type, Vec2 windowSize,
                               std::vector<InputEvent>& out) {
  // SDL gives finger positions as fractions of the window, so x 0.5 in a window 1280 wide becomes
  // pixel 640.
  Vec2 position{e.x * windowSize.x, e.y * windowSize.y};
  // Finger ids are unique only within one touch device, so the device id is part of the key.
  auto slot = std::make_pair(e.touchId, e.fingerId);
  auto it = fingers_.find(slot);
  if (type == SDL_FINGERDOWN) {
    // A second down without an up in between starts a new touch; the old entry goes first so that
    // its id is free again.
    if (it != fingers_.end()) fingers_.erase(it);
    // Picks the lowest id not in use: with 0 and 2 taken, the new finger gets 1. The search ends
    // because n fingers can block at most n ids.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == id; }))
      ++id;
    fingers_[slot] = id;
    out.push_back(TouchEvent{id, TouchPhase::Began, position});
    return true;
  }
  // A finger that went down before we were listening is not ours to report.
  if (it == fingers_.end()) return false;
  // Read before the erase below, which invalidates the iterator.
  int id = it->second;
  if (type == SDL_FINGERUP) fingers_.erase(it);
  out.push_back(
      TouchEvent{id, type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, position});
  return true;
}

// The device index is good only for opening, as it can shift when devices come and go. Later
// button, axis and removal events carry the instance id, so that is the key and the id reported.
bool SdlInput::OpenController(int deviceIndex, std::vector<InputEvent>& out) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
    return false;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // A controller already held is not announced again, so Input gets one added event per
  // connection.
  if (controllers_.count(id)) {
    SDL_GameControllerClose(controller);  // SDL counts opens; keep one
    return false;
  }
  controllers_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  // SDL may return null for the name, and appending null to a string is undefined.
  Log::Info(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
  out.emplace_back(GamepadDeviceEvent{id, true});
  return true;
}

// The removal is reported even if no handle is held for the id, for instance after a failed open.
bool SdlInput::CloseController(SDL_JoystickID id, std::vector<InputEvent>& out) {
  auto it = controllers_.find(id);
  if (it != controllers_.end()) {
    // The handle is closed before its entry is erased, since the map holds the pointer needed to
    // close it.
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
  }
  out.emplace_back(GamepadDeviceEvent{id, false});
  return true;
}

}  // namespace hr
