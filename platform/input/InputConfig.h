#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/Key.h"

namespace hr {

struct ButtonBinding {
  std::vector<Key> keys;
  std::vector<GamepadButton> gamepadButtons;
  std::vector<int> mouseButtons;
};

enum class WheelAxis { None, X, Y };

// An axis reads the strongest of its sources: key pairs and pad buttons give -1, 0 or 1.
struct AxisBinding {
  std::vector<Key> negativeKeys, positiveKeys;
  std::vector<GamepadButton> negativeGamepadButtons, positiveGamepadButtons;
  GamepadAxis gamepadAxis = GamepadAxis::Count;  // Count: no stick
  bool invertGamepadAxis = false;
  float deadZone = 0.19f;
  WheelAxis mouseWheel = WheelAxis::None;
  float sensitivity = 1.f;  // scales the wheel
};

// Named buttons and axes, read from the content's input config file.
class InputConfig {
 public:
  // The config the game ships, built in so a missing or broken file still leaves a playable game.
  static std::string_view DefaultJson();
  static InputConfig Default();

  // Replaces the bindings with the document's; bad entries are logged and skipped. A document with
  // no usable "buttons" or "axes" object is refused (logged, false) and the bindings stay as they were.
  bool Load(const nlohmann::json& doc);

  const ButtonBinding* button(std::string_view name) const;
  const AxisBinding* axis(std::string_view name) const;
  std::vector<std::string> buttonNames() const;
  std::vector<std::string> axisNames() const;

 private:
  std::map<std::string, ButtonBinding, std::less<>> buttons_;
  std::map<std::string, AxisBinding, std::less<>> axes_;
};

}  // namespace hr
