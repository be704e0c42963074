/*
 * Declares the keys, gamepad buttons and gamepad axes the input code speaks in, each from a single
 * macro list. The lists expand here into enums ending in Count, and again in Key.cpp into name
 * tables, so values and names stay in step. Arrays of per-key or per-button state are sized by the
 * constants and indexed by enumerator. The order of the key list matters too: SdlInput reaches
 * letters, digits, F keys and keypad digits by offset from the first of each run, so those runs
 * must stay unbroken and ascending.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hr {

// One list drives the enum and its names, so the config reader can never miss a key.
// clang-format off
#define HR_KEYS(HR_X)                                                                                             \
  HR_X(None)                                                                                                      \
  HR_X(A) HR_X(B) HR_X(C) HR_X(D) HR_X(E) HR_X(F) HR_X(G) HR_X(H) HR_X(I) HR_X(J) HR_X(K) HR_X(L) HR_X(M)         \
  HR_X(N) HR_X(O) HR_X(P) HR_X(Q) HR_X(R) HR_X(S) HR_X(T) HR_X(U) HR_X(V) HR_X(W) HR_X(X) HR_X(Y) HR_X(Z)         \
  HR_X(Alpha0) HR_X(Alpha1) HR_X(Alpha2) HR_X(Alpha3) HR_X(Alpha4)                                                \
  HR_X(Alpha5) HR_X(Alpha6) HR_X(Alpha7) HR_X(Alpha8) HR_X(Alpha9)                                                \
  HR_X(F1) HR_X(F2) HR_X(F3) HR_X(F4) HR_X(F5) HR_X(F6)                                                           \
  HR_X(F7) HR_X(F8) HR_X(F9) HR_X(F10) HR_X(F11) HR_X(F12)                                                        \
  HR_X(Escape) HR_X(Return) HR_X(Space) HR_X(Backspace) HR_X(Tab) HR_X(Delete) HR_X(Insert)                       \
  HR_X(Home) HR_X(End) HR_X(PageUp) HR_X(PageDown) HR_X(UpArrow) HR_X(DownArrow) HR_X(LeftArrow) HR_X(RightArrow) \
  HR_X(Keypad0) HR_X(Keypad1) HR_X(Keypad2) HR_X(Keypad3) HR_X(Keypad4)                                           \
  HR_X(Keypad5) HR_X(Keypad6) HR_X(Keypad7) HR_X(Keypad8) HR_X(Keypad9)                                           \
  HR_X(KeypadEnter) HR_X(KeypadPlus) HR_X(KeypadMinus) HR_X(KeypadMultiply)                                       \
  HR_X(KeypadDivide) HR_X(KeypadPeriod)                                                                           \
  HR_X(LeftShift) HR_X(RightShift) HR_X(LeftControl) HR_X(RightControl) HR_X(LeftAlt) HR_X(RightAlt)              \
  HR_X(Minus) HR_X(Equals) HR_X(Comma) HR_X(Period) HR_X(Slash) HR_X(Backslash) HR_X(Semicolon)                   \
  HR_X(Quote) HR_X(LeftBracket) HR_X(RightBracket) HR_X(BackQuote) HR_X(Pause)

// HR_X is a macro the caller passes in, applied once to each name. The order here is free to
// differ from SDL's, since SdlInput maps pad buttons case by case.
#define HR_GAMEPAD_BUTTONS(HR_X)                                                        \
  HR_X(A) HR_X(B) HR_X(X) HR_X(Y) HR_X(Back) HR_X(Start) HR_X(Guide) HR_X(LeftShoulder) \
  HR_X(RightShoulder) HR_X(DPadUp) HR_X(DPadDown) HR_X(DPadLeft) HR_X(DPadRight)        \
  HR_X(LeftStick) HR_X(RightStick)

// Sticks read -1..1 with y positive downwards, as controllers report it; triggers read 0..1.
#define HR_GAMEPAD_AXES(HR_X) \
  HR_X(LeftX) HR_X(LeftY) HR_X(RightX) HR_X(RightY) HR_X(LeftTrigger) HR_X(RightTrigger)

// clang-format on
#define HR_ENUM_ENTRY(name) name,
// None comes first and is 0, so A is 1. Count follows the last entry and thereby equals the number
// of entries, None included.
enum class Key : uint16_t { HR_KEYS(HR_ENUM_ENTRY) Count };
// Count also serves as "no such button" when a platform button has no counterpart.
enum class GamepadButton : uint8_t { HR_GAMEPAD_BUTTONS(HR_ENUM_ENTRY) Count };
// Six axes take 0 to 5, so Count is 6; AxisBinding uses it to mean no stick.
enum class GamepadAxis : uint8_t { HR_GAMEPAD_AXES(HR_ENUM_ENTRY) Count };
#undef HR_ENUM_ENTRY

// Has room for None as well, so any enumerator before Count is a valid index.
constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kGamepadAxisCount = static_cast<size_t>(GamepadAxis::Count);

// Names are the enumerator names; lookups ignore case.
std::string_view ToString(Key key);
std::string_view ToString(GamepadButton button);
std::string_view ToString(GamepadAxis axis);
// Empty for an unknown name and also for "None".
std::optional<Key> KeyFromName(std::string_view name);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace hr
