#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class UiDrawContext;

// A sprite in the world at its native size (pixels / pixelsPerUnit) around its pivot, drawn by
// cameras in sortingOrder (scene order within one order). With raycastTarget set it takes pointer
// events like a UI graphic, under the UI.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  int sortingOrder = 0;
  bool grayscale = false;
  bool raycastTarget = false;

  void Fields(FieldVisitor& f) override;
  void Draw(UiDrawContext& ctx);
  // World-space bounding box of the drawn sprite.
  Rect bounds() const;
  // Inside the drawn sprite's rectangle (turned and scaled with its object)?
  bool ContainsWorldPoint(Vec2 world) const;

 private:
  Affine spriteToWorld() const;
};

}  // namespace hr
