/*
 * Swaps the base event system for the gamepad's, and shows its cursor, once on Awake. Without a
 * joystick it deactivates its own object and makes no swap.
 */
#include "hud/XboxCursorManager.h"

#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void XboxCursorManager::Fields(FieldVisitor& f) {
  f("cursor", cursor);
  f("eventSystem", eventSystem);
  f("baseEventSystem", baseEventSystem);
}

void XboxCursorManager::Awake() {
  if (!HelpFunctions::JoystickPresent()) {
    gameObject().SetActive(false);
    return;
  }
  if (auto* o = cursor.get()) o->SetActive(true);
  if (auto* o = eventSystem.get()) o->SetActive(true);
  if (auto* o = baseEventSystem.get()) o->SetActive(false);
  // Keeps this manager alive when another scene loads.
  gameObject().DontDestroyOnLoad();
}

REGISTER_COMPONENT(XboxCursorManager);

}  // namespace hr
