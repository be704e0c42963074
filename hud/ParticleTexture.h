#pragma once
#include <memory>

#include "hud/Particle2DConfig.h"
#include "platform/ui/Material.h"

namespace hr {

// The picture an effect draws with: the configuration's sprite (its image), else its texture,
// else the material's main texture; null when none has a picture.
const SpriteRef* ParticleTexture(const Particle2DConfig* config, const Material* material);
// The configuration's texture becomes `texture`; the same picture is not copied again, so a step
// allocates nothing.
void SetParticleTexture(Particle2DConfig& config, const SpriteRef& texture);
// Before the first start: a configuration without a texture takes the material's.
void TakeMaterialTexture(Particle2DConfig* config, const Material* material);

}  // namespace hr
