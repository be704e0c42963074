/*
 * Turns a JSON document into the named button and axis bindings that lookups by name then return.
 * Load checks the top level and hands each section to ReadSection, which runs ReadButton or
 * ReadAxis on each entry; those build a binding from small field readers. A field reader that
 * meets a bad value logs it and falls back, so one mistake costs that value and not the whole
 * document. Pointers handed out by button and axis point into the maps, so they must not be kept
 * across a later Load.
 */
#include "platform/input/InputConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace hr {
namespace {

// Must stay equal to content/Resources/Input/InputConfig.json (a test compares them).
constexpr std::string_view kDefaultJson = R"json({
  "buttons": {
    "Cancel": { "keys": ["Escape"], "gamepadButtons": ["B"] },
    "Fire1": { "keys": ["LeftControl"], "gamepadButtons": ["A"], "mouseButtons": [0] },
    "Submit": { "keys": ["Return", "KeypadEnter"], "gamepadButtons": ["A"] },
    "Gamepad_B": { "gamepadButtons": ["B"] },
    "Gamepad_X": { "gamepadButtons": ["X"] },
    "Gamepad_Y": { "gamepadButtons": ["Y"] },
    "Gamepad_Menu": { "gamepadButtons": ["Start"] }
  },
  "axes": {
    "Horizontal": {
      "negativeKeys": ["LeftArrow", "A"],
      "positiveKeys": ["RightArrow", "D"],
      "negativeGamepadButtons": ["DPadLeft"],
      "positiveGamepadButtons": ["DPadRight"],
      "gamepadAxis": "LeftX",
      "deadZone": 0.19
    },
    "Vertical": {
      "negativeKeys": ["DownArrow", "S"],
      "positiveKeys": ["UpArrow", "W"],
      "negativeGamepadButtons": ["DPadDown"],
      "positiveGamepadButtons": ["DPadUp"],
      "gamepadAxis": "LeftY",
      "invertGamepadAxis": true,
      "deadZone": 0.19
    },
    "Mouse ScrollWheel": { "mouseWheel": "Y", "sensitivity": 0.1 }
  }
}
)json";

// where names the entry being read, such as "axis 'Horizontal'", so that the log line leads to the
// right place in the document.
void Warn(const std::string& where, const std::string& what) {
  Log::Warning("Input config: " + where + ": " + what);
}

// Accepts one name or a list of names; unknown names are logged and dropped.
template <class T, class Lookup>
std::vector<T> ReadNames(const nlohmann::json& entry, const char* field, const std::string& where,
                         Lookup lookup) {
  // Keeps the document's order and any duplicates. A missing field gives an empty list with no
  // warning, because each source of a binding is optional.
  std::vector<T> out;
  auto it = entry.find(field);
  if (it == entry.end()) return out;
  // Warn and push_back both return void, so returning their call is just a way to leave early.
  auto readOne = [&](const nlohmann::json& v) {
    if (!v.is_string())
      return Warn(where, std::string(field) + " holds a value that is not a name");
    const auto& name = v.get_ref<const std::string&>();
    if (auto value = lookup(name)) return out.push_back(*value);
    Warn(where, "unknown name '" + name + "' in " + field);
  };
  // A bare value counts as a list of one, which lets "gamepadAxis": "LeftX" and "keys": ["Escape"]
  // share this reader.
  if (it->is_array()) {
    for (const auto& v : *it) readOne(v);
  } else {
    readOne(*it);
  }
  return out;
}

// A missing field gives the fallback silently; a wrong type or an unusable number gives it with a
// warning.
float ReadFloat(const nlohmann::json& entry, const char* field, float fallback,
                const std::string& where) {
  auto it = entry.find(field);
  if (it == entry.end()) return fallback;
  if (!it->is_number()) {
    Warn(where, std::string(field) + " is not a number");
    return fallback;
  }
  double value = it->get<double>();
  // The range is tested on the double because casting one that float cannot hold is undefined.
  // 1e39 is valid JSON but above float's limit of about 3.4e38, so it ends in the fallback.
  if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max())
    return static_cast<float>(value);
  Warn(where, std::string(field) + " is out of range");
  return fallback;
}

