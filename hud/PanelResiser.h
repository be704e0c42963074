#pragma once
#include "platform/scene/Component.h"

namespace hr {

// A marker scenes may carry on a panel; it has no fields and does nothing.
class PanelResiser : public Component {};

}  // namespace hr
