#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace hr {

// One keyframe: the properties it names, at a time in seconds. Each property is interpolated
// between the keys that name it; "active" steps.
struct AnimatorKey {
  float time = 0;
  std::optional<Vec2> anchoredPosition;
  std::optional<Vec3> localScale;
  std::optional<float> rotation;
  std::optional<float> alpha;  // through a CanvasGroup on the animated object
  std::optional<bool> active;
};

// Keys for one object: the animator's own ("" path) or a child by path.
struct AnimatorTrack {
  std::string path;
  std::vector<AnimatorKey> keys;  // sorted by time
};

struct AnimatorState {
  std::string name;
  float length = 0;  // the last key's time unless given
  bool loop = false;
  float speed = 1;
  std::vector<AnimatorTrack> tracks;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

// Leaves `from` (empty: any state) for `to` when its trigger is set (if it names one), its bool
// conditions hold and, with exitTime, once the clip has played through.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string trigger;
  std::vector<AnimatorCondition> conditions;
  bool exitTime = false;
};

// States and transitions, read from a JSON document:
//   {"defaultState": "Idle",
//    "states": [{"name": "Open", "loop": false, "keys": [{"time": 0, "alpha": 0}, ...],
//                "tracks": [{"path": "Lid", "keys": [...]}]}],
//    "transitions": [{"from": "Idle", "to": "Open", "trigger": "open",
//                     "conditions": [{"parameter": "unlocked", "value": true}], "exitTime": false}]}
class AnimatorController {
 public:
  // Bad entries are logged (with `where`) and skipped; never throws.
  static AnimatorController Parse(const nlohmann::json& doc, std::string_view where);

  const AnimatorState* FindState(std::string_view name) const;
  bool empty() const { return states.empty(); }

  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

}  // namespace hr
