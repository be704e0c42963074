#pragma once
#include <string>
#include <variant>

#include "platform/base/Math.h"
#include "platform/input/Key.h"

namespace hr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are window pixels, y down.
struct Touch {
  int fingerId = -1;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

struct KeyEvent {
  Key key = Key::None;
  bool down = true;
};

struct MouseMoveEvent {
  Vec2 position;
};

// Buttons: 0 left, 1 right, 2 middle.
struct MouseButtonEvent {
  int button = 0;
  bool down = true;
  Vec2 position;
};

// y positive when the wheel turns away from the player.
struct MouseWheelEvent {
  Vec2 delta;
};

// phase is Began, Moved, Ended or Canceled; Stationary is only ever reported, never sent.
struct TouchEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
};

struct GamepadButtonEvent {
  int device = 0;
  GamepadButton button = GamepadButton::A;
  bool down = true;
};

struct GamepadAxisEvent {
  int device = 0;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;
};

struct GamepadDeviceEvent {
  int device = 0;
  bool added = true;
};

struct TextInputEvent {
  std::string text;  // UTF-8
};

using InputEvent =
    std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent, TouchEvent,
                 GamepadButtonEvent, GamepadAxisEvent, GamepadDeviceEvent, TextInputEvent>;

}  // namespace hr
