/*
 * Drives one emitter on behalf of the component that derives from it. The calls run in the order
 * BeforeStart, StartEmitter, StartDelayed, then StepEmitter while the effect plays and
 * ForgetEffect at the end. StepEmitter uses the emitter without a test, so it needs an earlier
 * StartEmitter, while play, stop and reset do nothing when there is none.
 */
#include "hud/ParticleEffect.h"

#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// The result points into the configuration or the material, so it holds only while that owner
// lives. A sprite without an image falls through to the next choice.
const SpriteRef* ParticleEffect::TextureOf(const Particle2DConfig* config,
                                           const Material* material) {
  if (config && config->sprite.get() && config->sprite.get()->texture) return &config->sprite;
  if (config && config->texture.get() && config->texture.get()->texture) return &config->texture;
  if (material && material->mainTexture.get() && material->mainTexture.get()->texture)
    return &material->mainTexture;
  return nullptr;
}

// Kept apart from EffectFields so that a component can visit fields of its own between the two, as
// Particle2DUGUI does with rectTransAutosize.
void ParticleEffect::PlayingFields(FieldVisitor& f) {
  f("speedScale", speedScale);
  f("playOnAwake", playOnAwake);
  f("delayPlay", delayPlay);
  f("prewarm", prewarm);
  f("autoRemove", autoRemove);
  f("simulationSpace", simulationSpace);
}

void ParticleEffect::EffectFields(FieldVisitor& f) {
  f("effectConfig", effectConfig);
  f("configValues", configValues);
}

void ParticleEffect::BeforeStart(const Material* material) {
  if (configValues && !configValues->texture.get() && material && material->mainTexture.get())
    configValues->texture = material->mainTexture;
}

void ParticleEffect::StartDelayed(Component& owner) {
  // Complements the play flag in StartEmitter: with playOnAwake set, a delayPlay of 0 plays at
  // once there, and 0.5 plays from here.
  if (playOnAwake && delayPlay > 0)
    owner.Invoke(
        "Play", [this] { PlayEmitter(); }, delayPlay);
}

void ParticleEffect::StartEmitter(SceneObject& object, const std::shared_ptr<Material>& material) {
  if (!m_Particle2D) m_Particle2D = std::make_unique<Particle2D>();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = material;
  m_Particle2D->Init(&object, playOnAwake && delayPlay <= 0);
  m_Particle2D->SetParticle2DConfigVO(configValues, prewarm);
}

void ParticleEffect::StepEmitter(const std::shared_ptr<Material>& material,
                                 const SpriteRef& texture, Color tint) {
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = material;
  // The same picture is not copied again, so a step allocates nothing.
  if (configValues && configValues->texture.sprite != texture.sprite)
    configValues->texture = texture;
  m_Particle2D->color = tint;
  m_Particle2D->AdvanceTime(Time::deltaTime() * speedScale);
}

void ParticleEffect::PlayEmitter() {
  if (m_Particle2D) m_Particle2D->Play();
}

bool ParticleEffect::StopEmitter(bool clear) {
  if (!m_Particle2D) return false;
  m_Particle2D->emissionTime = 0;
  if (clear) m_Particle2D->Clear();
  // Without clear the particles already out are not removed, so the caller has no emptied mesh to
  // show.
  return clear;
}

bool ParticleEffect::ResetEmitter() {
  if (!m_Particle2D) return false;
  m_Particle2D->emissionTime = 0;
  m_Particle2D->Clear();
  return true;
}

bool ParticleEffect::Finished() const {
  return autoRemove && configValues && !configValues->isLooop && m_Particle2D &&
         m_Particle2D->isOver();
}

void ParticleEffect::ForgetEffect() {
  // The emitter stays allocated after its Destroy; m_Particle2D points to it until the component
  // resets it or is itself destroyed.
  if (m_Particle2D) m_Particle2D->Destroy();
  configValues.reset();
  effectConfig.reset();
}

}  // namespace hr
