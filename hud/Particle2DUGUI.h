#pragma once
#include <memory>

#include "hud/Particle2D.h"
#include "hud/Particle2DConfig.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Material.h"
#include "scripting/ParticleEmitter.h"

namespace hr {

// A particle effect as a canvas graphic: drawn in the canvas's order, clipped by its masks, faded
// by canvas groups, and never the target of a tap (a tap through a sparkle reaches what is below).
class Particle2DUGUI : public Graphic, public ParticleEmitter {
 public:
  std::shared_ptr<Material> material;
  float speedScale = 1;
  bool playOnAwake = true;
  float delayPlay = 0;
  bool prewarm = false;
  bool autoRemove = false;
  int simulationSpace = 0;
  bool rectTransAutosize = true;     // kept, not read
  Handle<SceneObject> effectConfig;  // kept, not read
  std::shared_ptr<Particle2DConfig> configValues;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Draw(UiDrawContext& ctx) override;

  bool IsRaycastLocationValid(Vec2) const override { return false; }
  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  Particle2D* Emitter() const { return m_Particle2D.get(); }
  // The configuration's sprite, else its texture, else the material's; null when none has one.
  const SpriteRef* mainTextureRef() const;
  const Image* mainTexture() const override;
  // What the canvas draws: the emitter's mesh, or null.
  const Mesh* canvasMesh() const { return canvasMesh_; }

  void Init();
  void UpdateParticles();
  void Play();
  void Stop(bool clear);
  void ResetParticle();

 private:
  bool CanDraw() const;

  std::unique_ptr<Particle2D> m_Particle2D;
  const Mesh* canvasMesh_ = nullptr;
};

}  // namespace hr
