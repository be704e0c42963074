#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Overrides the sizes a layout group reads for this object; a negative value leaves it to the
// object's other components.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  void Fields(FieldVisitor& f) override;
};

}  // namespace hr
