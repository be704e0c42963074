#pragma once
#include "platform/scene/Component.h"

namespace hr {

// One jump button of the debug overlay, named after a route step or a location: a tap goes
// there, first setting the location's pass count when one is typed in the overlay.
class LoadRouteScript : public Component {
 public:
  void OpenRouteLocation();
};

}  // namespace hr
