#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The pop-in and fade of a dialog, driven by request flags any component may set on the dialog's
// root: `resetPanel` restores the start alphas, `openPanel` grows the dialog's first child from
// 0.3 to full size, `hidePanel` fades everything out. The dialog is hidden by whoever closes it.
class PanelFadeAnimationScript : public Component {
 public:
  static constexpr float kStartScale = 0.3f;

  bool hidePanel = false;
  bool openPanel = false;
  bool resetPanel = false;
  std::vector<float> imagesAlphaValue;
  std::vector<float> textAlphaValue;
  float canvasGroupAlphaValue = 1.f;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  SceneObject* animatedPanel() const { return panel_.get(); }

 private:
  void SetScale(float scale);
  void RestoreAlphas();
  Sequence Open();
  Sequence Hide();
  Sequence HideGroup();
  Sequence HideGraphics();

  Handle<SceneObject> panel_;
};

}  // namespace hr
