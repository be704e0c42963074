#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;

// The plain start screen: the launch promotion every so many launches, taps accepted after 2 s,
// and on by itself after a while to the location played last.
class PremenuManager : public Component, public keys::PremenuManager {
 public:
  static inline Handle<PremenuManager> Instance;
  static constexpr float kSkipGuardSeconds = 2.0f;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void OnDestroy() override;

  void StartLoadNextScene() override;
  void SetReadyToSkip(bool value);
  Sequence LoadNextScene();
  Sequence ReadyToSkip();
  Sequence WaitTimeBeforeLoadNextScene();

  Handle<SceneObject> activityIndicator;
  Handle<SceneObject> frontImage;
  Handle<SceneObject> frontBackground;
  Handle<Text> storyText;
  Handle<SceneObject> crossPromoPanel;
  float alpha = 1;
  float scale = 1;
  bool press = false;
  bool readyToSkip = false;

 private:
  // True when the promotion opened and the start waits for its Continue.
  bool OpenPromotion();
};

}  // namespace hr
