#pragma once
#include <memory>

#include "hud/Particle2D.h"
#include "hud/Particle2DConfig.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Material.h"

namespace hr {

class Component;
class SceneObject;

// What both particle components share: the playing settings and the emitter they drive, from its
// start to its destroy. The components add how its mesh is shown.
class ParticleEffect {
 public:
  float speedScale = 1;
  bool playOnAwake = true;
  float delayPlay = 0;
  bool prewarm = false;
  bool autoRemove = false;
  int simulationSpace = 0;           // 0 world, 1 the object's own space
  Handle<SceneObject> effectConfig;  // kept, not read
  std::shared_ptr<Particle2DConfig> configValues;

  Particle2D* Emitter() const { return m_Particle2D.get(); }
  // The configuration's sprite (its image), else its texture, else the material's main texture;
  // null when none has a picture.
  static const SpriteRef* TextureOf(const Particle2DConfig* config, const Material* material);

 protected:
  ParticleEffect() = default;
  ~ParticleEffect() = default;

  // speedScale .. simulationSpace, then (EffectFields) effectConfig and configValues.
  void PlayingFields(FieldVisitor& f);
  void EffectFields(FieldVisitor& f);
  // On the first frame: a configuration without a texture takes the material's; a delayed start
  // is set up on the owner.
  void BeforeStart(const Material* material);
  void StartDelayed(Component& owner);
  // Makes the emitter when there is none and starts it on the object with the configuration.
  void StartEmitter(SceneObject& object, const std::shared_ptr<Material>& material);
  // This frame's settings, then one step of the frame time times speedScale.
  void StepEmitter(const std::shared_ptr<Material>& material, const SpriteRef& texture, Color tint);
  void PlayEmitter();
  // True when the particles were cleared.
  bool StopEmitter(bool clear);
  // No emission, no particles; true when there is an emitter to start again.
  bool ResetEmitter();
  bool Started() const { return m_Particle2D && m_Particle2D->isPlaying(); }
  // A non-looping effect with autoRemove set whose particles are all gone.
  bool Finished() const;
  void ForgetEffect();

  std::unique_ptr<Particle2D> m_Particle2D;
};

}  // namespace hr
