#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace hr {

// Moves the skeleton demo from one scene to the next after a delay, through the controller, until
// the start screen, the map's buttons and the end of a scene do it.
class DemoFlow : public Component {
 public:
  std::string nextScene;
  float delay = 2.0f;

  void Fields(FieldVisitor& f) override;
  void Start() override;
};

}  // namespace hr
