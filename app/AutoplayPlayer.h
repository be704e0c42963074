#pragma once
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/input/Key.h"

namespace hr {

// What a player asks the bot to do next. Points are window pixels, y down, as a finger touches.
struct AutoplayMove {
  enum class Kind { Wait, Tap, Drag, Key, Stuck };
  Kind kind = Kind::Wait;
  Vec2 from;
  Vec2 to;
  int frames = 12;   // a drag's or a key's frames between press and release
  std::string what;  // what is tapped or dragged, what is waited for, or why nothing can go on
  hr::Key key = hr::Key::None;

  static AutoplayMove Wait(std::string why) { return {Kind::Wait, {}, {}, 0, std::move(why)}; }
  static AutoplayMove Tap(Vec2 at, std::string what) {
    return {Kind::Tap, at, at, 1, std::move(what)};
  }
  static AutoplayMove Drag(Vec2 from, Vec2 to, std::string what, int frames = 12) {
    return {Kind::Drag, from, to, frames, std::move(what)};
  }
  static AutoplayMove Press(hr::Key key, int frames, std::string why) {
    return {Kind::Key, {}, {}, frames, std::move(why), key};
  }
  static AutoplayMove Stuck(std::string why) { return {Kind::Stuck, {}, {}, 0, std::move(why)}; }
};

// The scene being played, as a player sees it and reports on it.
struct AutoplayTurn {
  std::string scene;    // the active scene's name
  float sinceLoad = 0;  // game seconds since it loaded
  std::string* result;  // the scene's line in the bot's report; a player writes what it did
  bool* locationDone;   // set once a location has been played to its end screen
};

// One way of playing: a dialog, the map, the end screen, a game mode. See Autoplay.h for how the
// bot asks its players.
class AutoplayPlayer {
 public:
  virtual ~AutoplayPlayer() = default;
  // Called once for every scene load, before the scene is asked about.
  virtual void SceneLoaded(std::string_view /*scene*/) {}
  // Whether this player plays the scene as it stands right now.
  virtual bool Handles(const AutoplayTurn& turn) = 0;
  // The next move; asked only after Handles answered true this frame.
  virtual AutoplayMove Next(AutoplayTurn& turn) = 0;
};

}  // namespace hr
