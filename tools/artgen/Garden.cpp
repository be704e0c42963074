/*
 * Draws a cottage garden twice and works out where the two pictures differ. One scene function
 * paints both: five flags switch one detail each, and the random generators start from constant
 * seeds, so the rest comes out alike. The pair is then compared pixel by pixel, inside each search
 * box to get the rectangle reported for that difference, and outside the boxes to warn on stderr
 * about stray changes. A detail that is moved or enlarged needs its box changed with it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// Which of the five spots shows its alternative look.
using Variant = std::array<bool, 5>;

// Generous search boxes, one per difference; the reported rectangles are the changed pixels in them.
constexpr PixelRect kSpots[5] = {{830, 278, 140, 90},
                                 {190, 550, 130, 74},
                                 {324, 374, 96, 68},
                                 {585, 495, 135, 125},
                                 {974, 478, 72, 58}};

bool InSpot(int x, int y) {
  for (const PixelRect& s : kSpots)
    if (x >= s.x && y >= s.y && x < s.x + s.w && y < s.y + s.h) return true;
  return false;
}

// Sums the steps of the three colour channels and ignores alpha. The limit equals one 8-bit step
// in each channel, or three in a single one, so smaller rounding differences do not count.
bool Differs(const Canvas& a, const Canvas& b, int x, int y) {
  Rgba p = a.Color(x, y), q = b.Color(x, y);
  return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) >= 3.f / 255;
}

void Cottage(Canvas& c, bool blueShutters) {
  float x0 = 840, x1 = 1140, top = 250, base = 410;
  c.Shadow(Mask::Rect(x0, top, x1 - x0, base - top), 10, 6, 14, 0.35f);
  c.Fill(Mask::Rect(x0, top, x1 - x0, base - top), Paint(Hex(0xf1e4c4)).Noise(0.08f, 20, 4));
  c.Fill(Mask::Rect(x0, top, x1 - x0, base - top),
         Paint::Linear({x0, 0}, {x1, 0}, Hex(0x000000, 0), Hex(0x000000, 0.2f)));
  Mask chimney = Mask::Rect(1060, 140, 34, 80);
  Volume(c, chimney, Hex(0xa5553a), 3);
  Mask roof =
      Mask::Polygon({{x0 - 30, top + 10}, {x0 + 60, 150}, {x1 - 60, 150}, {x1 + 30, top + 10}});
  c.Shadow(roof, 0, 10, 10, 0.4f);
  c.Fill(roof, Paint::Linear({0, 150}, {0, top + 10}, Hex(0xc2553a), Hex(0x8a2f22)));
  for (float y = 162; y < top + 8; y += 16) {
    Mask row = Mask::Rect(x0 - 40, y, x1 - x0 + 80, 2.5f);
    row.Intersect(roof);
    c.Fill(row, Hex(0x5a1a12), 0.5f);
  }
  for (float y = 150; y < top + 10; y += 16)
    for (float x = x0 - 30 + (int(y) / 16 % 2 ? 12.f : 0.f); x < x1 + 30; x += 24) {
      Mask joint = Mask::Rect(x, y, 2, 14);
      joint.Intersect(roof);
      c.Fill(joint, Hex(0x5a1a12), 0.35f);
    }
  Mask door = Union(Mask::Rect(968, 330, 48, 80), Mask::Circle({992, 330}, 24));
  Volume(c, door, Hex(0x2f5f8a), 4, 0.3f, 0.4f);
  c.Fill(Mask::Circle({1006, 372}, 3.5f), Hex(0xd9b45a));
  for (float wx : {880.f, 1060.f}) {
    // Only the left window follows the flag, and its shutters keep their shape, so this difference
    // is one of colour alone.
    bool spot = wx < 900;
    Rgba shutter = spot && blueShutters ? Hex(0x2f5fb0) : Hex(0x3f8a4a);
    for (float s : {-34.f, 52.f})
      Volume(c, Mask::Rect(wx + s, 292, 22, 62), shutter, 2, 0.25f, 0.35f);
    // Painted after the shutters, whose inner edges it overlaps by 2 pixels on either side.
    c.Fill(Mask::Rect(wx - 14, 290, 68, 66), Hex(0xf6f2e6));
    c.Fill(Mask::Rect(wx - 10, 294, 60, 58),
           Paint::Linear({0, 294}, {0, 352}, Hex(0x9fc9e8), Hex(0x4f7fa8)));
    c.Fill(Mask::Rect(wx + 17, 294, 6, 58), Hex(0xf6f2e6));
    c.Fill(Mask::Rect(wx - 10, 320, 60, 5), Hex(0xf6f2e6));
    c.Fill(Mask::Rect(wx - 18, 354, 76, 8), Hex(0xd8cdb4));
    for (int k = 0; k < 5; ++k) Flower(c, {wx - 8 + float(k) * 14, 356}, 8, Hex(0xe8457a));
  }
}

void Fence(Canvas& c, float x0, float x1, float base) {
  c.Fill(Mask::Rect(x0, base - 48, x1 - x0, 7), Hex(0xe8e4da));
  c.Fill(Mask::Rect(x0, base - 22, x1 - x0, 7), Hex(0xe8e4da));
  // Only the left edge is tested, so the last picket may pass x1: between 300 and 700 it stands at
  // 690 and ends at 704.
  for (float x = x0; x < x1; x += 26) {
    Mask picket = Mask::Polygon(
        {{x, base}, {x, base - 60}, {x + 7, base - 70}, {x + 14, base - 60}, {x + 14, base}});
    c.Shadow(picket, 4, 3, 3, 0.3f);
    Cylinder(c, picket, Hex(0xf4f1ea), x, x + 14, 0.3f, 0.3f);
  }
}

void Bird(Canvas& c, V2 at) {
  Mask body = Mask::Ellipse(at, 16, 11, -0.2f);
  body.Unite(Mask::Circle(at + V2{13, -10}, 8));
  body.Unite(Mask::Polygon({at + V2{-12, -2}, at + V2{-30, -6}, at + V2{-26, 4}}));
  Volume(c, body, Hex(0xc0503a), 3, 0.3f, 0.4f);
  c.Fill(Mask::Ellipse(at + V2{4, 4}, 9, 6), Hex(0xf2c08a));
  c.Fill(Mask::Ellipse(at + V2{-4, -3}, 10, 5, -0.3f), Hex(0x6a3a2a));
  c.Fill(Mask::Polygon({at + V2{20, -12}, at + V2{28, -9}, at + V2{20, -7}}), Hex(0xe8a030));
  c.Fill(Mask::Circle(at + V2{15, -12}, 1.8f), Hex(0x111111));
  for (float dx : {-3.f, 4.f})
    c.Fill(Mask::Line(at + V2{dx, 9}, at + V2{dx, 16}, 1.5f), Hex(0x5a3a2a));
}

void Bench(Canvas& c, float x, float y) {
  Rgba wood = Hex(0x9a6a42);
  c.Shadow(Mask::Rect(x, y + 56, 190, 10), 6, 0, 8, 0.4f);
  for (float lx : {x + 12, x + 166}) c.Fill(Mask::Rect(lx, y - 36, 10, 100), Hex(0x3a3530));
  for (int i = 0; i < 3; ++i)
    Volume(c, Mask::Rect(x, y - 30 + float(i) * 14, 190, 10), Shade(wood, 0.05f * float(i)), 2);
  Volume(c, Mask::Rect(x - 6, y + 14, 202, 12), wood, 2);
  c.Fill(Mask::Rect(x - 6, y + 26, 202, 5), Shade(wood, -0.5f));
}

void WateringCan(Canvas& c, V2 at) {
  Rgba zinc = Hex(0x7fa8b8);
  c.Shadow(Mask::Ellipse(at + V2{0, 36}, 40, 7), 4, 0, 5, 0.4f);
  c.Fill(Mask::Stroke({at + V2{20, -4}, at + V2{52, -36}}, 7, 5), Shade(zinc, -0.15f));
  c.Fill(Mask::Ellipse(at + V2{54, -38}, 9, 6, -0.8f), Shade(zinc, -0.25f));
  // Cutting away the part from 24 pixels above the centre downwards leaves the ring's upper arc as
  // the handle.
  c.Fill(Mask::Ring(at + V2{-6, -28}, 20, 5).Subtract(Mask::Rect(at.x - 40, at.y - 24, 80, 40)),
         Shade(zinc, -0.2f));
  Mask body = Mask::RoundRect(at.x - 28, at.y - 20, 56, 56, 10);
  Cylinder(c, body, zinc, at.x - 28, at.x + 28, 0.5f, 0.45f);
  c.Fill(Mask::Rect(at.x - 28, at.y - 6, 56, 4), Shade(zinc, -0.3f), 0.6f);
}

void Butterfly(Canvas& c, V2 at) {
  for (float s : {-1.f, 1.f}) {
    c.Fill(Mask::Ellipse(at + V2{s * 11, -8}, 12, 9, s * 0.5f), Hex(0xf08a24));
    c.Fill(Mask::Ellipse(at + V2{s * 9, 7}, 8, 6, -s * 0.5f), Hex(0xe05a1a));
    c.Fill(Mask::Circle(at + V2{s * 14, -10}, 3), Hex(0x2a1a10));
  }
  c.Fill(Mask::Stroke({at + V2{0, -10}, at + V2{0, 12}}, 3.5f, 2), Hex(0x2a1a10));
  for (float s : {-1.f, 1.f})
    c.Fill(Mask::Stroke({at + V2{0, -10}, at + V2{s * 6, -22}}, 1.2f), Hex(0x2a1a10));
}

void FlowerBed(Canvas& c, V2 at, float rx, float ry, uint32_t seed, const Rgba* palette,
               int colours) {
  c.Fill(Mask::Ellipse(at, rx + 8, ry + 6), Hex(0x8a8a80));
  c.Fill(Mask::Ellipse(at, rx, ry), Paint(Hex(0x5a3a24)).Noise(0.2f, 8, seed));
  Rng rng(seed);
  for (int i = 0; i < 36; ++i) {
    // The square root spreads the points evenly over the area instead of crowding the middle, and
    // 0.85 keeps their centres inside the rim: a draw of 0.25 lands at 0.5 * 0.85 = 0.425 of the
    // radius.
    float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Uniform()) * 0.85f;
    V2 p{at.x + std::cos(a) * rx * d, at.y + std::sin(a) * ry * d};
    c.Fill(Mask::Ellipse(p + V2{0, 6}, 14, 8), Hex(0x3f7a2f));
  }
  // A separate loop after the leaves, so that no leaf covers a bloom. The palette must hold at
  // least as many entries as the colour count passed in.
  for (int i = 0; i < 40; ++i) {
    float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Uniform()) * 0.85f;
    V2 p{at.x + std::cos(a) * rx * d, at.y + std::sin(a) * ry * d - 6};
    c.Fill(Mask::Line(p, p + V2{0, 12}, 2), Hex(0x2f6a1f));
    Flower(c, p, rng.Range(9, 13), palette[rng.Int(0, colours - 1)]);
  }
}

// Paints from back to front, so moving a call changes what covers what. A set flag means, in
// order: blue shutters, violet flowers, no bird, no watering can, no butterfly.
void Scene(Canvas& c, const Variant& v) {
  Sky(c, Hex(0x5fa8e6), Hex(0xe4f3f6), 340);
  Rng clouds(3);
  Cloud(c, {220, 90}, 110, clouds);
  Cloud(c, {700, 60}, 80, clouds);
  Cloud(c, {1120, 110}, 95, clouds);
  Hills(c, 320, 60, 260, Hex(0x9cc0b0), Hex(0xb8d4c0), 21);
  Hills(c, 380, 50, 200, Hex(0x7fb060), Hex(0x6a9a4a), 22);
  Tree(c, {760, 400}, 180, Hex(0x4f8a3a), 31);
  Tree(c, {1210, 420}, 240, Hex(0x5a9a3e), 32);
  Cottage(c, v[0]);
  // Starts at 400, above the cottage's base at 410, so the foot of the wall disappears into the
  // grass.
  Mask lawn = Mask::Rect(0, 400, 1280, 320);
  c.Fill(lawn,
         Paint::Linear({0, 400}, {0, 720}, Hex(0x78b04a), Hex(0x4f8f2f)).Noise(0.12f, 40, 9, 3));
  for (float x = -20; x < 1300; x += 90) Bush(c, {x, 436}, 70, Hex(0x3f7f32), uint32_t(x + 100));
  // Runs up the left edge, across a 40-pixel top in front of the door and down the right edge.
  // Both ends lie at 722, just below the lawn, so the outline stroked later shows no line along
  // the bottom.
  Path path({560, 722});
  path.Curve({640, 600}, {1000, 560}, {972, 412})
      .To({1012, 412})
      .Curve({1060, 560}, {900, 620}, {860, 722});
  Mask pm = Mask::Polygon(path.Points());
  c.Fill(pm, Paint::Linear({0, 412}, {0, 720}, Hex(0xd8c8a0), Hex(0xc0a878)).Noise(0.15f, 6, 5));
  Rng pebbles(6);
  for (int i = 0; i < 260; ++i) {
    V2 p{pebbles.Range(540, 1080), pebbles.Range(410, 720)};
    // Points are tried in a box around the path and dropped unless the mask covers them fully. A
    // dropped point draws no shade, so reshaping the path also changes the pebbles that follow.
    if (pm.At(int(p.x), int(p.y)) < 1) continue;
    // Pebbles grow towards the viewer, from 1.6 at y 410 to about 5 at y 720.
    float s = 1.5f + (p.y - 400) / 90;
    c.Fill(Mask::Ellipse(p, s * 1.6f, s), Shade(Hex(0xb8a070), pebbles.Range(-0.3f, 0.2f)));
  }
  c.Fill(Mask::Stroke(path.Points(), 4).Intersect(lawn), Hex(0x3f6f2a), 0.5f);
  Fence(c, 300, 700, 470);
  // The legs end at y 426, on the fence's top rail (422 to 429), so the bird has to follow the
  // fence.
  if (!v[2]) Bird(c, {372, 410});
  Tree(c, {150, 520}, 420, Hex(0x4a8a34), 41);
  Bench(c, 380, 500);
  if (!v[3]) WateringCan(c, {640, 556});
  const Rgba warm[] = {Hex(0xe8453a), Hex(0xf6c928), Hex(0xf08ab0), Hex(0xffffff)};
  const Rgba cool[] = {Hex(0x8a5ad0), Hex(0xf6c928), Hex(0x6aa0f0), Hex(0xffffff)};
  FlowerBed(c, {270, 640}, 230, 55, 51, warm, 4);
  // Painted after the bed, so that its random blooms cannot cover the three flowers that carry
  // this difference.
  for (int i = 0; i < 3; ++i)
    Flower(c, {220.f + float(i) * 34, 580.f + float(i % 2) * 12}, 16,
           v[1] ? Hex(0x7a4ad0) : Hex(0xe8453a));
  FlowerBed(c, {1110, 650}, 200, 50, 52, cool, 4);
  if (!v[4]) Butterfly(c, {1010, 512});
  GrassBlades(c, 0, 1280, 722, 40, Hex(0x4f8f2f), 61, 160);
  c.Vignette(0.3f);
}

// Takes the bounding box of the differing pixels in the spot, then pads it and brings it up to the
// minimum size, so the result may reach past the spot. If nothing differs, the spot itself is
// returned.
PixelRect ChangedPixels(const Canvas& a, const Canvas& b, PixelRect spot) {
  // Starts inside out, so the first differing pixel sets all four sides; x1 and y1 are exclusive.
  int x0 = spot.x + spot.w, y0 = spot.y + spot.h, x1 = spot.x, y1 = spot.y;
  for (int y = spot.y; y < spot.y + spot.h; ++y)
    for (int x = spot.x; x < spot.x + spot.w; ++x) {
      if (!Differs(a, b, x, y)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
      y1 = std::max(y1, y + 1);
    }
  if (x1 <= x0) return spot;
  // Pad so a tap a little off the edge still counts, and keep the rectangle a comfortable target.
  int pad = 6, minSize = 48;
  x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
  // Grows about the middle: a change from 100 to 130 is padded to 94..136, which is 42 wide, and
  // becomes 91..139.
  if (x1 - x0 < minSize) x0 -= (minSize - (x1 - x0)) / 2, x1 = x0 + minSize;
  if (y1 - y0 < minSize) y0 -= (minSize - (y1 - y0)) / 2, y1 = y0 + minSize;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GardenPair DrawGarden() {
  GardenPair g;
  Scene(g.shown, {false, false, false, false, false});
  Scene(g.plain, {true, true, true, true, true});
  for (const PixelRect& spot : kSpots)
    g.differences.push_back(ChangedPixels(g.shown, g.plain, spot));
  // ChangedPixels looks only inside its box, so a detail that outgrew it would be cut off
  // silently; this count brings that to light.
  int stray = 0;
  for (int y = 0; y < kLevelH; ++y)
    for (int x = 0; x < kLevelW; ++x) stray += !InSpot(x, y) && Differs(g.shown, g.plain, x, y);
  if (stray > 0)
    std::fprintf(stderr, "artgen: garden pictures differ at %d pixels outside the five spots\n",
                 stray);
  return g;
}

}  // namespace hr::artgen
