#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// The start screen's full-screen list of the maker's other games ("LaunchCrossPromoPanel"). The
// start screen waits under it until its Continue.
class LaunchCrossPromoManager : public Component, public keys::LaunchCrossPromoManager {
 public:
  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  void ContinueButton() override;

  Handle<SceneObject> topPanel;
  Handle<SceneObject> thisGameText;
  Handle<SceneObject> scrollPanel;
  Handle<SceneObject> scrollView;
  Handle<SceneObject> continueButton;
  Handle<SceneObject> bottomText;
  Handle<SceneObject> bottomImage;

 private:
  void FitTablet();
};

}  // namespace hr
