#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/Particle2DConfig.h"

namespace hr {

// Reads the pex emitter format: one element per parameter under "particleEmitterConfig", names
// and values in any case, angles in degrees. The picture is looked up under "Images/Particles/".
class PexConfig {
 public:
  // Nothing (logged with `file` and the place) when the text is not such a file. `problems`
  // gathers what was read past: a picture that is not there.
  static std::optional<Particle2DConfig> ParsePexConfig(std::string_view text,
                                                        std::string_view file = {},
                                                        std::vector<std::string>* problems = {});
};

}  // namespace hr
