/*
 * Merges a renderer's own values with an optional material and then its property block, so the
 * block has the last word on the texture.
 */
#include "platform/ui/Material.h"

#include "platform/ui/MaterialPropertyBlock.h"

namespace hr {

DrawLook ResolveLook(const Image* ownTexture, Color ownColor, DrawState ownState,
                     const Material* material, const MaterialPropertyBlock& block) {
  DrawLook look{ownTexture, ownColor, ownState};
  if (material) {
    // Blending is replaced, but grayscale is combined: a material can turn it on, not off.
    look.state.blend = material->blendMode;
    look.state.grayscale = ownState.grayscale || material->grayscale;
    look.color = look.color * material->color;
    if (!look.texture && material->mainTexture.sprite)
      look.texture = material->mainTexture.sprite->texture.get();
  }
  if (const Sprite* s = block.GetTexture("_MainTex"); s && s->texture)
    look.texture = s->texture.get();
  if (auto c = block.GetColor("_Color")) look.color = look.color * *c;
  return look;
}

}  // namespace hr
