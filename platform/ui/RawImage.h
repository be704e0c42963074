#pragma once
#include <memory>

#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RenderTexture.h"

namespace hr {

// A whole picture (or a camera's render texture) stretched over the rect, with a uv window.
class RawImage : public Graphic {
 public:
  SpriteRef texture;             // its whole image is shown, whatever the sprite's rect
  std::shared_ptr<Image> image;  // set from code; wins over `texture`
  std::shared_ptr<RenderTexture> renderTexture;  // wins over both
  Rect uvRect{0, 0, 1, 1};                       // 0..1, y up (0,0 is the picture's bottom-left)

  void Fields(FieldVisitor& f) override;
  Vec2 preferredSize() override;

 protected:
  void PopulateMesh(const Affine& toPixels, Color32 color, MeshBuffer& out) override;
  const Image* mainTexture() const override;
};

}  // namespace hr
