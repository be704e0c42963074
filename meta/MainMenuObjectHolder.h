#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/MapMenu.h"

namespace hr {

// The map's directory of panels on "DialogCanvas": other parts find it by name and take their
// panels from it. At creation it sets the first visibility of the menu, the privacy buttons and
// the interface variant.
class MainMenuObjectHolder : public Component, public MapMenu, public keys::MainMenuObjectHolder {
 public:
  static constexpr const char* kControllerTutorialShown = "ControllerTutorialShown";

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  Sequence ShowControllerTutorial();

  SceneObject* MenuPanel() const override { return menuPanel.get(); }
  SceneObject* confirmExitPanelObject() const override { return confirmExitPanel.get(); }
  SceneObject* activityIndicatorObject() const override { return activityIndicator.get(); }
  SceneObject* privacyButtonObject() const override { return privacyButton.get(); }

  Handle<SceneObject> crossPromoPanel;
  Handle<SceneObject> activityIndicator;
  Handle<SceneObject> scrollMapPanel;
  Handle<SceneObject> menuPanel;
  Handle<SceneObject> confirmExitPanel;
  Handle<SceneObject> mapPanel;
  Handle<SceneObject> mobileUIPanel;
  Handle<SceneObject> standaloneUIPanel;
  Handle<SceneObject> standPanel;
  Handle<SceneObject> controllerTutorial;
  Handle<SceneObject> playButton;
  Handle<SceneObject> prescriptCanvas;
  Handle<SceneObject> privacyButton;
  Handle<SceneObject> resetConsentButton;
  Handle<SceneObject> modePanel;
};

}  // namespace hr
