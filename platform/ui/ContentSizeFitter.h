#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Sizes its own rect to its content: the minimum or preferred size its layout group or graphics
// report, per axis.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fields(FieldVisitor& f) override;
  void LateUpdate() override;

  void SetLayoutHorizontal() { Fit(0); }
  void SetLayoutVertical() { Fit(1); }

 private:
  void Fit(int axis);
};

}  // namespace hr

HR_ENUM_NAMES(hr::ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize");
