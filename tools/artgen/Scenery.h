#pragma once
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Noise.h"

namespace hr::artgen {

// Building blocks shared by the location pictures. `period` > 0 makes noise repeat across x for
// pictures that tile.

void Sky(Canvas& c, Rgba top, Rgba horizon, float horizonY);
void Cloud(Canvas& c, V2 at, float size, Rng& rng, float opacity = 0.95f);
// A landscape band whose upper edge is a noisy ridge line.
std::vector<V2> Ridge(float x0, float x1, float baseY, float amp, float scale, uint32_t seed,
                      float bottomY, float period = 0);
void Hills(Canvas& c, float baseY, float amp, float scale, Rgba top, Rgba bottom, uint32_t seed,
           float period = 0);

void Tree(Canvas& c, V2 base, float size, Rgba leaf, uint32_t seed);
void PineTree(Canvas& c, V2 base, float size, Rgba leaf);
void Bush(Canvas& c, V2 base, float size, Rgba leaf, uint32_t seed);
void Flower(Canvas& c, V2 at, float r, Rgba petal, int petals = 5);
void GrassBlades(Canvas& c, float x0, float x1, float y, float height, Rgba color, uint32_t seed,
                 int count);

// Boards with grain and dark gaps; vertical boards when `vertical`.
void Planks(Canvas& c, float x, float y, float w, float h, float board, Rgba wood, uint32_t seed,
            bool vertical);
// Staggered rounded stones or bricks with mortar between.
void StoneWall(Canvas& c, const Mask& area, float x0, float y0, float stoneW, float stoneH,
               Rgba stone, Rgba mortar, uint32_t seed);
// A floor of boards converging on a vanishing point.
void PerspectiveFloor(Canvas& c, float backY, V2 vanish, Rgba wood, int boards, uint32_t seed);

void Glow(Canvas& c, V2 at, float r, Rgba color, float opacity);
void LightBeam(Canvas& c, const std::vector<V2>& quad, V2 from, V2 to, Rgba color, float opacity);
void Motes(Canvas& c, const std::vector<V2>& area, int count, uint32_t seed);

void Barrel(Canvas& c, V2 center, float w, float h, Rgba wood);
void BarrelEnd(Canvas& c, V2 center, float r, Rgba wood);
void Crate(Canvas& c, float x, float y, float w, float h, Rgba wood, uint32_t seed);
void Water(Canvas& c, const Mask& area, float top, float bottom, Rgba near, Rgba far, uint32_t seed,
           float period = 0);

void CompassRose(Canvas& c, V2 at, float r);
void Dashes(Canvas& c, const std::vector<V2>& line, float dash, float gap, float width, Rgba color,
            float opacity = 1);

}  // namespace hr::artgen
