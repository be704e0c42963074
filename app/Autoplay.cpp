/*
 * Plays the game by pushing made-up touch and key events into Input. Each Frame first carries on
 * the press under way, so only one finger or key is down at a time; once nextMove_ is due, the
 * monkey's dice or the first player that handles the scene picks the next move. Players write into
 * result_ and locationDone_ through the turn, and the next scene load turns those into a printed
 * line and a location count. After Finish no new move starts.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hr {
namespace {

constexpr int kFinger = 9;

// A static inside the function exists before its first use, so players can register from other
// files during static initialization in any order. Equal orders keep their order of insertion.
std::multimap<int, Autoplay::Factory>& Registry() {
  static std::multimap<int, Autoplay::Factory> players;
  return players;
}

void Say(const std::string& line) {
  std::printf("autoplay: %s\n", line.c_str());
  // The flush gets the line out at once even when stdout is a buffered pipe.
  std::fflush(stdout);
  Log::Debug("Autoplay: " + line);
}

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", double(s));
  return text;
}

}  // namespace

bool Autoplay::AddPlayer(int order, Factory make) {
  Registry().emplace(order, std::move(make));
  return true;
}

Autoplay::Autoplay(Input& input, SceneManager& scenes, int maxLocations)
    : input_(input), maxLocations_(maxLocations) {
  // Keys come out ascending, so players_ is already in asking order; a factory that returns null
  // adds none.
  for (auto& [order, make] : Registry())
    if (auto player = make()) players_.push_back(std::move(player));
  loaded_ = scenes.sceneLoaded.Subscribe([this](const SceneInfo& s) { OnSceneLoaded(s.name); });
}

Autoplay::Autoplay(Input& input, SceneManager& scenes, int maxLocations, Monkey monkey)
    : Autoplay(input, scenes, maxLocations) {
  dice_.seed(monkey.seed);
  monkey_ = std::make_unique<Monkey>(std::move(monkey));
}

Autoplay::~Autoplay() {
  if (monkey_)
    Say("monkey: " + std::to_string(randomTouches_) + " random taps and drags, " +
        std::to_string(randomKeys_) + " keys, " + std::to_string(resizes_) + " resizes");
}

void Autoplay::OnSceneLoaded(const std::string& name) {
  if (finished_) return;
  // Closing the old scene first lets a location it finished count towards the limit: with a limit
  // of 2, the load after the second finished location ends the run. A limit of 0 ends it at the
  // first load.
  CloseScene();
  if (maxLocations_ >= 0 && locations_ >= maxLocations_) {
    Finish(0, "stopped after " + std::to_string(locations_) + " location" +
                  (locations_ == 1 ? "" : "s") + " (--max-locations)");
    return;
  }
  scene_ = name;
  result_.clear();
  locationDone_ = false;
  waitingFor_.clear();
  sceneStart_ = Time::unscaledTime();
  nextMove_ = sceneStart_;
  for (auto& p : players_) p->SceneLoaded(name);
}

void Autoplay::CloseScene() {
  if (scene_.empty()) return;
  std::string line = scene_ + ": ";
  line += result_.empty() ? "left after " + Seconds(Time::unscaledTime() - sceneStart_) : result_;
  Say(line);
  if (locationDone_) ++locations_;
  scene_.clear();
}

void Autoplay::Finish(int code, const std::string& why) {
  if (finished_) return;
  // A failure leaves the scene open, so its result is printed here; on success CloseScene has
  // already done so.
  if (code != 0 && !scene_.empty() && !result_.empty()) Say(scene_ + ": " + result_);
  finished_ = true;
  exitCode_ = code;
  Say(code == 0 ? why : "cannot go on: " + why);
}

// Advances the touch one step and returns true if it used the frame, the release included. A tap
// has 1 frame, so it lifts on the next call without a Moved; a drag of 4 moves to 1/4, 2/4 and 3/4
// of the way, then ends at the target.
bool Autoplay::RunGesture() {
  if (!gesture_) return false;
  Gesture& g = *gesture_;
  ++g.frame;
  if (g.frame < g.frames) {
    float t = float(g.frame) / float(g.frames);
    input_.Push(TouchEvent{kFinger, TouchPhase::Moved, g.from + (g.to - g.from) * t});
    return true;
  }
  input_.Push(TouchEvent{kFinger, TouchPhase::Ended, g.to});
  gesture_.reset();
  return true;
}

void Autoplay::Perform(const AutoplayMove& move) {
  switch (move.kind) {
    case AutoplayMove::Kind::Wait:
      waitingFor_ = move.what;
      nextMove_ = Time::unscaledTime() + 0.1f;
      return;
    case AutoplayMove::Kind::Stuck: Finish(1, move.what + " (" + scene_ + ")"); return;
    case AutoplayMove::Kind::Key:
      waitingFor_.clear();
      keyHeld_ = move.key;
      keyFrames_ = std::max(1, move.frames);
      input_.Push(KeyEvent{keyHeld_, true});
      Log::Debug("Autoplay: key " + std::string(ToString(move.key)) + " for " +
                 std::to_string(keyFrames_) + " frames: " + move.what);
      nextMove_ = Time::unscaledTime() + kMoveInterval;
      return;
    case AutoplayMove::Kind::Tap:
    case AutoplayMove::Kind::Drag: break;
  }
  waitingFor_.clear();
  gesture_ = std::make_unique<Gesture>(Gesture{
      move.from, move.to, move.kind == AutoplayMove::Kind::Tap ? 1 : std::max(1, move.frames)});
  input_.Push(TouchEvent{kFinger, TouchPhase::Began, move.from});
  ++taps_;
  Log::Debug(std::string("Autoplay: ") + (move.kind == AutoplayMove::Kind::Tap ? "tap " : "drag ") +
             move.what);
  nextMove_ = Time::unscaledTime() + kMoveInterval;
}

void Autoplay::Frame() {
  // Comes before the finished check, so a key held when the run ends is still released. A key of 1
  // frame goes down in one call and up in the next.
  if (keyHeld_ != Key::None && --keyFrames_ <= 0) {
    input_.Push(KeyEvent{keyHeld_, false});
    keyHeld_ = Key::None;
  }
  if (finished_ || keyHeld_ != Key::None || RunGesture() || scene_.empty()) return;
  float now = Time::unscaledTime();
  // Counted from the scene's load and not reset by moves: a busy scene that does not change still
  // ends the run.
  if (now - sceneStart_ > stallSeconds()) {
    Finish(1, "no scene change for " + (monkey_ ? std::string("three minutes") : "a minute") +
                  " of game time in " + scene_ +
                  (waitingFor_.empty() ? "" : " (" + waitingFor_ + ")"));
    return;
  }
  // The dice are rolled only when a move is due, so the frames in between use up no random
  // numbers.
  if (now < nextMove_ || MonkeyMove(now)) return;
  AutoplayTurn turn{scene_, now - sceneStart_, &result_, &locationDone_};
  for (auto& p : players_) {
    if (!p->Handles(turn)) continue;
    Perform(p->Next(turn));
    return;
  }
  waitingFor_ = "no player for this scene";
  nextMove_ = now + 0.1f;
}

bool Autoplay::MonkeyMove(float now) {
  if (!monkey_) return false;
  // About half of the moves are the players', so the route still goes on to every scene.
  std::uniform_int_distribution<int> roll(0, 99);
  // Out of 100: 0-49 leaves the move to the players, 50-79 taps, 80-89 drags, 90-97 presses a key,
  // and 98-99 resizes, or presses a key when no resize was given.
  int r = roll(dice_);
  if (r < 50) return false;
  Vec2 screen = Engine::renderer ? Engine::renderer->screenSize() : Vec2{1280, 720};
  auto point = [&] {
    std::uniform_real_distribution<float> x(0, std::max(1.f, screen.x - 1));
    std::uniform_real_distribution<float> y(0, std::max(1.f, screen.y - 1));
    // Braces evaluate left to right, so x is drawn before y; a call in parentheses could swap them
    // and break the repeating of a seed.
    return Vec2{x(dice_), y(dice_)};
  };
  nextMove_ = now + kMoveInterval / 2;
  if (r < 90) {
    ++randomTouches_;
    Vec2 from = point();
    bool drag = r >= 80;
    Vec2 to = drag ? point() : from;
    int frames = drag ? std::uniform_int_distribution<int>(2, 30)(dice_) : 1;
    gesture_ = std::make_unique<Gesture>(Gesture{from, to, frames});
    input_.Push(TouchEvent{kFinger, TouchPhase::Began, from});
    return true;
  }
  if (r < 98 || !monkey_->resize) {
    // The keys the game answers to, and a few it does not.
    static constexpr Key kKeys[] = {
        Key::Escape,    Key::Return,     Key::Space,     Key::Tab, Key::UpArrow, Key::DownArrow,
        Key::LeftArrow, Key::RightArrow, Key::Backspace, Key::A,   Key::Alpha1,  Key::KeypadEnter};
    std::uniform_int_distribution<size_t> pick(0, std::size(kKeys) - 1);
    ++randomKeys_;
    keyHeld_ = kKeys[pick(dice_)];
    keyFrames_ = 1;
    input_.Push(KeyEvent{keyHeld_, true});
    Log::Debug(std::string("Autoplay: key ") + std::string(ToString(keyHeld_)));
    return true;
  }
  // Shapes a player's window takes: from a squarish tablet to a wide phone, never a sliver.
  std::uniform_int_distribution<int> width(480, 1920);
  std::uniform_real_distribution<float> aspect(1.25f, 2.4f);
  int w = width(dice_), h = std::max(180, int(float(w) / aspect(dice_)));
  ++resizes_;
  Log::Debug("Autoplay: resize to " + std::to_string(w) + "x" + std::to_string(h));
  monkey_->resize(w, h);
  return true;
}

}  // namespace hr
