#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// Fits the end-screen panel into 90 % of the part of the screen above the banner's share, never
// enlarging it; at creation and whenever asked.
class EndScreenResizer : public Component {
 public:
  Handle<SceneObject> Panel;

  void Fields(FieldVisitor& f) override;
  void Awake() override { ResizeDialog(); }
  void ResizeDialog();

  struct Fit {
    float scale;  // 0 when there is nothing to fit
    Vec2 position;
  };
  // A panel of `panel` size in a parent of `parent` size with the share `banner` kept free below.
  static Fit FitPanel(Vec2 panel, Vec2 parent, float banner);

 private:
  bool warnedEmpty_ = false;
};

}  // namespace hr
