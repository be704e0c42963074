#pragma once
#include <string>

#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The plain loading screen: a short story text for the level being loaded, taps accepted after
// 2 s, and the level loaded by itself after 20 s.
class LoadScreenController : public Component, public keys::LoadScreenController {
 public:
  static constexpr float kSkipGuardSeconds = 2.0f;
  static constexpr float kOpenLevelSeconds = 20.0f;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void SkipStory() override;
  void SetStoryText();
  void PlayClick();
  Sequence OpenLevelCoroutine();
  Sequence ReadyToSkip();

  Handle<SceneObject> image;
  Handle<SceneObject> storyText;
  Handle<SceneObject> activityIndicator;
  std::string textScript;
  bool press = false;
  bool readyToSkip = false;

 private:
  void ShowSpinner();
};

}  // namespace hr
