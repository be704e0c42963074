#pragma once
#include <functional>
#include <memory>

namespace hr {

class SceneManager;
class SequenceRunner;
class Resources;
class Preferences;
class Input;
class AudioDevice;
class Renderer;
class Services;

// The one access point through which the game's static helpers reach the engine. The app fills it;
// tests fill it with their own parts.
struct Engine {
  static inline SceneManager* scenes = nullptr;
  static inline SequenceRunner* sequences = nullptr;
  static inline Resources* resources = nullptr;
  static inline Preferences* prefs = nullptr;
  static inline Input* input = nullptr;
  static inline AudioDevice* audio = nullptr;
  static inline Renderer* renderer = nullptr;
  static inline Services* services = nullptr;
  static inline bool headless = true;
};

// One frame, in a fixed order: input, time, main-thread work, first-frame calls, per-frame calls,
// sequences, tweens, late per-frame calls, end-of-frame waits, destroys, scene loads, then the hooks that
// commit preferences. Drawing is the caller's.
class FrameLoop {
 public:
  FrameLoop(SceneManager& scenes, SequenceRunner& sequences)
      : scenes_(scenes), sequences_(sequences) {}

  std::function<void()> onInput;           // before time advances
  std::function<void()> onMainThreadWork;  // after posted work, before first-frame calls
  std::function<void()> afterSequences;    // tweens advance here
  std::function<void()> onEndOfFrame;      // after loads; preferences commit here

  void Step(float unscaledDelta);

 private:
  SceneManager& scenes_;
  SequenceRunner& sequences_;
};

}  // namespace hr
