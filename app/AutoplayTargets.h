#pragma once
#include <optional>
#include <string>

#include "platform/base/Math.h"

namespace hr {

class SceneObject;

// Where a finger must go to reach an object on screen: the players' shared geometry.
class AutoplayTargets {
 public:
  // A point inside the object's screen rect whose top-most ray-cast hit is the object or one of
  // its children; none when the object is hidden, covered everywhere or off screen.
  static std::optional<Vec2> TapPoint(const SceneObject& object);
  // A shown, interactable button's tap point.
  static std::optional<Vec2> ButtonPoint(const SceneObject& button);
  // The object's readable path, for the bot's lines.
  static std::string Describe(const SceneObject& object);
};

}  // namespace hr
