#pragma once
#include <optional>
#include <string_view>

#include "hud/Particle2DConfig.h"

namespace hr {

// Reads an emitter from a property list: "plist/dict" holding key and value elements in turn,
// angles in degrees. It names no picture.
class PlistConfig {
 public:
  // Nothing (logged with `file` and the place) when the text is not such a list.
  static std::optional<Particle2DConfig> ParsePlistConfig(std::string_view text,
                                                          std::string_view file = {});
};

}  // namespace hr
