/*
 * Turns queued device events into state that game code can poll by key, button, axis or touch. A
 * frame needs BeginFrame first, which clears last frame's edges and deltas, then ApplyPending, and
 * reads after that; applying events before BeginFrame would wipe their Down and Up flags unseen.
 * Keys, mouse buttons and pad buttons share one kind of held/down/up record, and a finger can also
 * drive the mouse. Named buttons and axes are looked up in the loaded bindings and combine those
 * raw states.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

// Not owned; an Input that is destroyed clears it if it is the current one.
Input* gCurrent = nullptr;

// Of two readings, the one pushed further wins, so a resting stick never hides a held key.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

bool ValidMouseButton(int button) { return button >= 0 && button < 3; }

}  // namespace

void Input::ButtonState::Press() {
  // A repeated press of a held button is dropped, so Down is not reported again. A press and
  // release within one frame leave held false with down and up both set, so a quick tap is still
  // seen.
  if (held) return;
  held = true;
  down = true;
}

void Input::ButtonState::Release() {
  if (!held) return;
  held = false;
  up = true;
}

bool Input::Read(const ButtonState& s, Query q) {
  switch (q) {
    case Query::Held: return s.held;
    case Query::Down: return s.down;
    case Query::Up: return s.up;
  }
  return false;
}

Input::Input() : config_(InputConfig::Default()) {}

Input::~Input() {
  if (gCurrent == this) gCurrent = nullptr;
}

Input& Input::Current() {
  if (gCurrent) return *gCurrent;
  // Returned while none is current, so callers can poll without a null check.
  static Input idle;
  return idle;
}

void Input::SetCurrent(Input* input) { gCurrent = input; }

void Input::BeginFrame() {
  for (auto& k : keys_) k.down = k.up = false;
  for (auto& b : mouseButtons_) b.down = b.up = false;
  scrollDelta_ = {};
  text_.clear();
  // A pad unplugged last frame has had its frame to report Up.
  std::erase_if(gamepads_, [](const Gamepad& p) { return !p.connected; });
  for (auto& pad : gamepads_) {
    for (auto& b : pad.buttons) b.down = b.up = false;
  }
  // Finished touches go before the phases move on, so a touch that takes its pending end below
  // stays readable for this whole frame. A tap within frame 1 reads Began in frame 1, Ended in
  // frame 2 and is gone in frame 3.
  std::erase_if(touches_, [](const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  for (auto& rec : touches_) {
    rec.touch.deltaPosition = {};
    rec.touch.phase = rec.endPending ? rec.pendingPhase : TouchPhase::Stationary;
    rec.endPending = false;
  }
}

void Input::Push(InputEvent event) { pending_.push_back(std::move(event)); }

void Input::ApplyPending() {
  // Taking the queue first means an event pushed while these are applied waits for the next call.
  auto events = std::move(pending_);
  pending_.clear();
  for (const auto& e : events) Apply(e);
}

void Input::Apply(const InputEvent& event) {
  std::visit([this](const auto& e) { Apply(e); }, event);
}

void Input::Apply(const KeyEvent& e) {
  if (e.key == Key::None || e.key >= Key::Count) return;
  auto& k = keys_[static_cast<size_t>(e.key)];
  e.down ? k.Press() : k.Release();
}

void Input::Apply(const MouseMoveEvent& e) {
  mousePresent_ = true;
  mousePosition_ = e.position;
}

void Input::Apply(const MouseButtonEvent& e) {
  mousePresent_ = true;
  mousePosition_ = e.position;
  SetMouseButton(e.button, e.down);
}

void Input::Apply(const MouseWheelEvent& e) {
  mousePresent_ = true;
  // Several wheel events in one frame add up; BeginFrame zeroes the sum.
  scrollDelta_ += e.delta;
}

void Input::SetMouseButton(int button, bool down) {
  if (!ValidMouseButton(button)) return;
  auto& b = mouseButtons_[static_cast<size_t>(button)];
  down ? b.Press() : b.Release();
}

Input::TouchRecord* Input::FindTouch(int fingerId) {
  for (auto& rec : touches_) {
    if (rec.touch.fingerId == fingerId) return &rec;
  }
  return nullptr;
}

void Input::Apply(const TouchEvent& e) {
  touchSupported = true;
  if (e.phase == TouchPhase::Began) return BeginTouch(e);
  auto* rec = FindTouch(e.fingerId);
  // Events for an unknown finger, or one whose end is already recorded, are dropped.
  if (!rec || rec->endPending) return;
  auto phase = rec->touch.phase;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
  if (e.phase == TouchPhase::Moved) return MoveTouch(*rec, e.position);
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) EndTouch(*rec, e);
}

void Input::BeginTouch(const TouchEvent& e) {
  // A finger id that comes back without having ended is a new touch; the old one is lost.
  std::erase_if(touches_, [&](const TouchRecord& r) { return r.touch.fingerId == e.fingerId; });
  // If the lost touch was driving the mouse, the button goes up here so that the new press below
  // counts as a fresh Down.
  if (e.fingerId == mouseFinger_) {
    mouseFinger_ = -1;
    SetMouseButton(0, false);
  }
  TouchRecord rec;
  rec.touch = {e.fingerId, e.position, {}, TouchPhase::Began};
  touches_.push_back(rec);
  // One finger drives the mouse at a time; later fingers leave it alone until that one lifts.
  if (!simulateMouseWithTouches || mouseFinger_ >= 0) return;
  mouseFinger_ = e.fingerId;
  mousePosition_ = e.position;
  SetMouseButton(0, true);
}

void Input::MoveTouch(TouchRecord& rec, Vec2 position) {
  // A touch is Began for its whole first frame; it has no previous frame to measure from.
  if (rec.touch.phase != TouchPhase::Began) {
    // Deltas add up over the frame: moves from 10 to 14 to 13 give 3.
    rec.touch.deltaPosition += position - rec.touch.position;
    rec.touch.phase = TouchPhase::Moved;
  }
  rec.touch.position = position;
  if (rec.touch.fingerId == mouseFinger_) mousePosition_ = position;
}

void Input::EndTouch(TouchRecord& rec, const TouchEvent& e) {
  MoveTouch(rec, e.position);
  if (rec.touch.phase == TouchPhase::Began) {
    // Began has to be visible for a frame, so the end waits for BeginFrame. The simulated mouse
    // button does not wait: it is released below, with Down and Up in the same frame.
    rec.endPending = true;
    rec.pendingPhase = e.phase;
  } else {
    rec.touch.phase = e.phase;
  }
  if (rec.touch.fingerId != mouseFinger_) return;
  mouseFinger_ = -1;
  SetMouseButton(0, false);
}

Input::Gamepad& Input::PadFor(int device) {
  for (auto& pad : gamepads_) {
    if (pad.device != device) continue;
    pad.connected = true;
    return pad;
  }
  gamepads_.push_back(Gamepad{device});
  return gamepads_.back();
}

void Input::Apply(const GamepadButtonEvent& e) {
  if (e.button >= GamepadButton::Count) return;
  auto& b = PadFor(e.device).buttons[static_cast<size_t>(e.button)];
  e.down ? b.Press() : b.Release();
}

void Input::Apply(const GamepadAxisEvent& e) {
  if (e.axis >= GamepadAxis::Count) return;
  PadFor(e.device).axes[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.f, 1.f);
}

void Input::Apply(const GamepadDeviceEvent& e) {
  auto& pad = PadFor(e.device);
  if (e.added) return;
  // Kept until the next frame so that buttons held on an unplugged pad still report Up.
  for (auto& b : pad.buttons) b.Release();
  pad.axes.fill(0.f);
  pad.connected = false;
}

void Input::Apply(const TextInputEvent& e) { text_ += e.text; }

// Lets go of everything held, so that Up is reported as for real releases. Pointer position, wheel
// and text stay as they are, and a touch still in Began keeps that phase for this frame and is
// cancelled in the next.
void Input::ReleaseAll() {
  for (auto& k : keys_) k.Release();
  for (auto& b : mouseButtons_) b.Release();
  for (auto& pad : gamepads_) {
    for (auto& b : pad.buttons) b.Release();
    pad.axes.fill(0.f);
  }
  for (auto& rec : touches_) {
    if (rec.touch.phase == TouchPhase::Ended || rec.touch.phase == TouchPhase::Canceled) continue;
    if (rec.touch.phase == TouchPhase::Began) {
      rec.endPending = true;
      rec.pendingPhase = TouchPhase::Canceled;
    } else if (!rec.endPending) {
      rec.touch.phase = TouchPhase::Canceled;
    }
  }
  mouseFinger_ = -1;
}

bool Input::GetKey(Key key) const {
  return key < Key::Count && keys_[static_cast<size_t>(key)].held;
}
bool Input::GetKeyDown(Key key) const {
  return key < Key::Count && keys_[static_cast<size_t>(key)].down;
}
bool Input::GetKeyUp(Key key) const {
  return key < Key::Count && keys_[static_cast<size_t>(key)].up;
}

bool Input::anyKey() const {
  // Covers keyboard and mouse; gamepads are not counted.
  auto held = [](const ButtonState& s) { return s.held; };
  return std::any_of(keys_.begin(), keys_.end(), held) ||
         std::any_of(mouseButtons_.begin(), mouseButtons_.end(), held);
}

bool Input::anyKeyDown() const {
  auto down = [](const ButtonState& s) { return s.down; };
  return std::any_of(keys_.begin(), keys_.end(), down) ||
         std::any_of(mouseButtons_.begin(), mouseButtons_.end(), down);
}

bool Input::GetMouseButton(int button) const {
  return ValidMouseButton(button) && mouseButtons_[static_cast<size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) const {
  return ValidMouseButton(button) && mouseButtons_[static_cast<size_t>(button)].down;
}
bool Input::GetMouseButtonUp(int button) const {
  return ValidMouseButton(button) && mouseButtons_[static_cast<size_t>(button)].up;
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)].touch;
}

bool Input::gamepadPresent() const {
  // A pad unplugged this frame is still in the list but no longer counts.
  return std::any_of(gamepads_.begin(), gamepads_.end(),
                     [](const Gamepad& p) { return p.connected; });
}

bool Input::PadButton(GamepadButton button, Query q) const {
  if (button >= GamepadButton::Count) return false;
  return std::any_of(gamepads_.begin(), gamepads_.end(), [&](const Gamepad& p) {
    return Read(p.buttons[static_cast<size_t>(button)], q);
  });
}

bool Input::GetGamepadButton(GamepadButton button) const { return PadButton(button, Query::Held); }
bool Input::GetGamepadButtonDown(GamepadButton button) const {
  return PadButton(button, Query::Down);
}
bool Input::GetGamepadButtonUp(GamepadButton button) const { return PadButton(button, Query::Up); }

float Input::GetGamepadAxis(GamepadAxis axis) const {
  if (axis >= GamepadAxis::Count) return 0.f;
  float value = 0.f;
  // The pad pushed further wins, whatever the sign: 0.5 and -0.8 give -0.8. On a tie the earlier
  // pad stays.
  for (const auto& pad : gamepads_) value = Stronger(value, pad.axes[static_cast<size_t>(axis)]);
  return value;
}

bool Input::LoadConfig(const nlohmann::json& doc) {
  // New bindings may lack other names, so each may be warned about again.
  warned_.clear();
  return config_.Load(doc);
}

bool Input::LoadConfigFile(const std::filesystem::path& path) {
  std::string error;
  // Both failures below return before LoadConfig, so the bindings and the warned names stay
  // untouched.
  auto text = ReadFileText(path, kMaxConfigBytes, &error);
  if (!text) {
    Log::Error("Input config: cannot open " + path.string() + ": " + error +
               "; keeping the current bindings");
    return false;
  }
  auto doc = ParseJson(*text, &error);
  if (!doc) {
    Log::Error("Input config: " + path.string() + " is not valid JSON (" + error +
               "); keeping the current bindings");
    return false;
  }
  return LoadConfig(*doc);
}

void Input::WarnUnknown(std::string_view kind, std::string_view name) const {
  // Polling would repeat the line each frame, so a name is logged once until the next LoadConfig,
  // whether it was asked for as a button or an axis.
  if (warned_.count(name)) return;
  warned_.emplace(name);
  Log::Warning("Input: no " + std::string(kind) + " named '" + std::string(name) +
               "' is configured");
}

// Each bound input is tested on its own, so with two keys bound, pressing the second while the
// first is held reports Down again.
bool Input::NamedButton(std::string_view name, Query q) const {
  const auto* b = config_.button(name);
  if (!b) {
    WarnUnknown("button", name);
    return false;
  }
  auto key = [&](Key k) { return k < Key::Count && Read(keys_[static_cast<size_t>(k)], q); };
  auto pad = [&](GamepadButton g) { return PadButton(g, q); };
  auto mouse = [&](int m) {
    return ValidMouseButton(m) && Read(mouseButtons_[static_cast<size_t>(m)], q);
  };
  return std::any_of(b->keys.begin(), b->keys.end(), key) ||
         std::any_of(b->gamepadButtons.begin(), b->gamepadButtons.end(), pad) ||
         std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), mouse);
}

bool Input::GetButton(std::string_view name) const { return NamedButton(name, Query::Held); }
bool Input::GetButtonDown(std::string_view name) const { return NamedButton(name, Query::Down); }
bool Input::GetButtonUp(std::string_view name) const { return NamedButton(name, Query::Up); }

float Input::NamedAxis(std::string_view name, bool raw) const {
  const auto* a = config_.axis(name);
  if (!a) {
    WarnUnknown("axis", name);
    return 0.f;
  }
  auto keys = [&](const std::vector<Key>& ks) {
    return float(std::any_of(ks.begin(), ks.end(), [&](Key k) { return GetKey(k); }));
  };
  auto pads = [&](const std::vector<GamepadButton>& bs) {
    return float(
        std::any_of(bs.begin(), bs.end(), [&](GamepadButton b) { return GetGamepadButton(b); }));
  };
  // Opposite keys held together cancel to 0.
  float value = keys(a->positiveKeys) - keys(a->negativeKeys);
  value = Stronger(value, pads(a->positiveGamepadButtons) - pads(a->negativeGamepadButtons));
  if (a->gamepadAxis < GamepadAxis::Count) {
    float stick = GetGamepadAxis(a->gamepadAxis) * (a->invertGamepadAxis ? -1.f : 1.f);
    float magnitude = std::fabs(stick);
    // Below the dead zone the stick reads 0. Outside it the smooth reading is rescaled so that it
    // starts from 0 at the edge and still reaches 1: with a dead zone of 0.2, a push of 0.6 gives
    // 0.4 / 0.8 = 0.5, while raw keeps 0.6.
    if (magnitude < a->deadZone) {
      stick = 0.f;
    } else if (!raw) {
      stick = std::copysign((magnitude - a->deadZone) / (1.f - a->deadZone), stick);
    }
    value = Stronger(value, stick);
  }
  if (a->mouseWheel != WheelAxis::None) {
    float wheel = a->mouseWheel == WheelAxis::X ? scrollDelta_.x : scrollDelta_.y;
    value = Stronger(value, wheel * a->sensitivity);
  }
  // A wheel sum times its sensitivity can pass 1, so the result is limited here.
  return std::clamp(value, -1.f, 1.f);
}

float Input::GetAxis(std::string_view name) const { return NamedAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) const { return NamedAxis(name, true); }

}  // namespace hr
