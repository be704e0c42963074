#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "scripting/BorderBars.h"

namespace hr {

// The letterbox bars around a story picture of fixed size, on its panel: a frame after they are
// asked for, the top and bottom bars take half the height its parent has to spare, or, when it
// spares none, the left and right bars half the width.
class BorderResiser : public Component, public BorderBars {
 public:
  std::vector<Handle<SceneObject>> topAndBottomBorders;
  std::vector<Handle<SceneObject>> leftAndRightBorders;
  bool check = true;
  bool topOrBottom = true;
  float size = 0;

  void Fields(FieldVisitor& f) override;
  void ActivateBorders() override;
  void DeactivateBorders() override;

 private:
  Sequence ShowBars();
};

}  // namespace hr
