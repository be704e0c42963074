#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Material.h"
#include "platform/ui/MaterialPropertyBlock.h"

namespace hr {

class UiDrawContext;

// A sprite in the world at its native size (pixels / pixelsPerUnit) around its pivot, drawn by
// cameras by sorting layer, then sortingOrder, then scene order. With raycastTarget set it takes pointer
// events like a UI graphic, under the UI.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool grayscale = false;
  bool raycastTarget = false;
  std::shared_ptr<Material> sharedMaterial;  // none: plain alpha blending

  void Fields(FieldVisitor& f) override;
  void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = properties_; }
  void Draw(UiDrawContext& ctx);
  // World-space bounding box of the drawn sprite.
  Rect bounds() const;
  // Inside the drawn sprite's rectangle (turned and scaled with its object)?
  bool ContainsWorldPoint(Vec2 world) const;

 private:
  Affine spriteToWorld() const;
  MaterialPropertyBlock properties_;
};

}  // namespace hr
