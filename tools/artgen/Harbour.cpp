/*
 * Paints one harbour twice, by day and at dusk, from shared helpers. Both pictures go from back to
 * front: sky, sun, clouds, ridge, sea, then lighthouse, houses, quay and boats, with the vignette
 * last over the whole. Sky, ridge, sea and the lighthouse hang on one horizon constant, while
 * houses, quay, boats and jetty stand at fixed coordinates, so moving the horizon means moving
 * those by hand.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// The sea is a rectangle 340 pixels high from here down to 720, so a new value needs that height
// changed too.
constexpr float kHorizon = 380;

// The sun's path on the water: short bright strokes that widen towards the viewer.
struct Glitter {
  // A stroke's centre lies within (y - kHorizon) * widen + spread of x: with widen 0.5 and spread
  // 20, that is 80 to either side at y 500.
  float x, bottom, widen, spread, halfLength;
  int count;
  uint32_t seed;
  Rgba color;
  float opacity;
};

void Sea(Canvas& c, Rgba near, Rgba far, uint32_t seed, const Glitter& g) {
  Mask sea = Mask::Rect(0, kHorizon, 1280, 340);
  Water(c, sea, kHorizon, 720, near, far, seed);
  // Seeded apart from the water, so the strokes can be rearranged without touching the waves.
  Rng rng(g.seed);
  for (int i = 0; i < g.count; ++i) {
    float y = rng.Range(kHorizon + 4, g.bottom), spread = (y - kHorizon) * g.widen + g.spread;
    float x = g.x + rng.Range(-spread, spread);
    // Added to the water instead of painted over it, so overlapping strokes grow brighter.
    c.Fill(Mask::Line({x - g.halfLength, y}, {x + g.halfLength, y}, 2), g.color, g.opacity,
           Blend::Add);
  }
}

// A row of houses from x0 to x1; lit windows glow as at dusk.
void Houses(Canvas& c, float x0, float x1, bool lit) {
  const Rgba walls[] = {Hex(0xe0523f), Hex(0xf2c232), Hex(0x3f8fd0), Hex(0x5ab070),
                        Hex(0xf08ab0), Hex(0xf4efe0), Hex(0xf09a3a)};
  // The constant seed repeats the same widths and heights on each call, and both callers ask for a
  // row 560 pixels long, so day and dusk show the same houses.
  Rng rng(4);
  float x = x0;
  int i = 0;
  // Only the left edge is tested, so the last house may run past x1.
  while (x < x1) {
    float w = rng.Range(80, 110), top = rng.Range(190, 260), base = 470;
    Rgba wall = walls[i % 7];
    Mask body = Mask::Rect(x, top, w, base - top);
    c.Shadow(body, 6, 0, 8, 0.3f);
    Cylinder(c, body, wall, x, x + w, 0.15f, 0.25f);
    Mask roof =
        Mask::Polygon({{x - 6, top + 2}, {x + w / 2, top - w * 0.45f}, {x + w + 6, top + 2}});
    c.Fill(roof, Paint::Linear({x, 0}, {x + w, 0}, Hex(0xa8432e), Hex(0x6a2418)));
    // Rows begin more than 50 pixels above the base, columns more than 24 before the right wall: a
    // house 100 wide with its top at 200 gets windows at y 220, 272, 324 and 376, at x offsets 14
    // and 46.
    for (float wy = top + 20; wy < base - 50; wy += 52)
      for (float wx = x + 14; wx < x + w - 24; wx += 32) {
        c.Fill(Mask::Rect(wx - 3, wy - 3, 24, 34), Hex(0xffffff), 0.85f);
        if (lit)
          c.Fill(Mask::Rect(wx, wy, 18, 28),
                 Paint::Linear({0, wy}, {0, wy + 28}, Hex(0xffd870), Hex(0xf0a040)));
        else
          c.Fill(Mask::Rect(wx, wy, 18, 28),
                 Paint::Linear({0, wy}, {0, wy + 28}, Hex(0x2a4a6a), Hex(0x4f7fa8)));
        c.Fill(Mask::Rect(wx + 8, wy, 2, 28), Hex(0xffffff), 0.8f);
      }
    // Painted after the windows, so the door covers a low one in its way.
    c.Fill(Mask::RoundRect(x + w / 2 - 12, base - 46, 24, 46, 8), Shade(wall, -0.5f));
    x += w + 2;
    ++i;
  }
}

void Lighthouse(Canvas& c, V2 base) {
  // The rock is placed by the horizon and the tower by base.y, so changing base.y moves the tower
  // alone.
  Mask rock = Mask::Polygon(Path({base.x - 130, kHorizon + 30})
                                .Curve({base.x - 90, kHorizon - 40}, {base.x + 90, kHorizon - 50},
                                       {base.x + 150, kHorizon + 30})
                                .Points());
  Volume(c, rock, Paint(Hex(0x7a6a5a)).Noise(0.2f, 14, 3), 8, 0.3f, 0.5f);
  float h = 220, bw = 34, tw = 24, top = base.y - h;
  Mask tower = Mask::Polygon(
      {{base.x - bw, base.y}, {base.x - tw, top}, {base.x + tw, top}, {base.x + bw, base.y}});
  Cylinder(c, tower, Hex(0xf6f2ea), base.x - bw, base.x + bw, 0.3f, 0.35f);
  for (int i = 0; i < 3; ++i) {
    Mask stripe = Mask::Rect(base.x - 40, top + 30 + float(i) * 64, 80, 30);
    // Cut to the tapering tower, then shaded between the tower's own x limits, so the light runs
    // unbroken across the stripes.
    stripe.Intersect(tower);
    Cylinder(c, stripe, Hex(0xd8342c), base.x - bw, base.x + bw, 0.3f, 0.35f);
  }
  c.Fill(Mask::Rect(base.x - 34, top - 6, 68, 8), Hex(0x333338));
  // The glow goes down before the lamp room, which keeps the glass and bars crisp on top of it.
  Glow(c, {base.x, top - 26}, 120, Hex(0xfff0a0), 0.6f);
  c.Fill(Mask::Rect(base.x - 18, top - 44, 36, 38),
         Paint::Radial({base.x, top - 26}, 24, Hex(0xffffff), Hex(0xffd860)));
  for (float dx : {-18.f, -1.f, 16.f})
    c.Fill(Mask::Rect(base.x + dx, top - 44, 2.5f, 38), Hex(0x333338));
  c.Fill(Mask::Polygon({{base.x - 26, top - 44}, {base.x, top - 70}, {base.x + 26, top - 44}}),
         Hex(0xb3262d));
}

// The point lies on the hull's lower edge and s scales each measure from there, so proportions
// hold: at s = 0.5 the mast top is 85 pixels above it.
void SailBoat(Canvas& c, V2 at, float s, Rgba hull, Rgba sail, Rgba stripe) {
  Mask body = Mask::Polygon({{at.x - 70 * s, at.y - 22 * s},
                             {at.x + 80 * s, at.y - 22 * s},
                             {at.x + 56 * s, at.y},
                             {at.x - 54 * s, at.y}});
  c.Fill(Mask::Ellipse({at.x, at.y + 6 * s}, 80 * s, 8 * s).Blurred(4 * s), Hex(0x0a2a40), 0.4f);
  // The mast's foot reaches 2 * s below the hull's upper edge; the hull is painted later and hides
  // it.
  Cylinder(c, Mask::Rect(at.x - 3 * s, at.y - 170 * s, 6 * s, 150 * s), Hex(0x7a5a3a), at.x - 3 * s,
           at.x + 3 * s);
  Mask main =
      Mask::Polygon(Path({at.x + 6 * s, at.y - 166 * s})
                        .Quad({at.x + 70 * s, at.y - 90 * s}, {at.x + 76 * s, at.y - 34 * s})
                        .To({at.x + 6 * s, at.y - 34 * s})
                        .Points());
  Mask jib = Mask::Polygon({{at.x - 6 * s, at.y - 150 * s},
                            {at.x - 6 * s, at.y - 34 * s},
                            {at.x - 66 * s, at.y - 34 * s}});
  Volume(c, main, sail, 6 * s, 0.3f, 0.3f);
  Volume(c, jib, Shade(sail, -0.05f), 5 * s, 0.3f, 0.3f);
  // Cut to the main sail, so the band's outer end follows the curved edge.
  Mask band = Mask::Rect(at.x, at.y - 110 * s, 100 * s, 18 * s);
  band.Intersect(main);
  c.Fill(band, stripe);
  Volume(c, body, hull, 4 * s, 0.3f, 0.45f);
  c.Fill(Mask::Rect(at.x - 70 * s, at.y - 24 * s, 150 * s, 5 * s), Hex(0xf4efe0));
  c.Fill(Mask::Polygon({{at.x + 6 * s, at.y - 170 * s},
                        {at.x + 30 * s, at.y - 164 * s},
                        {at.x + 6 * s, at.y - 158 * s}}),
         stripe);
}

void Jetty(Canvas& c) {
  V2 backL{820, 540}, backR{900, 540}, frontL{620, 724}, frontR{1300, 724};
  Mask deck = Mask::Polygon({backL, backR, frontR, frontL});
  c.Shadow(deck, 0, 14, 12, 0.45f);
  c.Fill(deck,
         Paint::Linear({0, 540}, {0, 720}, Hex(0xa0764a), Hex(0xc49a64)).Noise(0.1f, 10, 2, 4));
  for (int i = 1; i < 16; ++i) {
    // The exponent bunches the planks at the far end: the first two seams lie at 0.021 and 0.054
    // of the length, the last at 0.914, and their width grows with t from about 1 to 3.7 pixels.
    float t = std::pow(float(i) / 16.f, 1.4f);
    Mask seam = Mask::Line(V2::Lerp(backL, frontL, t), V2::Lerp(backR, frontR, t), 1 + t * 3);
    seam.Intersect(deck);
    c.Fill(seam, Hex(0x4a2e1a), 0.7f);
  }
  for (V2 p : {V2::Lerp(backR, frontR, 0.05f), V2::Lerp(backR, frontR, 0.35f),
               V2::Lerp(backL, frontL, 0.1f)}) {
    Mask post = Mask::RoundRect(p.x - 12, p.y - 50, 24, 60, 8);
    Cylinder(c, post, Hex(0x6a4a2e), p.x - 12, p.x + 12, 0.3f, 0.5f);
    c.Fill(Mask::Ellipse({p.x, p.y - 50}, 12, 4), Hex(0x9a7a5a));
  }
  Crate(c, 920, 566, 110, 96, Hex(0xa0764a), 8);
  Barrel(c, {1100, 640}, 80, 100, Hex(0x8a5a34));
  for (int i = 0; i < 3; ++i) c.Fill(Mask::Ring({800, 670}, 28.f - float(i) * 8, 6), Hex(0xd8c49a));
}

}  // namespace

Canvas DrawHarbour() {
  Canvas c(kLevelW, kLevelH);
  Sky(c, Hex(0x4ea4e8), Hex(0xffe0b0), kHorizon);
  Glow(c, {980, 250}, 260, Hex(0xfff0c0), 0.6f);
  c.Fill(Mask::Circle({980, 250}, 40), Hex(0xfff6d8));
  Rng clouds(5);
  Cloud(c, {640, 110}, 110, clouds);
  Cloud(c, {300, 70}, 80, clouds, 0.9f);
  Cloud(c, {1180, 90}, 90, clouds, 0.85f);
  // Painted before the sea, which then goes over whatever of the ridge reaches below the horizon.
  c.Fill(Mask::Polygon(Ridge(500, 1290, kHorizon, 40, 160, 7, kHorizon + 2)), Hex(0x7fa0b0));
  Sea(c, Hex(0x1f5f8a), Hex(0x6fb8d8), 3, {980, 620, 0.5f, 20, 6, 90, 9, Hex(0xfff4c8), 0.6f});
  Lighthouse(c, {1120, kHorizon + 10});
  for (int g = 0; g < 5; ++g) {
    V2 p{560.f + float(g) * 70, 170.f + float(g % 2) * 30};
    c.Fill(Mask::Stroke(Path({p.x - 14, p.y})
                            .Quad({p.x - 7, p.y - 8}, {p.x, p.y})
                            .Quad({p.x + 7, p.y - 8}, {p.x + 14, p.y})
                            .Points(),
                        3),
           Hex(0x3a3a44));
  }
  Houses(c, -20, 540, false);
  Mask quay = Mask::Rect(0, 470, 520, 130);
  StoneWall(c, quay, 0, 470, 60, 30, Hex(0x9a8a74), Hex(0x5a4e40), 6);
  c.Fill(Mask::Rect(0, 462, 530, 14), Hex(0xc8b89a));
  SailBoat(c, {700, 470}, 0.8f, Hex(0xd8342c), Hex(0xf8f4ea), Hex(0x2f6fb8));
  SailBoat(c, {900, 430}, 0.5f, Hex(0x2f6fb8), Hex(0xf6c232), Hex(0xd8342c));
  // A blurred dark strip where the quay wall ends at y 600, to seat the wall on the water.
  c.Fill(Mask::Rect(0, 600, 520, 14).Blurred(6), Hex(0x0a2a40), 0.4f);
  SailBoat(c, {330, 690}, 1.0f, Hex(0xf2c232), Hex(0xf08a3a), Hex(0x3faa5a));
  Jetty(c);
  c.Vignette(0.25f);
  return c;
}

// The same harbour at dusk from the other side: the lighthouse on the left, the town on the right.
Canvas DrawHarbourDusk() {
  Canvas c(kLevelW, kLevelH);
  Sky(c, Hex(0x2c2a6a), Hex(0xff9a50), kHorizon);
  Glow(c, {620, kHorizon - 10}, 320, Hex(0xffb060), 0.7f);
  // The disc spans y 322 to 414, and the sea, painted later from 380 down, goes over its lower
  // part, so the sun looks half set.
  c.Fill(Mask::Circle({620, kHorizon - 12}, 46), Hex(0xffd890));
  Rng clouds(11);
  Cloud(c, {300, 120}, 100, clouds, 0.5f);
  Cloud(c, {980, 80}, 120, clouds, 0.45f);
  c.Fill(Mask::Polygon(Ridge(-10, 780, kHorizon, 50, 170, 12, kHorizon + 2)), Hex(0x5a4a6a));
  // The glitter is centred on 620, the sun's x; the two have to move together.
  Sea(c, Hex(0x2a2450), Hex(0xc07050), 5, {620, 640, 0.4f, 16, 7, 110, 13, Hex(0xffc878), 0.7f});
  Lighthouse(c, {190, kHorizon + 10});
  Houses(c, 760, 1300, true);
  Mask quay = Mask::Rect(760, 470, 520, 130);
  StoneWall(c, quay, 760, 470, 60, 30, Hex(0x8a7464), Hex(0x4a3e38), 9);
  c.Fill(Mask::Rect(750, 462, 530, 14), Hex(0xb8a088));
  SailBoat(c, {470, 455}, 0.6f, Hex(0x2f6fb8), Hex(0xf6e0c0), Hex(0xd8342c));
  SailBoat(c, {1000, 690}, 1.1f, Hex(0xd8342c), Hex(0xf8e8d0), Hex(0xf2c232));
  SailBoat(c, {300, 640}, 0.8f, Hex(0x3faa5a), Hex(0xf2c232), Hex(0x2f6fb8));
  c.Vignette(0.3f);
  return c;
}

}  // namespace hr::artgen
