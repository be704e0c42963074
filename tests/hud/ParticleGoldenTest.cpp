/*
 * Compares one seeded particle effect with a stored picture. The test puts the effect on a canvas,
 * gives it a configuration, steps the scene 40 times and draws the result headless. Seed, step
 * count and configuration together decide the picture, so a change to one of them, or to the order
 * of random draws, calls for a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hud/Particle2DUGUI.h"
#include "platform/base/Random.h"
#include "tests/render/GoldenImage.h"
#include "tests/ui/draw_Fixture.h"

namespace hr {
namespace {

// A soft white disc, as the particle pictures are.
std::shared_ptr<Sprite> Disc(int size) {
  auto image = std::make_shared<Image>(size, size);
  const float r = float(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the middle, as a share of the radius. In a disc of 16,
      // pixel (7, 7) gives 0.088 and an alpha of 232; the corners lie beyond 1 and are held to 0.
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
      image->at(x, y) = {255, 255, 255, uint8_t(255 * std::clamp(1 - d, 0.f, 1.f))};
    }
  return Sprite::FromImage(image, "disc");
}

class ParticleGolden : public test::UiDrawTest {
 protected:
  ParticleGolden() : UiDrawTest(160, 120) {}
};

// A seeded fountain of varied colours, sizes and turns, added over a dark ground, drawn headless.
TEST_F(ParticleGolden, ASeededEffectDrawsAsItsPicture) {
  auto* canvas = MakeCanvas();
  auto* o = Box("Fountain", &canvas->gameObject(), {80, 20, 10, 10});
  o->rect()->pivot = {0.5f, 0.5f};
  auto* effect = o->AddComponent<Particle2DUGUI>();
  effect->material = std::make_shared<Material>();
  effect->material->blendMode = BlendMode::Additive;
  auto config = std::make_shared<Particle2DConfig>();
  config->texture.path = "disc";
  config->texture.sprite = Disc(16);
  config->maxParticles = 60;
  config->lifespan = 1.2f;
  config->lifespanVariance = 0.4f;
  config->speed = 90;
  config->speedVariance = 20;
  config->emitAngle = 1.5707964f;  // up
  config->emitAngleVariance = 0.5f;
  config->gravityY = -120;
  config->startSize = 14;
  config->startSizeVariance = 6;
  config->endSize = 4;
  config->endSizeVariance = 0;
  config->startColor = {1, 0.6f, 0.2f, 1};
  config->startColorVariance = {0, 0.3f, 0.2f, 0};
  config->endColor = {0.4f, 0.2f, 1, 0};
  config->startRotationVariance = 3;
  effect->configValues = config;
  effect->simulationSpace = 1;
  // Seeded right before stepping, so draws made by earlier tests cannot change the picture.
  Random::Seed(2024);
  fx.Step(40);
  EXPECT_TRUE(test::MatchesGolden(Draw({0.05f, 0.05f, 0.1f, 1}), "particle_fountain"));
}

}  // namespace
}  // namespace hr
