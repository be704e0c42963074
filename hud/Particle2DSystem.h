#pragma once
#include <memory>
#include <string>

#include "hud/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Material.h"

namespace hr {

class MeshRenderer;

// A particle effect drawn by the object's mesh renderer (added when missing), in the world or
// under a canvas. The renderer holds the mesh, so it is the mesh filter too.
class Particle2DSystem : public Component, public ParticleEffect {
 public:
  Color color = Color::White();  // tint, applied in the emitter's vertex colours only

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::shared_ptr<Material>& material() const { return m_Material; }
  void setMaterial(std::shared_ptr<Material> material);
  MeshRenderer* meshRenderer();
  MeshRenderer* meshFilter() { return meshRenderer(); }
  const std::string& sortingLayerName() const { return m_SortingLayerName; }
  void setSortingLayerName(std::string name);
  int sortingOrder() const { return m_SortingOrder; }
  void setSortingOrder(int order);
  const SpriteRef* mainTexture() const { return TextureOf(configValues.get(), m_Material.get()); }

  void Init();
  void UpdateParticles();
  void Play() { PlayEmitter(); }
  void Stop(bool clear);
  void ResetParticle();

 private:
  bool CanDraw() const;
  void ShowMesh();

  std::shared_ptr<Material> m_Material;
  std::string m_SortingLayerName = "Default";
  int m_SortingOrder = 0;
};

}  // namespace hr
