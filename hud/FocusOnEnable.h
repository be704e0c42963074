#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class Button;

// Gives its button the input focus a second after it is shown, so that keys and gamepads start
// from it.
class FocusOnEnable : public Component {
 public:
  Handle<Button> m_Button;

  static constexpr float kDelaySeconds = 1;

  void Awake() override;
  void OnEnable() override;

 private:
  Sequence SelectLater();
};

}  // namespace hr
