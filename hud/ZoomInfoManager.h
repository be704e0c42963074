#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"
#include "scripting/ZoomTutorial.h"

namespace hr {

class SceneObject;

// The dialog "ZoomInfoPanel" that shows a first-time player how to zoom the scene; it closes by
// itself, on the mouse wheel or on its close button, and is destroyed on closing. A panorama scene
// may turn to a second page on scrolling the panorama.
class ZoomInfoManager : public Component, public ZoomTutorial, public keys::ZoomInfoManager {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void WaitBeforeSetup() override { waitBeforeSetup = true; }
  void SetupInfoPanel();
  void NextButton() override;
  void CloseButton() override;
  SceneObject* nextButtonObject() const override { return nextButton.get(); }
  SceneObject* closeButtonObject() const override { return closeButton.get(); }

  SpriteRef wheelZoom;
  SpriteRef touchZoom;
  SpriteRef mouseScroll;
  SpriteRef touchScroll;
  bool waitBeforeSetup = false;
  bool readyToClose = false;
  bool isClosing = false;
  Handle<SceneObject> zoomImage;
  Handle<SceneObject> zoomText;
  Handle<SceneObject> scrollImage;
  Handle<SceneObject> nextButton;
  Handle<SceneObject> closeButton;

 private:
  Sequence ReadyToNext();
  Sequence ReadyToClose();
  // Finish either page: on to the panorama page where it applies, else close.
  void Advance();
};

}  // namespace hr
