/*
 * Draws a particle effect as part of a canvas. Update steps the emitter and then records in
 * canvasMesh_ what Draw may show; Draw itself advances nothing. canvasMesh_ is a borrowed pointer
 * to the emitter's mesh, so it must be dropped before the emitter goes.
 */
#include "hud/Particle2DUGUI.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/MaterialPropertyBlock.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

REGISTER_COMPONENT(Particle2DUGUI);

void Particle2DUGUI::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("material", material);
  PlayingFields(f);
  f("rectTransAutosize", rectTransAutosize);
  EffectFields(f);
}

const Image* Particle2DUGUI::mainTexture() const {
  const SpriteRef* t = mainTextureRef();
  // Both dereferences hold because TextureOf returns only references whose sprite and image exist.
  return t ? t->get()->texture.get() : nullptr;
}

bool Particle2DUGUI::CanDraw() const {
  return material && mainTextureRef() && m_Particle2D && m_Particle2D->mesh();
}

void Particle2DUGUI::Init() {
  if (material && mainTextureRef()) StartEmitter(gameObject(), material);
}

// Advanced here, once a frame; drawing only shows the mesh of the last step.
void Particle2DUGUI::UpdateParticles() {
  if (!CanDraw()) return;
  StepEmitter(material, *mainTextureRef(), color);
  canvasMesh_ = m_Particle2D->isOver() ? nullptr : m_Particle2D->mesh();
}

void Particle2DUGUI::Draw(UiDrawContext& ctx) {
  if (!canvasMesh_ || !Started()) return;
  // The graphic's colour is already in the vertex colours; fades and groups still apply.
  static const MaterialPropertyBlock kNoBlock;
  DrawLook look = ResolveLook(mainTexture(), tint(), drawState(), material.get(), kNoBlock);
  look.color.a *= ctx.alpha;
  if (look.color.a <= 0) return;
  canvasMesh_->AppendTo(ctx.Batch(look.texture, look.state),
                        ctx.worldToPixel * transform().localToWorld(), Color32::From(look.color));
}

void Particle2DUGUI::Stop(bool clear) {
  // StopEmitter returns true only when an emitter exists, so m_Particle2D can be used without a
  // test.
  if (StopEmitter(clear)) canvasMesh_ = m_Particle2D->mesh();
}

void Particle2DUGUI::ResetParticle() {
  if (ResetEmitter()) Init();
}

void Particle2DUGUI::Start() {
  raycastTarget = false;
  BeforeStart(material.get());
  Init();
  StartDelayed(*this);
}

void Particle2DUGUI::Update() {
  // The base update runs even while the emitter is not playing.
  Graphic::Update();
  if (!Started()) return;
  UpdateParticles();
  if (Finished()) gameObject().Destroy();
}

void Particle2DUGUI::OnDestroy() {
  canvasMesh_ = nullptr;
  ForgetEffect();
  // ForgetEffect needs the emitter in order to call its Destroy, so this reset comes after it.
  m_Particle2D.reset();
  material.reset();
  Graphic::OnDestroy();
}

}  // namespace hr
