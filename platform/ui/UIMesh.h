#pragma once
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mesh.h"

namespace hr {

// A code-built mesh as a canvas graphic: positions in the rect's local units, drawn in the
// canvas's order, masks and group alpha.
class UIMesh : public Graphic {
 public:
  Mesh mesh;
  SpriteRef texture;
  BlendMode blendMode = BlendMode::Alpha;

  void Fields(FieldVisitor& f) override;

 protected:
  void PopulateMesh(const Affine& toPixels, Color32 color, MeshBuffer& out) override;
  const Image* mainTexture() const override;
  DrawState drawState() const override;
};

}  // namespace hr