// Strict about type: 1 or "true" is logged and reads as false, the same result as a missing field.
bool ReadBool(const nlohmann::json& entry, const char* field, const std::string& where) {
  auto it = entry.find(field);
  if (it == entry.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  Warn(where, std::string(field) + " is not true or false");
  return false;
}

// A button written as 1.0 is refused like a string, since the JSON library stores it as floating
// point and not as an integer.
std::optional<int> MouseButtonFromJson(const nlohmann::json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  int b = v.get<int>();
  if (b < 0 || b > 2) return std::nullopt;
  return b;
}

std::vector<int> ReadMouseButtons(const nlohmann::json& entry, const std::string& where) {
  std::vector<int> out;
  auto it = entry.find("mouseButtons");
  if (it == entry.end()) return out;
  // Wraps a single value so that 0 and [0] read alike. The result is a copy in both cases, held in
  // a local for the loop.
  auto list = it->is_array() ? *it : nlohmann::json::array({*it});
  for (const auto& v : list) {
    if (auto b = MouseButtonFromJson(v)) {
      out.push_back(*b);
    } else {
      Warn(where, "mouseButtons takes 0, 1 or 2");
    }
  }
  return out;
}

// An entry without any source still yields a binding with empty lists, so its name counts as
// configured.
ButtonBinding ReadButton(const nlohmann::json& entry, const std::string& where) {
  ButtonBinding b;
  b.keys = ReadNames<Key>(entry, "keys", where, KeyFromName);
  b.gamepadButtons =
      ReadNames<GamepadButton>(entry, "gamepadButtons", where, GamepadButtonFromName);
  b.mouseButtons = ReadMouseButtons(entry, where);
  return b;
}

WheelAxis ReadWheel(const nlohmann::json& entry, const std::string& where) {
  auto it = entry.find("mouseWheel");
  if (it == entry.end()) return WheelAxis::None;
  // Comparing a JSON value with a string is simply false for other types, so a number or a list
  // reaches the warning without throwing.
  if (*it == "X" || *it == "x") return WheelAxis::X;
  if (*it == "Y" || *it == "y") return WheelAxis::Y;
  Warn(where, "mouseWheel takes \"X\" or \"Y\"");
  return WheelAxis::None;
}

// Fields the entry leaves out keep the defaults AxisBinding declares, because each default is
// passed in as its own fallback.
AxisBinding ReadAxis(const nlohmann::json& entry, const std::string& where) {
  AxisBinding a;
  a.negativeKeys = ReadNames<Key>(entry, "negativeKeys", where, KeyFromName);
  a.positiveKeys = ReadNames<Key>(entry, "positiveKeys", where, KeyFromName);
  a.negativeGamepadButtons =
      ReadNames<GamepadButton>(entry, "negativeGamepadButtons", where, GamepadButtonFromName);
  a.positiveGamepadButtons =
      ReadNames<GamepadButton>(entry, "positiveGamepadButtons", where, GamepadButtonFromName);
  // Unknown names are dropped before the first is taken: ["Foo", "LeftY"] picks LeftY and does not
  // trigger the one-name warning. With no known name the axis stays Count, meaning no stick.
  auto stick = ReadNames<GamepadAxis>(entry, "gamepadAxis", where, GamepadAxisFromName);
  if (!stick.empty()) a.gamepadAxis = stick.front();
  if (stick.size() > 1) Warn(where, "gamepadAxis takes one name; the first is used");
  a.invertGamepadAxis = ReadBool(entry, "invertGamepadAxis", where);
  // The upper bound stays under 1 so that some stick travel is left beyond the dead zone. 1.5
  // becomes 0.99 and -0.2 becomes 0.
  a.deadZone = std::clamp(ReadFloat(entry, "deadZone", a.deadZone, where), 0.f, 0.99f);
  a.mouseWheel = ReadWheel(entry, where);
  // Not clamped, so zero and negative factors are taken as written.
  a.sensitivity = ReadFloat(entry, "sensitivity", a.sensitivity, where);
  return a;
}

// Shared by both sections; reader decides how an entry becomes a Binding. An entry that is not an
// object is left out of the map, so looking up its name later finds nothing.
template <class Binding, class Reader>
std::map<std::string, Binding, std::less<>> ReadSection(const nlohmann::json& section,
                                                        const char* kind, Reader reader) {
  std::map<std::string, Binding, std::less<>> out;
  for (const auto& [name, entry] : section.items()) {
    std::string where = std::string(kind) + " '" + name + "'";
    if (!entry.is_object()) {
      Warn(where, "is not an object");
      continue;
    }
    out[name] = reader(entry, where);
  }
  return out;
}

// Names come out sorted, because the map iterates in key order and not in the document's.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [name, binding] : map) out.push_back(name);
  return out;
}

}  // namespace

std::string_view InputConfig::DefaultJson() { return kDefaultJson; }

// parse throws on malformed text and Load's result is ignored here, so the built-in text has to
// stay valid JSON.
InputConfig InputConfig::Default() {
  InputConfig config;
  config.Load(nlohmann::json::parse(kDefaultJson));
  return config;
}

bool InputConfig::Load(const nlohmann::json& doc) {
  // A document that is not an object gets end() for both sections and so runs into the refusal
  // below.
  auto buttons = doc.is_object() ? doc.find("buttons") : doc.end();
  auto axes = doc.is_object() ? doc.find("axes") : doc.end();
  bool hasButtons = buttons != doc.end() && buttons->is_object();
  bool hasAxes = axes != doc.end() && axes->is_object();
  // Has to come before either map is assigned; that is what keeps the old bindings on refusal.
  if (!hasButtons && !hasAxes) {
    Log::Error("Input config: no \"buttons\" or \"axes\" object; keeping the current bindings");
    return false;
  }
  // One usable section is enough. With "axes": 3 beside a good "buttons" object, the buttons load,
  // the axes end up empty and a warning is logged; a section that is absent altogether gets no
  // warning.
  for (auto [section, name, has] :
       {std::tuple{buttons, "buttons", hasButtons}, std::tuple{axes, "axes", hasAxes}})
    if (!has && section != doc.end())
      Warn(std::string("\"") + name + "\"", "is not an object; none are configured");
  // Each map is replaced whole, never merged, so a section the document lacks clears the bindings
  // loaded earlier.
  buttons_ = hasButtons ? ReadSection<ButtonBinding>(*buttons, "button", ReadButton)
                        : decltype(buttons_){};
  axes_ = hasAxes ? ReadSection<AxisBinding>(*axes, "axis", ReadAxis) : decltype(axes_){};
  return true;
}

// Gives null for an unknown name. Unlike key names, binding names are case-sensitive: "fire1" does
// not find "Fire1".
const ButtonBinding* InputConfig::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

const AxisBinding* InputConfig::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? nullptr : &it->second;
}

std::vector<std::string> InputConfig::buttonNames() const { return Keys(buttons_); }
std::vector<std::string> InputConfig::axisNames() const { return Keys(axes_); }

}  // namespace hr
