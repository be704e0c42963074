#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Scales its rectangle uniformly so that a picture drawn for one size keeps its aspect at every
// screen: inside a share of its parent (letterbox) or over all of it (cover). Its size, anchors
// and pivot stay as the scene set them, so what lies in it keeps its place and its units.
class AspectFit : public Component {
 public:
  enum class Mode { Letterbox, Cover };

  Mode mode = Mode::Letterbox;
  Vec2 areaMin{0, 0};  // the share of the parent fitted to, as fractions of its size
  Vec2 areaMax{1, 1};

  void Fields(FieldVisitor& f) override;
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  // The factor for a rectangle of `own` size in an area of `area` size; 1 for an empty one.
  static float Factor(Mode mode, Vec2 own, Vec2 area);
  void Fit();
};

}  // namespace hr

HR_ENUM_NAMES(hr::AspectFit::Mode, "Letterbox", "Cover");
