/*
 * Picks the picture for an effect and stores it in the configuration, without keeping state of its
 * own.
 */
#include "hud/ParticleTexture.h"

namespace hr {

const SpriteRef* ParticleTexture(const Particle2DConfig* config, const Material* material) {
  if (config && config->sprite.get() && config->sprite.get()->texture) return &config->sprite;
  if (config && config->texture.get() && config->texture.get()->texture) return &config->texture;
  if (material && material->mainTexture.get() && material->mainTexture.get()->texture)
    return &material->mainTexture;
  return nullptr;
}

void SetParticleTexture(Particle2DConfig& config, const SpriteRef& texture) {
  // The first test catches a reference to this configuration's own texture, the second the same
  // sprite reached through another reference.
  if (&config.texture == &texture || config.texture.sprite == texture.sprite) return;
  config.texture = texture;
}

void TakeMaterialTexture(Particle2DConfig* config, const Material* material) {
  if (config && !config->texture.get() && material && material->mainTexture.get())
    config->texture = material->mainTexture;
}

}  // namespace hr
