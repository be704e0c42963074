/*
 * Switches its own object off as soon as Start runs.
 */
#include "hud/EnergyPanelManager.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void EnergyPanelManager::Start() { gameObject().SetActive(false); }

REGISTER_COMPONENT(EnergyPanelManager);

}  // namespace hr
