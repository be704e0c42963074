#pragma once
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// The dialog "RateDialog" that asks for a rating in the store after a listed location. It keeps
// no state: the rated mark is the controller's.
class RatePanelManager : public Component, public keys::RatePanelManager {
 public:
  void Fields(FieldVisitor& f) override;

  void OpenRateDialog() override;
  void SetupDialog();
  // Yes: opens the store page when the build's store has one; the dialog closes either way.
  void Rate() override;
  // Later.
  void CloseDialog();

  Handle<SceneObject> Panel;
  Handle<SceneObject> TextRate;
  Handle<SceneObject> ButtonRate;
  Handle<SceneObject> ButtonRateLater;

 private:
  void Close();
};

}  // namespace hr
