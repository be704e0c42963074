#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Sets the scale factor of the canvas on the same object from the screen size.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.f;  // ConstantPixelSize
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.f;  // 0 width, 1 height, blended in log space between

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;

  // The factor for a screen (or camera view) of this many pixels.
  float ScaleFor(Vec2 screen) const;
  // Writes the factor into the canvas (which then fits itself).
  void Apply();
};

}  // namespace hr

HR_ENUM_NAMES(hr::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
HR_ENUM_NAMES(hr::CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
