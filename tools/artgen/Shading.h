#pragma once
#include "tools/artgen/Canvas.h"

namespace hr::artgen {

// Paints a shape as a lit, rounded volume (light from the top left): base colour, a soft core
// shadow along the far edge and a soft glow along the near one.
void Volume(Canvas& c, const Mask& shape, const Paint& base, float depth = 6, float light = 0.35f,
            float dark = 0.45f);
// Like Volume but lit across x only, the way a cylinder or a vertical bottle catches light.
void Cylinder(Canvas& c, const Mask& shape, Rgba base, float left, float right, float light = 0.45f,
              float dark = 0.5f);
// Soft specular blob clipped to the shape.
void Gloss(Canvas& c, const Mask& shape, V2 at, float rx, float ry, float opacity = 0.7f,
           float angle = 0);

// Finishing pass for a hidden object: a thin dark rim so it separates from any background.
Canvas Outlined(const Canvas& obj, Rgba color = {0.12f, 0.08f, 0.06f, 1}, float opacity = 0.85f);
// The silhouette picture: dark fill with a light rim, same size as the object.
Canvas Contour(const Canvas& obj);

}  // namespace hr::artgen
