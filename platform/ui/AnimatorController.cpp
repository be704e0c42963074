/*
 * Builds a controller from JSON, warning about entries it can't use and carrying on with the rest.
 * Parse reads all states first, then the transitions, then the default state, because the later
 * steps look names up among the states already read. The small readers return an empty or fallback
 * value for a field that is missing or has the wrong type, so one bad field doesn't discard its
 * whole entry.
 */
#include "platform/ui/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace hr {
namespace {

using nlohmann::json;

// Carries the place named in warnings; ReadState extends it with the state's name.
struct Reader {
  std::string where;
  void Warn(const std::string& what) const { Log::Warning("Animator " + where + ": " + what); }
};

// A missing number is silent and a wrong type is logged. Both come back empty, so the caller
// chooses the default.
std::optional<float> Number(const json& obj, const char* key, const Reader& r) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (it->is_number()) return it->get<float>();
  r.Warn(std::string(key) + " is not a number");
  return std::nullopt;
}

// [x, y] or [x, y, z]; a missing z reads as `z`.
std::optional<Vec3> Vector(const json& obj, const char* key, float z, const Reader& r) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  // The size is checked before the elements are indexed below, and every element must be a number.
  bool ok = it->is_array() && (it->size() == 2 || it->size() == 3) &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); });
  if (!ok) {
    r.Warn(std::string(key) + " is not a list of 2 or 3 numbers");
    return std::nullopt;
  }
  return Vec3{(*it)[0].get<float>(), (*it)[1].get<float>(),
              it->size() == 3 ? (*it)[2].get<float>() : z};
}

// Missing and non-string values both read as empty, without a warning; callers treat empty as not
// given.
std::string Text(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const json& obj, const char* key, bool fallback) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::vector<AnimatorKey> ReadKeys(const json& list, const Reader& r) {
  std::vector<AnimatorKey> keys;
  if (!list.is_array()) {
    r.Warn("keys is not a list");
    return keys;
  }
  for (const auto& k : list) {
    if (!k.is_object()) {
      r.Warn("a key is not an object");
      continue;
    }
    AnimatorKey key;
    // Negative times become 0, as does a missing one.
    key.time = std::max(0.f, Number(k, "time", r).value_or(0));
    // A third number is accepted here but dropped.
    if (auto v = Vector(k, "anchoredPosition", 0, r)) key.anchoredPosition = Vec2{v->x, v->y};
    key.localScale = Vector(k, "localScale", 1, r);
    key.rotation = Number(k, "rotation", r);
    key.alpha = Number(k, "alpha", r);
    // Presence is tested first so that a key without "active" leaves the state alone; a value that
    // isn't a boolean reads as true.
    if (k.contains("active")) key.active = Flag(k, "active", true);
    keys.push_back(key);
  }
  // Sampling scans the keys in time order. Stability keeps file order for equal times, which lets
  // two keys at one time make a jump: sampling exactly there gives the first value, and just after
  // it blending starts from the second.
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return keys;
}

std::optional<AnimatorState> ReadState(const json& s, const Reader& parent) {
  if (!s.is_object() || Text(s, "name").empty()) {
    parent.Warn("a state has no name");
    return std::nullopt;
  }
  AnimatorState state;
  state.name = Text(s, "name");
  Reader r{parent.where + " state '" + state.name + "'"};
  state.loop = Flag(s, "loop", false);
  state.speed = Number(s, "speed", r).value_or(1);
  // Keys written directly on the state become a track with an empty path, meaning the animator's
  // own object.
  if (s.contains("keys")) state.tracks.push_back({"", ReadKeys(s["keys"], r)});
  if (auto it = s.find("tracks"); it != s.end() && it->is_array()) {
    for (const auto& t : *it)
      if (t.is_object())
        state.tracks.push_back({Text(t, "path"), ReadKeys(t.value("keys", json::array()), r)});
  }
  // The keys are sorted, so back() is the latest in each track. Tracks ending at 1.5 and 2 give
  // length 2, while an explicit "length" of 1 overrides that and cuts the clip short.
  float last = 0;
  for (auto& t : state.tracks)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  state.length = std::max(0.f, Number(s, "length", r).value_or(last));
  return state;
}

// Checks names against the states in `c`, so those must be complete before the call.
std::optional<AnimatorTransition> ReadTransition(const json& t, const AnimatorController& c,
                                                 const Reader& r) {
  if (!t.is_object()) return std::nullopt;
  AnimatorTransition tr;
  tr.from = Text(t, "from");
  // Empty is the internal form of "any state", so leaving "from" out means the same as writing
  // "Any".
  if (tr.from == "Any" || tr.from == "any") tr.from.clear();
  tr.to = Text(t, "to");
  tr.trigger = Text(t, "trigger");
  tr.exitTime = Flag(t, "exitTime", false);
  if (auto it = t.find("conditions"); it != t.end() && it->is_array()) {
    for (const auto& cond : *it)
      if (cond.is_object() && !Text(cond, "parameter").empty())
        tr.conditions.push_back({Text(cond, "parameter"), Flag(cond, "value", true)});
  }
  // An empty `to` fails here as well, since no state has an empty name. Animator dereferences the
  // lookup of `to` on the strength of this check.
  if (!c.FindState(tr.to) || (!tr.from.empty() && !c.FindState(tr.from))) {
    r.Warn("transition '" + tr.from + "' -> '" + tr.to + "' names an unknown state");
    return std::nullopt;
  }
  return tr;
}

}  // namespace

AnimatorController AnimatorController::Parse(const json& doc, std::string_view where) {
  AnimatorController c;
  Reader r{std::string(where)};
  if (!doc.is_object()) {
    r.Warn("the controller is not an object");
    return c;
  }
  if (auto it = doc.find("states"); it != doc.end() && it->is_array()) {
    for (const auto& s : *it)
      if (auto state = ReadState(s, r)) c.states.push_back(std::move(*state));
  }
  if (auto it = doc.find("transitions"); it != doc.end() && it->is_array()) {
    for (const auto& t : *it)
      if (auto tr = ReadTransition(t, c, r)) c.transitions.push_back(std::move(*tr));
  }
  c.defaultState = Text(doc, "defaultState");
  // Without a stated default, the first state that was read successfully is used.
  if (c.defaultState.empty() && !c.states.empty()) c.defaultState = c.states.front().name;
  if (!c.defaultState.empty() && !c.FindState(c.defaultState)) {
    r.Warn("no default state '" + c.defaultState + "'");
    // An unknown default falls back to the first state as well, or to none if there are no states.
    c.defaultState = c.states.empty() ? "" : c.states.front().name;
  }
  return c;
}

// With duplicate names the first state wins. The pointer refers into `states`, so it is valid only
// until that vector changes or the controller is replaced.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace hr
