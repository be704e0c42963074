/*
 * Paints a river landscape with a three-arched stone bridge from back to front: sky, clouds, hills
 * and pines, then meadow and water, the bridge, the banks and the plants nearest the viewer. The
 * order of calls matters because later layers cover earlier ones. The bridge is rendered once on a
 * canvas of its own, which serves both as the bridge in the picture and as the source of its
 * reflection. One river outline shapes the water, trims that reflection and bounds the bright line
 * along the waterline.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

constexpr float kWaterLine = 452, kDeck = 372;
const Rgba kStone = Hex(0xb8a88e);

Mask RiverShape() {
  Path p({560, 352});
  p.To({720, 352})
      .Curve({900, 400}, {1000, 470}, {1100, 730})
      .To({180, 730})
      .Curve({300, 560}, {360, 420}, {560, 352});
  return Mask::Polygon(p.Points());
}

void StoneBridge(Canvas& c) {
  float x0 = 330, x1 = 960;
  Mask body = Mask::Polygon(
      {{x0 - 40, kWaterLine + 8}, {x0, kDeck}, {x1, kDeck}, {x1 + 40, kWaterLine + 8}});
  struct ArchSpec {
    float cx, r;
  };
  const ArchSpec arches[] = {{470, 58}, {645, 74}, {820, 58}};
  for (const ArchSpec& a : arches) {
    // The circle sits a little above the water and the rectangle carries the opening down from its
    // centre. For r = 58 the centre is at 452 - 20.3 = 431.7 and the rectangle ends at 489.7, past
    // the foot of the body at 460, so no sill of stone is left under the arch.
    Mask hole = Union(Mask::Circle({a.cx, kWaterLine - a.r * 0.35f}, a.r),
                      Mask::Rect(a.cx - a.r, kWaterLine - a.r * 0.35f, 2 * a.r, a.r));
    body.Subtract(hole);
  }
  // The shadow has to come after the arches are cut out, so that it has the same openings, and
  // before the wall, which is painted on top of it.
  c.Shadow(body, 8, 8, 10, 0.35f);
  StoneWall(c, body, x0 - 40, kDeck, 30, 16, kStone, Hex(0x6a5e4e), 71);
  for (const ArchSpec& a : arches) {
    Mask rim = Difference(Mask::Circle({a.cx, kWaterLine - a.r * 0.35f}, a.r + 12),
                          Mask::Circle({a.cx, kWaterLine - a.r * 0.35f}, a.r));
    // Cutting the ring off at the height of the circle's centre leaves just the upper half as an
    // arch of trim stones.
    rim.Intersect(Mask::Rect(0, 0, 2000, kWaterLine - a.r * 0.35f));
    Volume(c, rim, Shade(kStone, 0.1f), 3, 0.3f, 0.4f);
    // The shade inside the opening stops at the waterline. It is translucent, so the scenery
    // behind the bridge still shows through once this canvas is drawn over it.
    Mask under = Intersection(Mask::Circle({a.cx, kWaterLine - a.r * 0.35f}, a.r),
                              Mask::Rect(0, 0, 2000, kWaterLine));
    under.Unite(Intersection(Mask::Rect(a.cx - a.r, kWaterLine - a.r * 0.35f, 2 * a.r, a.r),
                             Mask::Rect(0, 0, 2000, kWaterLine)));
    c.Fill(under, Paint::Linear({0, kWaterLine - a.r}, {0, kWaterLine}, Hex(0x2a3a3a, 0.55f),
                                Hex(0x1a2a2a, 0.25f)));
  }
  Mask parapet = Mask::Rect(x0 - 10, kDeck - 34, x1 - x0 + 20, 34);
  StoneWall(c, parapet, x0 - 10, kDeck - 34, 28, 17, Shade(kStone, 0.05f), Hex(0x6a5e4e), 72);
  Volume(c, Mask::Rect(x0 - 16, kDeck - 42, x1 - x0 + 32, 10), Shade(kStone, 0.2f), 2, 0.3f, 0.4f);
  // The left edges are 310 and 956, which puts the centres of the 24 wide lamp posts at 322 and
  // 968, each 8 outside its end of the deck.
  for (float x : {x0 - 20, x1 - 4}) {
    Volume(c, Mask::Rect(x, kDeck - 70, 24, 70), Shade(kStone, 0.1f), 3, 0.3f, 0.4f);
    c.Fill(Mask::Rect(x - 4, kDeck - 78, 32, 10), Shade(kStone, 0.2f));
    Glow(c, {x + 12, kDeck - 100}, 30, Hex(0xffe7a0), 0.3f);
    c.Fill(Mask::RoundRect(x + 4, kDeck - 112, 16, 26, 4),
           Paint::Linear({0, kDeck - 112}, {0, kDeck - 86}, Hex(0xfff6c8), Hex(0xe0b050)));
    c.Fill(Mask::Polygon({{x, kDeck - 112}, {x + 12, kDeck - 124}, {x + 24, kDeck - 112}}),
           Hex(0x3a3a3a));
  }
}

void Reeds(Canvas& c, float x0, float x1, float y, uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 26; ++i) {
    // The draws are taken in the order x, height, lean, then shade and seed head. Adding or moving
    // one changes the reeds that follow.
    float x = rng.Range(x0, x1), h = rng.Range(50, 110), lean = rng.Range(-18, 18);
    c.Fill(Mask::Stroke({{x, y}, {x + lean * 0.4f, y - h * 0.6f}, {x + lean, y - h}}, 4, 1),
           Shade(Hex(0x5a8a3a), rng.Range(-0.2f, 0.1f)));
    if (rng.Chance(0.35f))
      c.Fill(Mask::Ellipse({x + lean * 0.8f, y - h * 0.85f}, 3.5f, 11), Hex(0x6a4024));
  }
}

void Rock(Canvas& c, V2 at, float size, uint32_t seed) {
  Rng rng(seed);
  std::vector<V2> pts;
  // The angles run from pi to 2 pi, which is the upper half because y grows downwards; closing the
  // polygon gives the flat base. With size 40 the radius is 30 to 42, so the top point rises 24 to
  // 33.6 above the base line.
  for (int i = 0; i < 9; ++i) {
    float a = kPi + float(i) / 8 * kPi;
    float r = size * rng.Range(0.75f, 1.05f);
    pts.push_back({at.x + std::cos(a) * r * 1.3f, at.y + std::sin(a) * r * 0.8f});
  }
  Mask m = Mask::Polygon(pts);
  c.Shadow(m, 6, 4, 6, 0.35f);
  Volume(c, m, Paint(Hex(0x8a8478)).Noise(0.2f, size * 0.3f, seed), size * 0.15f, 0.35f, 0.5f);
}

}  // namespace

Canvas DrawBridge() {
  Canvas c(kLevelW, kLevelH);
  Sky(c, Hex(0x5c9fdc), Hex(0xf3e6cc), 360);
  Rng clouds(8);
  Cloud(c, {180, 110}, 100, clouds);
  Cloud(c, {620, 70}, 70, clouds, 0.8f);
  Cloud(c, {1050, 140}, 120, clouds);
  Hills(c, 300, 150, 300, Hex(0x9fb3c8), Hex(0xb9c8d4), 3);
  Hills(c, 350, 70, 180, Hex(0x86a878), Hex(0x9ab88a), 4);
  // The pines come before the meadow, whose upper edge at 352 hides whatever part of them reaches
  // lower.
  for (int i = 0; i < 14; ++i)
    PineTree(c, {40.f + float(i) * 95, 372 + float(i % 3) * 6}, 70 + float(i % 4) * 14,
             Hex(0x5a7a5a));
  c.Fill(Mask::Rect(0, 352, 1280, 368),
         Paint::Linear({0, 352}, {0, 720}, Hex(0x8ab85a), Hex(0x4f8a34)).Noise(0.14f, 40, 7, 3));
  Mask river = RiverShape();
  Water(c, river, 352, 720, Hex(0x2f6f8f), Hex(0x9cc8d8), 5);
  // Reflection: the bridge drawn again, flipped about the waterline, then softened and dimmed.
  Canvas bridge(kLevelW, kLevelH);
  // Drawn on a transparent canvas so that the copy below picks up the bridge and its shadow
  // without any sky or water.
  StoneBridge(bridge);
  Canvas mirrored(kLevelW, kLevelH);
  for (int y = 0; y < kLevelH; ++y) {
    // Row y takes its pixels from the row equally far above the waterline: 500 reads 904 - 500 =
    // 404. Rows above the waterline stay transparent.
    int sy = int(2 * kWaterLine) - y;
    if (sy < 0 || sy >= kLevelH || y < int(kWaterLine)) continue;
    // Shifts the whole row by up to 3 pixels either way to suggest ripples; the clamp on sx
    // repeats the edge column instead of reading outside the row.
    int wobble = int(std::lround(std::sin(float(y) * 0.35f) * 3));
    for (int x = 0; x < kLevelW; ++x) {
      int sx = std::clamp(x + wobble, 0, kLevelW - 1);
      mirrored.At(x, y) = bridge.At(sx, sy);
    }
  }
  // Blurring before clipping keeps the softened reflection from spreading onto the banks.
  mirrored.Blur(2);
  mirrored.Clip(river);
  c.Draw(mirrored, 0, 0, 0.45f);
  c.Draw(bridge, 0, 0);
  c.Fill(Mask::Rect(0, kWaterLine - 2, 1280, 6).Intersect(river).Blurred(3), Hex(0xffffff), 0.35f);
  Mask bankL = Mask::Polygon(Path({-10, 520})
                                 .Curve({200, 500}, {320, 560}, {380, 600})
                                 .Curve({300, 660}, {260, 700}, {240, 730})
                                 .To({-10, 730})
                                 .Points());
  c.Fill(bankL,
         Paint::Linear({0, 500}, {0, 720}, Hex(0x6aa040), Hex(0x3f7a2a)).Noise(0.15f, 30, 9));
  Mask bankR = Mask::Polygon(
      Path({1290, 560}).Curve({1100, 560}, {980, 620}, {960, 730}).To({1290, 730}).Points());
  c.Fill(bankR,
         Paint::Linear({0, 540}, {0, 720}, Hex(0x6aa040), Hex(0x3f7a2a)).Noise(0.15f, 30, 10));
  // Both long edges start from the right end of the bridge and part on the way down, so the track
  // widens from 30 across at the bridge to 60 at the right edge.
  Mask track = Mask::Polygon(Path({960, 452})
                                 .To({990, 452})
                                 .Curve({1060, 520}, {1180, 600}, {1290, 640})
                                 .To({1290, 700})
                                 .Curve({1140, 640}, {1020, 540}, {960, 452})
                                 .Points());
  c.Fill(track, Paint(Hex(0xcdb98c)).Noise(0.15f, 8, 3));
  Tree(c, {1180, 500}, 300, Hex(0x4f8a3a), 12);
  Tree(c, {110, 560}, 420, Hex(0x4a8434), 11);
  Bush(c, {330, 600}, 80, Hex(0x3f7f32), 21);
  Bush(c, {1020, 640}, 70, Hex(0x4a8a3a), 22);
  Reeds(c, 250, 420, 640, 31);
  Reeds(c, 930, 1060, 690, 32);
  Rock(c, {470, 690}, 40, 41);
  Rock(c, {840, 700}, 30, 42);
  for (int i = 0; i < 10; ++i)
    Flower(c, {20.f + float(i) * 24, 690.f + float(i % 3) * 8}, 9,
           i % 2 ? Hex(0xf6c928) : Hex(0xffffff));
  GrassBlades(c, 0, 300, 722, 36, Hex(0x4f8f2f), 51, 60);
  GrassBlades(c, 980, 1280, 722, 36, Hex(0x4f8f2f), 52, 60);
  c.Vignette(0.3f);
  return c;
}

}  // namespace hr::artgen
