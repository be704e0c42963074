/*
 * Converts keys, pad buttons and pad axes to names and back, through tables expanded from the same
 * lists as the enums, so that the name at index i belongs to the enumerator of value i.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace hr {
namespace {

// The # turns the argument into a string, so A expands to "A" and a comma.
#define HR_NAME_ENTRY(name) #name,
constexpr std::array<std::string_view, kKeyCount> kKeyNames{HR_KEYS(HR_NAME_ENTRY)};
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    HR_GAMEPAD_BUTTONS(HR_NAME_ENTRY)};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames{
    HR_GAMEPAD_AXES(HR_NAME_ENTRY)};
#undef HR_NAME_ENTRY

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
  // The position in the table is the enumerator's value, so the index converts straight to E.
  for (size_t i = 0; i < N; ++i) {
    if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, size_t i) {
  // Count and other values beyond the table give "?" instead of reading past its end.
  return i < N ? names[i] : std::string_view("?");
}

}  // namespace

std::string_view ToString(Key key) { return NameAt(kKeyNames, static_cast<size_t>(key)); }
std::string_view ToString(GamepadButton button) {
  return NameAt(kButtonNames, static_cast<size_t>(button));
}
std::string_view ToString(GamepadAxis axis) {
  return NameAt(kAxisNames, static_cast<size_t>(axis));
}

std::optional<Key> KeyFromName(std::string_view name) {
  auto key = Find<Key>(kKeyNames, name);
  // "None" is in the table and would be found; refusing it keeps a config from binding the empty
  // key. An empty optional compares unequal to Key::None and passes through.
  if (key == Key::None) return std::nullopt;
  return key;
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return Find<GamepadButton>(kButtonNames, name);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return Find<GamepadAxis>(kAxisNames, name);
}

}  // namespace hr
