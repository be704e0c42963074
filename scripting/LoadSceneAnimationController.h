#pragma once
#include <string>
#include <vector>

#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/StoryPlayer.h"

namespace hr {

class AnimatedItemController;

// The story player on a script panel: starts the built elements, guards the first two seconds
// against skipping, turns taps into pages, and when every element has ended decides what follows
// for its scene (the map or the next location, the level being loaded, or the hidden script with
// its end announced to the rules).
class LoadSceneAnimationController : public Component,
                                     public StoryPlayer,
                                     public keys::LoadSceneAnimationController {
 public:
  static inline Handle<LoadSceneAnimationController> Instance;
  static constexpr float kSkipGuardSeconds = 2.0f;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void StartAllAnimations() override;
  void MoveToNextKeypoint() override;
  void StopAllWaitings() override;
  void CheckForEndOfAllAnimations() override;
  void UpdateProgressBar(float progress);
  Sequence MakeSkipable();
  Sequence OpenLevelOrHidePrescriptCoroutine();
  Sequence LoadSceneAssync(int index);

  // StoryPlayer
  void AddActiveElements(const std::vector<SceneObject*>& elements) override;
  void SetScriptName(std::string_view name) override { scriptName = name; }
  bool CrossPromoPanelActive() const override;

  Handle<SceneObject> activityIndicator;
  Handle<SceneObject> loadingPanel;
  Handle<SceneObject> progressBar;
  Handle<SceneObject> crossPromoPanel;
  std::vector<Handle<SceneObject>> activeElements;
  std::string scriptName;
  bool moveNext = false;
  bool isAnimationEnded = false;
  bool isSkipable = false;
  bool loadSceneInProgress = false;

 private:
  template <class Fn>
  void EachElement(Fn&& fn);
  void OpenPromotion();
  void EndOnStartScreen();
  void EndOnLoadingScreen();
  void EndInLocation();
  void HideScript();

  bool playStarted_ = false;
};

}  // namespace hr
