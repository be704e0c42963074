#pragma once
#include <memory>
#include <vector>

#include "core/KeyRouteTargets.h"
#include "platform/base/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The dialog of an opened bunch ("BunchPanel"): a background picture laid behind the bunch's
// location buttons, which it shows and fades in, and hides again on closing.
class BunchPanelManager : public Component, public keys::BunchPanelManager {
 public:
  static constexpr int kFadeSteps = 60;
  static constexpr float kFadeStepWait = 0.016f;

  void Fields(FieldVisitor& f) override;

  void SetBunch(const std::vector<Handle<SceneObject>>& currentItems,
                std::shared_ptr<Sprite> newBackSprite, float panelSize_x, float panelSize_y,
                float panelCenter_x, float panelCenter_y);
  void CloseBunch() override;
  Sequence ItemShowUpAnimation(Handle<SceneObject> item, float delay);

  Handle<SceneObject> backImage;
  std::vector<Handle<SceneObject>> items;
};

}  // namespace hr
