#pragma once
#include <memory>
#include <optional>

#include "hud/Particle2D.h"

namespace hr::fuzz {

// A configuration read from a file, played for a few frames: nothing in it may hang the step or
// make the pool larger than it can be.
inline void PlayConfig(const std::optional<Particle2DConfig>& read) {
  if (!read) return;
  auto config = std::make_shared<Particle2DConfig>(*read);
  static const auto picture = Sprite::FromImage(std::make_shared<Image>(4, 2), "spark");
  config->texture.sprite = picture;
  Particle2D emitter;
  emitter.Init(nullptr, true);
  emitter.SetParticle2DConfigVO(config, true);
  for (int i = 0; i < 4; ++i) emitter.AdvanceTime(1 / 45.f);
  emitter.Populate(read->maxParticles);
  emitter.AdvanceTime(1e6f);
}

}  // namespace hr::fuzz
