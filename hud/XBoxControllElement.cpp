/*
 * Deactivates its object on Awake if no joystick is present; nothing here turns it back on later.
 */
#include "hud/XBoxControllElement.h"

#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void XBoxControllElement::Awake() {
  if (!HelpFunctions::JoystickPresent()) gameObject().SetActive(false);
}

REGISTER_COMPONENT(XBoxControllElement);

}  // namespace hr
