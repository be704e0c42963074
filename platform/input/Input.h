#pragma once
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace hr {

// Input as the game sees it during one frame. Every source (window, headless runner, tests) goes
// through Push; the frame loop calls BeginFrame, then ApplyPending, then the game reads.
// Game thread only.
class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The instance static game helpers read; an idle one when none is set.
  static Input& Current();
  static void SetCurrent(Input* input);

  void BeginFrame();
  void Push(InputEvent event);
  void ApplyPending();  // in the order pushed
  size_t pendingCount() const { return pending_.size(); }

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKey() const;      // a key or mouse button held
  bool anyKeyDown() const;  // a key or mouse button went down this frame
  const std::string& inputString() const { return text_; }  // typed this frame

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseScrollDelta() const { return scrollDelta_; }
  bool mousePresent() const { return mousePresent_; }
  void setMousePresent(bool present) { mousePresent_ = present; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;  // out of range: fingerId -1
  bool touchSupported = false;      // also set by the first touch seen
  // The first finger down also drives mouse button 0, so mouse-only code works on touch screens.
  bool simulateMouseWithTouches = true;

  bool gamepadPresent() const;
  // Any connected pad; an axis reads the pad pushing it furthest.
  bool GetGamepadButton(GamepadButton button) const;
  bool GetGamepadButtonDown(GamepadButton button) const;
  bool GetGamepadButtonUp(GamepadButton button) const;
  float GetGamepadAxis(GamepadAxis axis) const;

  // Named buttons and axes; a name that is not configured warns once and reads as idle.
  bool LoadConfig(const nlohmann::json& doc);
  bool LoadConfigFile(const std::filesystem::path& path);
  const InputConfig& config() const { return config_; }
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;     // -1..1, stick rescaled past its dead zone
  float GetAxisRaw(std::string_view name) const;  // -1..1, stick as read, zero inside the dead zone

  // Releases everything held (reporting Up this frame) and cancels touches, e.g. on losing focus.
  void ReleaseAll();

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
    void Press();
    void Release();
  };
  struct TouchRecord {
    Touch touch;
    bool endPending = false;  // ended in the frame it began: reported Began first, then the end
    TouchPhase pendingPhase = TouchPhase::Ended;
  };
  struct Gamepad {
    int device = 0;
    bool connected = true;
    std::array<ButtonState, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> axes{};
  };
  enum class Query { Held, Down, Up };

  void Apply(const InputEvent& event);
  void Apply(const KeyEvent& e);
  void Apply(const MouseMoveEvent& e);
  void Apply(const MouseButtonEvent& e);
  void Apply(const MouseWheelEvent& e);
  void Apply(const TouchEvent& e);
  void Apply(const GamepadButtonEvent& e);
  void Apply(const GamepadAxisEvent& e);
  void Apply(const GamepadDeviceEvent& e);
  void Apply(const TextInputEvent& e);
  void BeginTouch(const TouchEvent& e);
  void MoveTouch(TouchRecord& rec, Vec2 position);
  void EndTouch(TouchRecord& rec, const TouchEvent& e);
  void SetMouseButton(int button, bool down);
  TouchRecord* FindTouch(int fingerId);
  Gamepad& PadFor(int device);
  bool PadButton(GamepadButton button, Query q) const;
  bool NamedButton(std::string_view name, Query q) const;
  float NamedAxis(std::string_view name, bool raw) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;

  static bool Read(const ButtonState& s, Query q);

  std::vector<InputEvent> pending_;
  std::array<ButtonState, kKeyCount> keys_{};
  std::array<ButtonState, 3> mouseButtons_{};
  Vec2 mousePosition_;
  Vec2 scrollDelta_;
  bool mousePresent_ = false;
  std::string text_;
  std::vector<TouchRecord> touches_;
  int mouseFinger_ = -1;
  std::vector<Gamepad> gamepads_;
  InputConfig config_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hr
