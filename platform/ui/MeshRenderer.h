#pragma once
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Material.h"
#include "platform/ui/MaterialPropertyBlock.h"
#include "platform/ui/Mesh.h"

namespace hr {

class UiDrawContext;

// Draws a code-built mesh in its object's space: in the world (by cameras) or, under a canvas,
// in the canvas's UI space as part of its walk. In the world, with raycastTarget set, its
// triangles take pointer events (effects leave it off and never catch taps).
class MeshRenderer : public Component {
 public:
  Mesh mesh;
  SpriteRef texture;  // whole image; none draws vertex colours only
  Color color = Color::White();
  BlendMode blendMode = BlendMode::Alpha;  // Additive for glows and sparks
  bool grayscale = false;
  std::string sortingLayerName = "Default";  // world drawing: layer, then order, then scene order
  int sortingOrder = 0;
  bool raycastTarget = false;
  std::shared_ptr<Material> sharedMaterial;  // when set, its blending replaces blendMode

  void Fields(FieldVisitor& f) override;
  void Draw(UiDrawContext& ctx);
  bool ContainsWorldPoint(Vec2 world) const;
  void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = properties_; }

 private:
  MaterialPropertyBlock properties_;
};

}  // namespace hr
