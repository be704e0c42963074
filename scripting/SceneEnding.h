#pragma once

namespace hr {

// What the rule actions ask of the end-of-scene component on the scene's "GameController" object.
class SceneEnding {
 public:
  virtual ~SceneEnding() = default;
  // Ends the scene now.
  virtual void DialogTrue() = 0;
};

}  // namespace hr
