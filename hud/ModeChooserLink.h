#pragma once
#include <string_view>

#include "core/GameType.h"

namespace hr {

// The play-mode chooser as the in-scene panel reaches it: a component on the panel's `modePanel`.
class ModeChooserLink {
 public:
  virtual ~ModeChooserLink() = default;
  // Opens the chooser for the location with the mode preselected.
  virtual void OpenPanelForLocation(std::string_view levelName, GameType newType) = 0;
};

}  // namespace hr
