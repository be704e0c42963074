#pragma once

namespace hr {

// What a fade asks of an interface particle emitter (`Particle2DUGUI`); the component is switched
// on and off as any other.
class ParticleEmitter {
 public:
  virtual ~ParticleEmitter() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace hr
