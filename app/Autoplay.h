#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AutoplayPlayer.h"
#include "platform/base/Event.h"
#include "platform/input/Key.h"

namespace hr {

class Input;
class SceneManager;

// A bot that plays the road as a player would, through injected touches only.
//
// Every frame it asks its players, in order, whether they handle the scene as it stands; the
// first that does chooses the next move (a tap, a drag, a wait, or "stuck"). Players are added
// from their own files with AUTOPLAY_PLAYER(Type, order): lower orders are asked first, so
// dialogs (100-199) come before the end screen (200), the map (300) and the game modes (400+):
//
//   // app/AutoplayPairs.cpp
//   class PairsPlayer : public AutoplayPlayer {
//     bool Handles(const AutoplayTurn&) override { return GameLogicFindPair::Instance.get(); }
//     AutoplayMove Next(AutoplayTurn& t) override { ... return AutoplayMove::Tap(at, name); }
//   };
//   AUTOPLAY_PLAYER(PairsPlayer, 420);
//
// A player writes its scene's result into `*turn.result` (one line per scene is printed when the
// scene is left) and sets `*turn.locationDone` when it leaves a finished location. A scene no
// player handles is waited on. The run ends with a status and its reason: 0 after
// `maxLocations` locations; 1 when a player is stuck, or when no scene has changed for a minute
// of game time. A mode that brings its locations to the content brings its player with them.
//
// As a monkey it also taps, drags, presses keys and resizes the screen at random between the
// players' moves, from its own seed, so every scene the players reach is shaken on the way; the
// same seed repeats the same run.
class Autoplay {
 public:
  using Factory = std::function<std::unique_ptr<AutoplayPlayer>()>;
  static bool AddPlayer(int order, Factory make);

  struct Monkey {
    uint64_t seed = 1;
    // Asked for a new screen size in pixels; without it the monkey does not resize.
    std::function<void(int width, int height)> resize;
  };

  // maxLocations < 0: no limit.
  Autoplay(Input& input, SceneManager& scenes, int maxLocations = -1);
  Autoplay(Input& input, SceneManager& scenes, int maxLocations, Monkey monkey);
  ~Autoplay();
  // Once per frame, before the frame's input is applied.
  void Frame();

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  int taps() const { return taps_; }
  int locationsPlayed() const { return locations_; }
  // The monkey's random moves so far.
  int randomMoves() const { return randomTouches_ + randomKeys_ + resizes_; }

  // Seconds a scene may stay without a change before the run gives up.
  static constexpr float kStallSeconds = 60.f;
  // The same for the monkey, whose random moves undo some of the players' (a puzzle's pieces).
  static constexpr float kMonkeyStallSeconds = 180.f;
  float stallSeconds() const { return monkey_ ? kMonkeyStallSeconds : kStallSeconds; }
  // Game seconds between two moves, so that what a move started can be seen.
  static constexpr float kMoveInterval = 0.5f;

 private:
  void OnSceneLoaded(const std::string& name);
  void CloseScene();
  void Finish(int code, const std::string& why);
  void Perform(const AutoplayMove& move);
  bool RunGesture();
  // A random move instead of the players' one; false when the dice said to let them play.
  bool MonkeyMove(float now);

  Input& input_;
  int maxLocations_;
  std::vector<std::unique_ptr<AutoplayPlayer>> players_;
  Subscription loaded_;
  std::string scene_;
  std::string result_;
  bool locationDone_ = false;
  float sceneStart_ = 0;
  float nextMove_ = 0;
  std::string waitingFor_;
  // The touch under way: press at `from`, move for `frames`, release at `to`.
  struct Gesture {
    Vec2 from, to;
    int frames = 0;
    int frame = 0;
  };
  std::unique_ptr<Gesture> gesture_;
  std::unique_ptr<Monkey> monkey_;
  std::mt19937_64 dice_;
  Key keyHeld_ = Key::None;
  int keyFrames_ = 0;  // frames the held key has still to stay down
  int randomTouches_ = 0, randomKeys_ = 0, resizes_ = 0;
  int taps_ = 0;
  int locations_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
};

#define AUTOPLAY_PLAYER_CAT2(a, b) a##b
#define AUTOPLAY_PLAYER_CAT(a, b) AUTOPLAY_PLAYER_CAT2(a, b)
#define AUTOPLAY_PLAYER(Type, order)                                                   \
  static const bool AUTOPLAY_PLAYER_CAT(kAutoplayPlayer_, __LINE__) [[maybe_unused]] = \
      ::hr::Autoplay::AddPlayer(order, [] { return std::make_unique<Type>(); })

}  // namespace hr
