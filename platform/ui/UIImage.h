#pragma once
#include "platform/render/SpriteMesh.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"

namespace hr {

// A sprite on a canvas (scene files call it "Image"). Without a sprite it is a plain rectangle
// in its colour.
class UIImage : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // see FillSettings
  float fillAmount = 1.f;
  bool fillClockwise = true;
  bool fillCenter = true;  // sliced
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1.f;  // sliced borders: larger values draw them thinner
  // Above 0, a ray cast hits only where the sprite's alpha is at least this (0..1).
  float alphaHitTestMinimumThreshold = 0.f;

  void Fields(FieldVisitor& f) override;

  void SetSprite(std::shared_ptr<Sprite> s);
  // Sizes the rect to the sprite's pixels (at 100 pixels per unit).
  void SetNativeSize();
  Vec2 preferredSize() override;
  bool IsRaycastLocationValid(Vec2 screenPointYDown) const override;
  // The sprite's alpha (0..1) under a local point; -1 outside the drawn sprite.
  float AlphaAtLocal(Vec2 local) const;

 protected:
  void PopulateMesh(const Affine& toPixels, Color32 color, MeshBuffer& out) override;
  const Image* mainTexture() const override;

 private:
  Rect drawRect() const;
  float borderScale() const;
};

}  // namespace hr

HR_ENUM_NAMES(hr::UIImage::Type, "Simple", "Sliced", "Filled");
HR_ENUM_NAMES(hr::FillMethod, "Horizontal", "Vertical", "Radial360");
