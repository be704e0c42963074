/*
 * Registers the empty component so that scenes can create it.
 */
#include "hud/PanelResiser.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(PanelResiser);

}  // namespace hr
