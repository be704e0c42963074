#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class RectTransform;

// Moves a scrollable panel with the gamepad's axes.
class ScrollWithGamepadHelpScript : public Component {
 public:
  bool scrollHorizontal = false;
  float horizontalSpeed = 1000;
  bool scrollVertical = false;
  float verticalSpeed = 1000;
  float h = 0, v = 0;
  RectTransform* scrollPanel = nullptr;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace hr
