#include "hud/Particle2DUGUI.h"

#include "hud/ParticleTexture.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/MaterialPropertyBlock.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

REGISTER_COMPONENT(Particle2DUGUI);

void Particle2DUGUI::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("material", material);
  f("speedScale", speedScale);
  f("playOnAwake", playOnAwake);
  f("delayPlay", delayPlay);
  f("prewarm", prewarm);
  f("autoRemove", autoRemove);
  f("simulationSpace", simulationSpace);
  f("rectTransAutosize", rectTransAutosize);
  f("effectConfig", effectConfig);
  f("configValues", configValues);
}

const SpriteRef* Particle2DUGUI::mainTextureRef() const {
  return ParticleTexture(configValues.get(), material.get());
}

const Image* Particle2DUGUI::mainTexture() const {
  const SpriteRef* t = mainTextureRef();
  return t ? t->get()->texture.get() : nullptr;
}

bool Particle2DUGUI::CanDraw() const {
  return material && mainTextureRef() && m_Particle2D && m_Particle2D->mesh();
}

void Particle2DUGUI::Init() {
  if (!material || !mainTextureRef()) return;
  if (!m_Particle2D) m_Particle2D = std::make_unique<Particle2D>();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = material;
  m_Particle2D->Init(&gameObject(), playOnAwake && delayPlay <= 0);
  m_Particle2D->SetParticle2DConfigVO(configValues, prewarm);
}

// Advanced here, once a frame; drawing only shows the mesh of the last step.
void Particle2DUGUI::UpdateParticles() {
  if (!CanDraw()) return;
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = material;
  if (configValues) SetParticleTexture(*configValues, *mainTextureRef());
  m_Particle2D->color = color;
  m_Particle2D->AdvanceTime(Time::deltaTime() * speedScale);
  canvasMesh_ = m_Particle2D->isOver() ? nullptr : m_Particle2D->mesh();
}

void Particle2DUGUI::Draw(UiDrawContext& ctx) {
  if (!canvasMesh_ || !m_Particle2D || !m_Particle2D->isPlaying()) return;
  // The graphic's colour is already in the vertex colours; fades and groups still apply.
  static const MaterialPropertyBlock kNoBlock;
  DrawLook look = ResolveLook(mainTexture(), tint(), drawState(), material.get(), kNoBlock);
  look.color.a *= ctx.alpha;
  if (look.color.a <= 0) return;
  canvasMesh_->AppendTo(ctx.Batch(look.texture, look.state),
                        ctx.worldToPixel * transform().localToWorld(), Color32::From(look.color));
}

void Particle2DUGUI::Play() {
  if (m_Particle2D) m_Particle2D->Play();
}

void Particle2DUGUI::Stop(bool clear) {
  if (!m_Particle2D) return;
  m_Particle2D->emissionTime = 0;
  if (clear) {
    m_Particle2D->Clear();
    canvasMesh_ = m_Particle2D->mesh();
  }
}

void Particle2DUGUI::ResetParticle() {
  if (!m_Particle2D) return;
  m_Particle2D->emissionTime = 0;
  m_Particle2D->Clear();
  Init();
}

void Particle2DUGUI::Start() {
  raycastTarget = false;
  TakeMaterialTexture(configValues.get(), material.get());
  Init();
  if (playOnAwake && delayPlay > 0)
    Invoke(
        "Play", [this] { Play(); }, delayPlay);
}

void Particle2DUGUI::Update() {
  Graphic::Update();
  if (!m_Particle2D || !m_Particle2D->isPlaying()) return;
  UpdateParticles();
  if (autoRemove && configValues && !configValues->isLooop && m_Particle2D->isOver())
    gameObject().Destroy();
}

void Particle2DUGUI::OnDestroy() {
  canvasMesh_ = nullptr;
  if (m_Particle2D) m_Particle2D->Destroy();
  m_Particle2D.reset();
  material.reset();
  configValues.reset();
  effectConfig.reset();
  Graphic::OnDestroy();
}

}  // namespace hr
