/*
 * Shows a particle effect by copying the emitter's mesh into the object's mesh renderer. Start
 * fills in a missing texture and Init creates the emitter and sets up the renderer. While the
 * emitter plays, Update steps it, copies its mesh again and destroys the object once the effect is
 * finished. Emitter and configuration live in the ParticleEffect base, and the renderer is looked
 * up on each use rather than kept.
 */
#include "hud/Particle2DSystem.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/SortingLayers.h"

namespace hr {

REGISTER_COMPONENT(Particle2DSystem);

void Particle2DSystem::Fields(FieldVisitor& f) {
  f("m_Material", m_Material);
  f("color", color);
  f("m_SortingLayerName", m_SortingLayerName);
  f("m_SortingOrder", m_SortingOrder);
  PlayingFields(f);
  EffectFields(f);
}

MeshRenderer* Particle2DSystem::meshRenderer() {
  auto* r = gameObject().GetComponent<MeshRenderer>();
  return r ? r : gameObject().AddComponent<MeshRenderer>();
}

void Particle2DSystem::setMaterial(std::shared_ptr<Material> material) {
  m_Material = std::move(material);
  meshRenderer()->sharedMaterial = m_Material;
}

void Particle2DSystem::setSortingLayerName(std::string name) {
  m_SortingLayerName = std::move(name);
  SortingLayers::IndexOf(m_SortingLayerName);  // an unknown layer is told once, here
  meshRenderer()->sortingLayerName = m_SortingLayerName;
}

void Particle2DSystem::setSortingOrder(int order) {
  m_SortingOrder = order;
  meshRenderer()->sortingOrder = order;
}

bool Particle2DSystem::CanDraw() const {
  return m_Material && mainTexture() && m_Particle2D && m_Particle2D->mesh();
}

void Particle2DSystem::ShowMesh() {
  const Mesh* from = m_Particle2D ? m_Particle2D->mesh() : nullptr;
  if (from) meshRenderer()->mesh.CopyFrom(*from);
}

void Particle2DSystem::Init() {
  MeshRenderer* renderer = meshRenderer();
  // The renderer's material is adopted before mainTexture runs, because the texture may come from
  // that material.
  if (!m_Material && renderer->sharedMaterial) m_Material = renderer->sharedMaterial;
  const SpriteRef* texture = mainTexture();
  if (!m_Material || !texture) return;
  StartEmitter(gameObject(), m_Material);
  renderer->sharedMaterial = m_Material;
  renderer->sortingLayerName = m_SortingLayerName;
  renderer->sortingOrder = m_SortingOrder;
  SortingLayers::IndexOf(m_SortingLayerName);
  ShowMesh();
  MaterialPropertyBlock block;
  // The block is read back first so that other properties set on the renderer survive the change
  // of texture.
  renderer->GetPropertyBlock(block);
  block.SetTexture("_MainTex", texture->sprite);
  renderer->SetPropertyBlock(block);
}

void Particle2DSystem::UpdateParticles() {
  if (!CanDraw()) return;
  // Set both ways on each update, so an effect that plays again after it was over turns its
  // renderer back on.
  meshRenderer()->setEnabled(!m_Particle2D->isOver());
  StepEmitter(m_Material, *mainTexture(), color);
  ShowMesh();
}

void Particle2DSystem::Stop(bool clear) {
  if (StopEmitter(clear)) ShowMesh();
}

void Particle2DSystem::ResetParticle() {
  if (ResetEmitter()) Init();
}

void Particle2DSystem::Start() {
  BeforeStart(m_Material.get());
  Init();
  StartDelayed(*this);
}

void Particle2DSystem::Update() {
  if (!Started()) return;
  UpdateParticles();
  // Done last, after the step that may have ended the effect.
  if (Finished()) gameObject().Destroy();
}

void Particle2DSystem::OnEnable() { meshRenderer()->setEnabled(true); }

void Particle2DSystem::OnDisable() {
  // Looked up without meshRenderer(), which would add a renderer just to switch it off.
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->setEnabled(false);
}

void Particle2DSystem::OnDestroy() {
  ForgetEffect();
  m_Material.reset();
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->sharedMaterial.reset();
}

}  // namespace hr
