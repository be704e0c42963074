#pragma once
#include <string_view>
#include <vector>

namespace hr {

class SceneObject;

// What the keypoint animations of a script's elements and the story builder ask of the story
// player on a script panel (`LoadSceneAnimationController`). The elements find the player among
// their parents; the player the animations report to when they have no group is the live one
// (`LoadSceneAnimationController.Instance`, registered as `LiveInstance<StoryPlayer>`).
class StoryPlayer {
 public:
  virtual ~StoryPlayer() = default;
  // An element's keypoints ended without looping.
  virtual void CheckForEndOfAllAnimations() = 0;
  // An element ended a hold: every element is released from its wait.
  virtual void StopAllWaitings() = 0;

  // The builder hands over what it built (`activeElements`, appended) and the script's name.
  virtual void AddActiveElements(const std::vector<SceneObject*>& elements) = 0;
  virtual void SetScriptName(std::string_view name) = 0;
  virtual void StartAllAnimations() = 0;
  // The start screen's launch promotion panel (`crossPromoPanel`) is open: the script waits for
  // its Continue button.
  virtual bool CrossPromoPanelActive() const = 0;
};

}  // namespace hr
