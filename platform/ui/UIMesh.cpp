/*
 * Supplies a code-built mesh to the Graphic base through its overrides: the vertices, the texture
 * (null when no sprite is set), and the blend mode with the grayscale flag.
 */
#include "platform/ui/UIMesh.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(UIMesh);

void UIMesh::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("texture", texture);
  f("blendMode", blendMode);
}

void UIMesh::PopulateMesh(const Affine& toPixels, Color32 c, MeshBuffer& out) {
  mesh.AppendTo(out, toPixels, c);
}

const Image* UIMesh::mainTexture() const {
  return texture.sprite ? texture.sprite->texture.get() : nullptr;
}

DrawState UIMesh::drawState() const { return {blendMode, grayscale}; }

}  // namespace hr
