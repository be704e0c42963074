#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/MapMenu.h"

namespace hr {

// The map's holder of the objects other parts reach on "DialogCanvas": the spinner, the exit
// confirmation, the menu panel and the canvas of the map's story scripts.
class MainMenuObjectHolder : public Component, public MapMenu, public keys::MainMenuObjectHolder {
 public:
  void Fields(FieldVisitor& f) override;

  SceneObject* MenuPanel() const override { return menuPanel.get(); }
  SceneObject* confirmExitPanelObject() const override { return confirmExitPanel.get(); }
  SceneObject* activityIndicatorObject() const override { return activityIndicator.get(); }

  Handle<SceneObject> activityIndicator;
  Handle<SceneObject> confirmExitPanel;
  Handle<SceneObject> menuPanel;
  Handle<SceneObject> prescriptCanvas;
};

}  // namespace hr
