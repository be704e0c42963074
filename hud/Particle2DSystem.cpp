#include "hud/Particle2DSystem.h"

#include "hud/ParticleTexture.h"
#include "platform/base/Time.h"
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
  f("speedScale", speedScale);
  f("playOnAwake", playOnAwake);
  f("delayPlay", delayPlay);
  f("prewarm", prewarm);
  f("autoRemove", autoRemove);
  f("simulationSpace", simulationSpace);
  f("effectConfig", effectConfig);
  f("configValues", configValues);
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

const SpriteRef* Particle2DSystem::mainTexture() const {
  return ParticleTexture(configValues.get(), m_Material.get());
}

bool Particle2DSystem::CanDraw() const {
  return m_Material && mainTexture() && m_Particle2D && m_Particle2D->mesh();
}

void Particle2DSystem::ShowMesh() {
  const Mesh* from = m_Particle2D ? m_Particle2D->mesh() : nullptr;
  if (!from) return;
  meshRenderer()->mesh.CopyFrom(*from);
}

void Particle2DSystem::Init() {
  MeshRenderer* renderer = meshRenderer();
  if (!m_Material && renderer->sharedMaterial) m_Material = renderer->sharedMaterial;
  const SpriteRef* texture = mainTexture();
  if (!m_Material || !texture) return;
  if (!m_Particle2D) m_Particle2D = std::make_unique<Particle2D>();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = m_Material;
  m_Particle2D->Init(&gameObject(), playOnAwake && delayPlay <= 0);
  m_Particle2D->SetParticle2DConfigVO(configValues, prewarm);
  renderer->sharedMaterial = m_Material;
  renderer->sortingLayerName = m_SortingLayerName;
  renderer->sortingOrder = m_SortingOrder;
  SortingLayers::IndexOf(m_SortingLayerName);
  ShowMesh();
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  block.SetTexture("_MainTex", texture->sprite);
  renderer->SetPropertyBlock(block);
}

void Particle2DSystem::UpdateParticles() {
  if (!CanDraw()) return;
  MeshRenderer* renderer = meshRenderer();
  renderer->setEnabled(!m_Particle2D->isOver());
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = m_Material;
  m_Particle2D->color = color;
  if (configValues) SetParticleTexture(*configValues, *mainTexture());
  m_Particle2D->AdvanceTime(Time::deltaTime() * speedScale);
  ShowMesh();
}

void Particle2DSystem::Play() {
  if (m_Particle2D) m_Particle2D->Play();
}

void Particle2DSystem::Stop(bool clear) {
  if (!m_Particle2D) return;
  m_Particle2D->emissionTime = 0;
  if (clear) {
    m_Particle2D->Clear();
    ShowMesh();
  }
}

void Particle2DSystem::ResetParticle() {
  if (!m_Particle2D) return;
  m_Particle2D->emissionTime = 0;
  m_Particle2D->Clear();
  Init();
}

void Particle2DSystem::Start() {
  TakeMaterialTexture(configValues.get(), m_Material.get());
  Init();
  if (playOnAwake && delayPlay > 0)
    Invoke(
        "Play", [this] { Play(); }, delayPlay);
}

void Particle2DSystem::Update() {
  if (!m_Particle2D || !m_Particle2D->isPlaying()) return;
  UpdateParticles();
  if (autoRemove && configValues && !configValues->isLooop && m_Particle2D->isOver())
    gameObject().Destroy();
}

void Particle2DSystem::OnEnable() { meshRenderer()->setEnabled(true); }

void Particle2DSystem::OnDisable() {
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->setEnabled(false);
}

void Particle2DSystem::OnDestroy() {
  if (m_Particle2D) m_Particle2D->Destroy();
  m_Material.reset();
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->sharedMaterial.reset();
  configValues.reset();
  effectConfig.reset();
}

}  // namespace hr
