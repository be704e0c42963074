/*
 * Draws the source mesh four times, shifted by effectDistance with both signs on each axis.
 */
#include "platform/ui/Outline.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(Outline);

void Outline::AppendCopies(const MeshBuffer& src, const Affine& toPixels, float groupAlpha,
                           MeshBuffer& dst) const {
  Vec2 d = effectDistance;
  // A distance of (2,-1) gives (2,-1), (-2,-1), (2,1) and (-2,1).
  for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
    AppendCopy(src, toPixels.ApplyVector(o), groupAlpha, dst);
}

}  // namespace hr
