#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "scripting/BorderBars.h"

namespace hr {

// The letterbox bars of a script panel until the presentation work brings `BorderResiser`: the
// two bar pairs the scene gives it, sized from the gap between the panel and its canvas.
class BorderResiserStandIn : public Component, public BorderBars {
 public:
  std::vector<Handle<SceneObject>> topBottomBars;
  std::vector<Handle<SceneObject>> leftRightBars;

  void Fields(FieldVisitor& f) override;

  // A frame later: the top and bottom bars take half the height gap; without one, the left and
  // right bars take half the width gap.
  void ActivateBorders() override;
  void DeactivateBorders() override;

 private:
  Sequence ShowBars();
};

}  // namespace hr
