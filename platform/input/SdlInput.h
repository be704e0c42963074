#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace hr {

// Turns SDL events into our input events and owns the game controllers it opens on device-added.
// Needs SDL_INIT_GAMECONTROLLER for pads; keys, mouse and touch need no subsystem.
class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Appends what the event means; false when it is not input (or ignored, like key repeats).
  // windowSize in pixels converts SDL's 0..1 finger positions.
  bool Translate(const SDL_Event& event, Vec2 windowSize, std::vector<InputEvent>& out);
  bool Feed(const SDL_Event& event, Vec2 windowSize, Input& input);

  static Key KeyFromSdl(SDL_Keycode keycode);
  static GamepadButton ButtonFromSdl(int button);  // Count when we have no such button
  static GamepadAxis AxisFromSdl(int axis);        // Count when we have no such axis

  int openControllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  bool TranslateKey(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);
  bool TranslateFinger(const SDL_TouchFingerEvent& e, Uint32 type, Vec2 windowSize,
                       std::vector<InputEvent>& out);
  bool OpenController(int deviceIndex, std::vector<InputEvent>& out);
  bool CloseController(SDL_JoystickID id, std::vector<InputEvent>& out);

  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  // SDL finger ids are large and device-specific; the game sees small ids, lowest free first.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace hr
