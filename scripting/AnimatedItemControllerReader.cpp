/*
 * Turns a keypoints element into the list of Keypoints that an AnimatedItemController plays. The
 * element's own attributes give the starting state, and its child elements give the later
 * keypoints. The children must be read in document order, because a running time sum and an order
 * counter pass from one to the next. A value that should be a number and is not throws out of the
 * whole read, so the caller gets either a full list or an exception.
 */
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/ScriptText.h"

namespace hr {
namespace {

// A missing attribute gives nullopt, while one that is present but empty gives an empty string.
// The callers choose between cases by presence, so the two must stay apart.
std::optional<std::string> Raw(pugi::xml_node e, const char* name) {
  auto a = e.attribute(name);
  if (!a) return std::nullopt;
  return std::string(a.value());
}

// Every value but the parts of "time" goes through the catalogue's variables.
std::optional<std::string> Value(pugi::xml_node e, const char* name) {
  auto raw = Raw(e, name);
  if (!raw) return std::nullopt;
  return HelpFunctions::GetVarFromGamemap(*raw);
}

// Infinity and NaN are refused as well as plain text, since one of them in the time sum would
// spoil the later times.
float Number(std::string_view name, const std::string& text) {
  auto v = HelpFunctions::ParseInvariantFloat(text);
  if (!v || !std::isfinite(*v))
    throw std::invalid_argument("\"" + std::string(name) + "\" is not a number: " + text);
  return *v;
}

// The fallback stands in for a missing attribute only; an unreadable one still throws.
float NumberOr(pugi::xml_node e, const char* name, float fallback) {
  auto v = Value(e, name);
  return v ? Number(name, *v) : fallback;
}

struct Sound {
  std::string name;
  bool loop = false;
  float volume = 1;
};

Sound ReadSound(pugi::xml_node e) {
  Sound s;
  // "soundloop" wins when both sound attributes are given.
  if (auto looped = Value(e, "soundloop")) {
    s.name = *looped;
    s.loop = true;
  } else if (auto once = Value(e, "sound")) {
    s.name = *once;
  }
  s.volume = NumberOr(e, "volume", 1);
  return s;
}

Keypoint FirstKeypoint(pugi::xml_node e, Vec3 start) {
  Vec3 pos = Keypoint::kNoMove;
  if (e.attribute("alignobject") || e.attribute("linkedMapName")) {
    pos = {0, 0, 0};
  } else {
    // File coordinates count y downwards from the start position, so y is subtracted. With start
    // (100, 50), x=10 and y=20 give (110, 30). If just one is given, the other becomes -1.
    auto x = Value(e, "x");
    auto y = Value(e, "y");
    if (x || y)
      pos = {x ? start.x + Number("x", *x) : -1.f, y ? start.y - Number("y", *y) : -1.f, 0};
  }
  auto sound = ReadSound(e);
  return Keypoint(0, NumberOr(e, "scale", -1), NumberOr(e, "alpha", -1), pos, 0, 0, true, 0,
                  NumberOr(e, "rotate", 0), "", sound.name, sound.loop, sound.volume);
}

struct Timing {
  float deltaTime = 0;
  bool fixed = false;
  bool numbered = false;
};

Timing ReadTiming(pugi::xml_node e, float& sum) {
  // "dt" is a step and "time" a point on the clock, so "time" is turned into a step from the sum
  // so far. The sequence time=2, dt=1.5, time=5 gives steps 2, 1.5 and 1.5, with the sum at 2, 3.5
  // and 5.
  if (auto dt = Value(e, "dt")) {
    float d = Number("dt", *dt);
    sum += d;
    return {d, true, false};
  }
  auto time = Raw(e, "time");
  if (!time) return {};
  // With a comma, the part between the first and second comma is the length: "3,5,7" gives 5. Such
  // a keypoint is not fixed and leaves the sum alone.
  if (auto comma = time->find(','); comma != std::string::npos) {
    std::string hold = time->substr(comma + 1);
    if (auto next = hold.find(','); next != std::string::npos) hold.resize(next);
    if (hold.find('#') != std::string::npos) return {30, false, true};
    return {Number("time", hold), false, true};
  }
  // "wait" is looked for before the number is parsed, both in the raw text and after substitution,
  // because a variable may hold it.
  std::string value = HelpFunctions::GetVarFromGamemap(*time);
  if (time->find("wait") != std::string::npos || value.find("wait") != std::string::npos)
    return {0, false, true};
  float at = Number("time", value);
  float d = at - sum;
  sum = at;
  return {d, true, true};
}

struct Target {
  Vec3 pos = Keypoint::kNoMove;
  int deltaX = 0;
  int deltaY = 0;
};

Target ReadTarget(pugi::xml_node e, Vec3 start) {
  auto x = Value(e, "x");
  auto y = Value(e, "y");
  auto dx = Value(e, "dx");
  auto dy = Value(e, "dy");
  std::optional<float> ax, ay;
  if (x) ax = start.x + Number("x", *x);
  if (y) ay = start.y - Number("y", *y);
  Target t;
  // A delta of 1 marks a coordinate as relative. With dx=5 alone, y becomes a relative 0; with
  // dx=5, y=20 and start.y 50, the target is (5, 30) with deltas 1 and 0. When dx and dy are both
  // given they replace x and y.
  if (dx && dy) {
    t = {{Number("dx", *dx), -Number("dy", *dy), 0}, 1, 1};
  } else if (dx) {
    t = {{Number("dx", *dx), ay.value_or(0), 0}, 1, ay ? 0 : 1};
  } else if (dy) {
    t = {{ax.value_or(0), -Number("dy", *dy), 0}, ax ? 0 : 1, 1};
  } else if (ax || ay) {
    t = {{ax.value_or(-1), ay.value_or(-1), 0}, 0, 0};
  }
  if (t.pos.x == -1 && t.pos.y == -1) t.pos = Keypoint::kNoMove;
  return t;
}

Keypoint LaterKeypoint(pugi::xml_node e, Vec3 start, float& sum, int& order) {
  Timing timing = ReadTiming(e, sum);
  Target target = ReadTarget(e, start);
  auto sound = ReadSound(e);
  std::string image = ScriptText::Without(Value(e, "image").value_or(""), ".png");
  // Only keypoints timed by "time" take an order number, counting from 1; the others get 0.
  return Keypoint(timing.deltaTime, NumberOr(e, "scale", -1), NumberOr(e, "alpha", -1), target.pos,
                  target.deltaX, target.deltaY, timing.fixed, timing.numbered ? ++order : 0,
                  -NumberOr(e, "rotate", 0), image, sound.name, sound.loop, sound.volume);
}

}  // namespace

std::vector<Keypoint> AnimatedItemController::CreateKeyPointList(pugi::xml_node element) const {
  std::vector<Keypoint> list;
  if (!element) return list;
  list.push_back(FirstKeypoint(element, startPosition));
  float sum = 0;
  int order = 0;
  for (auto child : element.children()) {
    if (child.type() != pugi::node_element) {
      BrelUtils::BrelDebugWarning("AnimatedItemController : " + gameObject().name() +
                                  " : a keypoint that is not an element is skipped");
      // A skipped node moves neither the time sum nor the order counter.
      continue;
    }
    list.push_back(LaterKeypoint(child, startPosition, sum, order));
  }
  return list;
}

}  // namespace hr
