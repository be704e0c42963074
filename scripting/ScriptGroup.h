#pragma once

namespace hr {

// What the rule actions and the keypoint animations of its objects ask of an in-scene script group
// (`ScriptController`).
class ScriptGroup {
 public:
  virtual ~ScriptGroup() = default;
  virtual void StartAnimation() = 0;
  virtual void StopAnimation() = 0;
  virtual void SetType(bool active) = 0;
  // Passes a fade on to the group's elements.
  virtual void SetAlpha(float alpha, float duration) = 0;
  // One of its objects ended its keypoints or frames without looping.
  virtual void CheckForEndOfAllAnimations() = 0;
};

}  // namespace hr
