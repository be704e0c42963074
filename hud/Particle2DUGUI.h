#pragma once
#include <memory>

#include "hud/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Material.h"
#include "scripting/ParticleEmitter.h"

namespace hr {

// A particle effect as a canvas graphic: drawn in the canvas's order, clipped by its masks, faded
// by canvas groups, and never the target of a tap (a tap through a sparkle reaches what is below).
class Particle2DUGUI : public Graphic, public ParticleEmitter, public ParticleEffect {
 public:
  std::shared_ptr<Material> material;
  bool rectTransAutosize = true;  // kept, not read

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Draw(UiDrawContext& ctx) override;
  bool IsRaycastLocationValid(Vec2) const override { return false; }

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  const SpriteRef* mainTextureRef() const { return TextureOf(configValues.get(), material.get()); }
  const Image* mainTexture() const override;
  // What the canvas draws: the emitter's mesh, or null.
  const Mesh* canvasMesh() const { return canvasMesh_; }

  void Init();
  void UpdateParticles();
  void Play() { PlayEmitter(); }
  void Stop(bool clear);
  void ResetParticle();

 private:
  bool CanDraw() const;

  const Mesh* canvasMesh_ = nullptr;
};

}  // namespace hr
