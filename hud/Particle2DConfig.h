#pragma once
#include <memory>

#include "platform/base/Math.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Gradient.h"

namespace hr {

// One effect's parameters, as emitter files describe it. Angles in radians, times in seconds,
// sizes in the emitter's mesh units.
struct Particle2DConfig {
  SpriteRef sprite;     // cut from `texture`, which must then hold its image
  SpriteRef texture;    // its image is the particle picture; its width sets the particle scale
  int emitterType = 0;  // Particle2D::EmitterType
  int maxParticles = 500;
  float emitterXVariance = 0, emitterYVariance = 0;
  float defaultDuration = 1;
  bool isLooop = true;
  float lifespan = 2, lifespanVariance = 1.9f;
  float startSize = 70, startSizeVariance = 49.53f;
  float endSize = 10, endSizeVariance = 5;
  float emitAngle = -4.7123f, emitAngleVariance = -0.0349f;
  float startRotation = 0, startRotationVariance = 0;
  bool enableEndRotation = true;
  float endRotation = 0, endRotationVariance = 0;
  float speed = 100, speedVariance = 30;
  float gravityX = 0, gravityY = 0;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  float maxRadius = 100, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  Color startColor{1, 0.3593508f, 0, 0.61960787f};
  Color startColorVariance{0, 0, 0, 0};
  Color endColor{1, 0.3593508f, 0, 1};
  Color endColorVariance{0, 0, 0, 0};
  bool enableLifeColor = false;
  std::shared_ptr<Gradient> lifeColors;

  void Fields(FieldVisitor& f);
};

// In a scene file: null, the record itself, or {"file": "Particles/<name>.pex" or ".plist"} with
// any fields of the record after it, which override what the file gives. A file that does not
// read, or names a picture that is not there, is an error of the scene file.
template <>
struct FieldCodec<std::shared_ptr<Particle2DConfig>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<Particle2DConfig>& v, FieldContext& c);
  static void Write(const std::shared_ptr<Particle2DConfig>& v, nlohmann::json& out);
};

}  // namespace hr
