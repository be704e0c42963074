/*
 * Paints a vaulted wine cellar in two stages. First come the walls, floor, ceiling, a receding
 * tunnel, the wine rack and the barrels, all in their full colours. A dark wash then goes over the
 * whole picture, and the window, candle and torch are painted after it so that they keep their
 * brightness. The tunnel and the joints between the floor slabs are both drawn towards one shared
 * vanishing point, so moving it changes the perspective of both.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

const V2 kVanish{640, 400};
const Rgba kStone = Hex(0x7a6a58), kMortar = Hex(0x2e2620), kOak = Hex(0x7a4c2a);

std::vector<V2> ArchOutline(float cx, float x0, float x1, float springY, float bottom,
                            int steps = 28) {
  // The radius is half the width, so cx must lie midway between x0 and x1 for the arc to meet the
  // two legs. The points go up the left side, over the top and down to the right; the polygon
  // closes along the bottom.
  float r = (x1 - x0) / 2;
  std::vector<V2> pts{{x0, bottom}};
  for (V2 p : Arc({cx, springY}, r, r, kPi, 2 * kPi, steps)) pts.push_back(p);
  pts.push_back({x1, bottom});
  return pts;
}

void Tunnel(Canvas& c) {
  // Arches shrink towards the vanishing point; each one deeper is darker.
  for (int i = 0; i < 4; ++i) {
    // The scales are 1, 0.8, 0.6 and 0.4. At 0.8 the left foot moves from (470, 560) to (504,
    // 528).
    float s = 1.f - float(i) * 0.2f;
    auto at = [&](V2 p) { return kVanish + (p - kVanish) * s; };
    V2 a = at({470, 560}), b = at({810, 560}), spring = at({640, 330});
    std::vector<V2> arch = ArchOutline(spring.x, a.x, b.x, spring.y, a.y);
    std::vector<V2> outer = ArchOutline(spring.x, a.x - 30 * s, b.x + 30 * s, spring.y, a.y);
    Mask ring = Difference(Mask::Polygon(outer), Mask::Polygon(arch));
    StoneWall(c, ring, a.x - 40, spring.y - 200, 34 * s, 20 * s, Shade(kStone, -0.15f * float(i)),
              kMortar, 40 + uint32_t(i));
    Mask inner = Mask::Polygon(arch);
    // Fills the opening before the next, smaller arch is drawn inside it. The second ring spans
    // 480 to 800 and so fits within the first opening, 470 to 810; painting from the back forward
    // would bury the deeper arches.
    c.Fill(inner, Paint::Radial(kVanish, 200 * s, Hex(0x2a221c), Hex(0x120e0b)));
  }
  Glow(c, kVanish + V2{0, 60}, 90, Hex(0xffb060), 0.35f);
}

void WineRack(Canvas& c, float x0, float y0, float x1, float y1) {
  c.Shadow(Mask::Rect(x0, y0, x1 - x0, y1 - y0), 8, 10, 14, 0.6f);
  c.Fill(Mask::Rect(x0, y0, x1 - x0, y1 - y0), Paint(Hex(0x4a2e1a)).Grain(0.12f, 4, 2, true));
  float cell = 52;
  Rng rng(12);
  // A cell is drawn just when it fits whole. The rack from 880 to 1240 by 150 to 560 holds 6
  // columns and 7 rows.
  for (float y = y0 + 14; y + cell <= y1 - 10; y += cell)
    for (float x = x0 + 14; x + cell <= x1 - 10; x += cell) {
      V2 ctr{x + cell / 2, y + cell / 2};
      c.Fill(Mask::Rect(x + 3, y + 3, cell - 6, cell - 6), Hex(0x120a06));
      // The dark hole is already painted, so skipping the bottle leaves an empty compartment.
      if (rng.Chance(0.15f)) continue;
      Mask bottle = Mask::Circle(ctr, cell * 0.36f);
      Rgba glass = rng.Chance(0.3f) ? Hex(0x5a2030) : Hex(0x1f4a2a);
      c.Fill(bottle, Paint::Radial(ctr + V2{-6, -6}, cell * 0.5f, Shade(glass, 0.25f),
                                   Shade(glass, -0.5f)));
      c.Fill(Mask::Circle(ctr, cell * 0.14f), Hex(0x0a0a08));
      c.Fill(Mask::Ellipse(ctr + V2{-7, -8}, 5, 2.5f, -0.7f), Hex(0xffffff), 0.45f);
    }
  // These loops test the line itself and not the cell after it, so they run once more than the
  // cells and close the last row and column. They come after the bottles to cover the seams.
  for (float y = y0 + 14; y <= y1 - 10; y += cell)
    c.Fill(Mask::Rect(x0 + 8, y - 3, x1 - x0 - 16, 6), Hex(0x6a4226));
  for (float x = x0 + 14; x <= x1 - 10; x += cell)
    c.Fill(Mask::Rect(x - 3, y0 + 8, 6, y1 - y0 - 16), Hex(0x5a3820));
}

void BarrelStack(Canvas& c) {
  c.Fill(Mask::Polygon({{30, 690}, {440, 690}, {430, 712}, {40, 712}}), Hex(0x3a2414));
  float r = 66;
  // Barrels in a row are 2r apart, and the rows above are shifted by r and raised by 1.75r.
  // Neighbours on the slant are then about 2.02r apart, so they all but touch without overlapping.
  for (int i = 0; i < 3; ++i)
    BarrelEnd(c, {100 + float(i) * 2 * r, 690 - r}, r, Shade(kOak, -0.05f * float(i)));
  for (int i = 0; i < 2; ++i)
    BarrelEnd(c, {100 + r + float(i) * 2 * r, 690 - r * 2.75f}, r, Shade(kOak, 0.05f));
  BarrelEnd(c, {100 + 2 * r, 690 - r * 4.5f}, r, kOak);
}

void GratedWindow(Canvas& c) {
  Mask win = Mask::RoundRect(150, 70, 160, 90, 10);
  c.Fill(Mask::RoundRect(140, 60, 180, 110, 14), Hex(0x2a241e));
  c.Fill(win, Paint::Linear({0, 70}, {0, 160}, Hex(0xbfe0f0), Hex(0x7fa8c0)));
  for (float x = 176; x < 310; x += 28) c.Fill(Mask::Rect(x, 70, 6, 90), Hex(0x2a2622));
  // The beam and the motes further down use the same four corners; change them together or the
  // dust drifts outside the light.
  LightBeam(c, {{150, 100}, {310, 80}, {760, 640}, {470, 700}}, {230, 110}, {600, 680},
            Hex(0xa8d0ff), 0.3f);
  c.Fill(Mask::Ellipse({600, 670}, 170, 36).Blurred(24), Hex(0xa8d0ff), 0.2f, Blend::Add);
  Motes(c, {{150, 100}, {310, 80}, {760, 640}, {470, 700}}, 50, 8);
}

void Torch(Canvas& c, V2 at) {
  // The glow comes first so that the handle, bracket and flame stay crisp in front of it.
  Glow(c, at, 260, Hex(0xff9a40), 0.6f);
  c.Fill(Mask::Polygon(
             {{at.x - 8, at.y}, {at.x + 8, at.y}, {at.x + 4, at.y + 60}, {at.x - 4, at.y + 60}}),
         Hex(0x4a2e1a));
  c.Fill(Mask::Line({at.x, at.y + 40}, {at.x + 30, at.y + 40}, 5), Hex(0x333030));
  c.Fill(Mask::RoundRect(at.x - 12, at.y - 6, 24, 12, 3), Hex(0x333030));
  Path flame({at.x, at.y - 60});
  // Two curves run down the right side and back up the left to the starting tip, giving a closed
  // teardrop.
  flame.Curve({at.x + 10, at.y - 40}, {at.x + 20, at.y - 14}, {at.x, at.y - 4})
      .Curve({at.x - 20, at.y - 14}, {at.x - 10, at.y - 40}, {at.x, at.y - 60});
  c.Fill(Mask::Polygon(flame.Points()),
         Paint::Linear({0, at.y - 60}, {0, at.y}, Hex(0xffe070), Hex(0xff6a1a)));
  c.Fill(Mask::Ellipse({at.x, at.y - 16}, 6, 10), Hex(0xfff6c0));
}

}  // namespace

Canvas DrawCellar() {
  Canvas c(kLevelW, kLevelH);
  Mask walls = Mask::Rect(0, 0, 1280, 560);
  StoneWall(c, walls, -10, -6, 64, 34, kStone, kMortar, 3);
  c.Fill(walls, Paint::Radial({640, 330}, 800, Hex(0x000000, 0), Hex(0x000000, 0.55f)));
  Mask floor = Mask::Rect(0, 560, 1280, 160);
  c.Fill(floor, Hex(0x2a241e));
  Rng rng(17);
  for (int row = 0; row < 5; ++row) {
    // The rows get deeper towards the viewer: they start at 560, 580, 616 and 668. Each y1 equals
    // the next row's y0, so the gaps come just from the insets in the corner points.
    float y0 = 560 + float(row * row) * 8 + float(row) * 12,
          y1 = 560 + float((row + 1) * (row + 1)) * 8 + float(row + 1) * 12;
    // Even at the far edge, where slabs are narrowest, this range reaches from -20 to 1355 and
    // covers the full width.
    for (int k = -12; k < 13; ++k) {
      auto px = [&](float y, float k2) {
        // The joints spread with the distance below the vanishing point: slabs are 110 wide at y =
        // 720 and 160 / 320 of that, 55, at y = 560. Odd rows are shifted by half a slab so that
        // the joints are staggered.
        return kVanish.x + (k2 * 110 + (row % 2 ? 55 : 0)) * (y - kVanish.y) / (720 - kVanish.y);
      };
      std::vector<V2> stone{{px(y0, float(k)) + 2, y0 + 2},
                            {px(y0, float(k + 1)) - 2, y0 + 2},
                            {px(y1, float(k + 1)) - 3, y1 - 2},
                            {px(y1, float(k)) + 3, y1 - 2}};
      Mask s = Mask::Polygon(stone);
      // Rows are 40 seeds apart and k spans 25 values, so no two slabs share a noise pattern seed.
      // Negative sums wrap to large unsigned numbers.
      c.Fill(s, Paint(Shade(Hex(0x6e655a), rng.Range(-0.25f, 0.05f)))
                    .Noise(0.15f, 20, uint32_t(k + row * 40)));
    }
  }
  c.Fill(floor, Paint::Linear({0, 560}, {0, 720}, Hex(0x000000, 0.6f), Hex(0x000000, 0.1f)));
  // The vaulted ceiling: a dark band bending down at both sides.
  Mask vault = Mask::Polygon(
      Path({-10, -10}).To({1290, -10}).To({1290, 230}).Quad({640, -40}, {-10, 230}).Points());
  c.Fill(vault.Blurred(6), Hex(0x0c0907), 0.65f);
  Tunnel(c);
  WineRack(c, 880, 150, 1240, 560);
  Barrel(c, {1100, 630}, 150, 170, kOak);
  BarrelStack(c);
  // Darken everything first so the torch, the candle and the window light stand out of the gloom.
  c.FillAll(Paint::Radial({640, 300}, 900, Hex(0x140c06, 0.25f), Hex(0x140c06, 0.7f)));
  GratedWindow(c);
  V2 candle{1100, 540};
  Glow(c, candle + V2{0, -20}, 120, Hex(0xffb060), 0.6f);
  c.Fill(Mask::RoundRect(candle.x - 8, candle.y - 40, 16, 40, 3), Hex(0xf3e3c0));
  c.Fill(Mask::Ellipse({candle.x, candle.y - 50}, 5, 10), Hex(0xffd060));
  Torch(c, {800, 300});
  c.Vignette(0.5f);
  return c;
}

}  // namespace hr::artgen
