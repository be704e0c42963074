/*
 * Paints an attic interior as one level-sized picture, in one-point perspective, from back to
 * front. The back wall's corners and a shared vanishing point fix the geometry: roof, side walls,
 * rafters and skylight are made by scaling points of that wall away from the vanishing point. The
 * helpers each paint one element straight onto the canvas they are given, and DrawAttic calls them
 * in an order that matters, since later paint covers earlier paint. Fixed seeds and coordinates
 * are used throughout.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// Scaling a point away from here by s brings it nearer to the viewer. The apex shares its x of 640
// and the knees lie 310 to either side, so left and right mirror each other and the ridge runs
// straight up.
const V2 kVanish{640, 400};
const V2 kWallBL{330, 560}, kWallBR{950, 560}, kKneeL{330, 330}, kKneeR{950, 330}, kApex{640, 120};
const Rgba kWood = Hex(0x8a5a36);

// A point on a roof plane: u runs from the wall top (0) to the ridge (1); s >= 1 comes forward.
V2 RoofPoint(V2 knee, float u, float s) {
  // Takes the point on the back wall's slope first, then scales it. The left knee with s 1.45 goes
  // from (330, 330) to (640 - 310 * 1.45, 400 - 70 * 1.45) = (190.5, 298.5).
  return kVanish + (V2::Lerp(knee, kApex, u) - kVanish) * s;
}

// The ends must differ, because the normal is divided by the length.
void Beam(Canvas& c, V2 a, V2 b, float w, Rgba wood, uint32_t seed) {
  c.Shadow(Mask::Line(a, b, w), 4, 8, 10, 0.35f);
  Mask m = Mask::Line(a, b, w);
  c.Fill(m, Paint(wood).Noise(0.2f, 14, seed, 4));
  V2 d = b - a;
  float len = d.Length();
  V2 n{-d.y / len, d.x / len};
  // Turns the normal upwards, so the light strip falls on the upper side and the dark one on the
  // lower whichever end comes first. An upright beam has n.y 0 and is not turned; its light side
  // then depends on the order of its ends.
  if (n.y > 0) n = n * -1.f;
  c.Fill(Mask::Line(a + n * (w * 0.32f), b + n * (w * 0.32f), w * 0.3f), Shade(wood, 0.25f), 0.5f);
  c.Fill(Mask::Line(a - n * (w * 0.4f), b - n * (w * 0.4f), w * 0.2f), Shade(wood, -0.5f), 0.5f);
}

void RoofPlane(Canvas& c, V2 knee, float side, uint32_t seed) {
  float edgeX = side < 0 ? -20.f : 1300.f;
  // How far the knee must be scaled to reach an edge 20 pixels outside the picture: on the left
  // -660 / -310 = 2.13, which puts front at about (-20, 251).
  float s = (edgeX - kVanish.x) / (knee.x - kVanish.x);
  V2 front = kVanish + (knee - kVanish) * s;
  Mask plane = Mask::Polygon({knee, kApex, {kApex.x, -20}, {edgeX, -20}, front});
  c.Fill(plane,
         Paint::Linear(kApex, knee, Hex(0x4a2f1d), Hex(0x6b4429)).Noise(0.15f, 40, seed, 0.5f));
  // Starts at 1 and stops before 12, as those ends are the plane's own borders. Tripling the
  // distance carries each seam out of the picture, and the intersection trims it to the plane.
  for (int i = 1; i < 12; ++i) {
    V2 p = V2::Lerp(knee, kApex, float(i) / 12.f);
    Mask seam = Mask::Stroke({p, kVanish + (p - kVanish) * 3.f}, 1.5f, 4.f);
    seam.Intersect(plane);
    c.Fill(seam, Hex(0x2a1a10), 0.6f);
  }
}

// Both knee points must share one x, since the scale found for the top is used for the bottom too.
void KneeWall(Canvas& c, V2 kneeTop, V2 kneeBottom, float edgeX, uint32_t seed) {
  float s = (edgeX - kVanish.x) / (kneeTop.x - kVanish.x);
  V2 frontTop = kVanish + (kneeTop - kVanish) * s,
     frontBottom = kVanish + (kneeBottom - kVanish) * s;
  Mask wall = Mask::Polygon({kneeTop, frontTop, frontBottom, kneeBottom});
  c.Fill(wall, Paint::Linear(kneeTop, frontTop, Shade(kWood, -0.35f), Shade(kWood, -0.15f))
                   .Noise(0.15f, 30, seed, 0.2f));
  // Equal steps in depth, not in x, give the perspective: on the left wall the first two gaps are
  // about 81 pixels apart and the last two about 25. Dividing the width by depth also makes nearer
  // gaps wider.
  for (float depth = 1.f / s; depth < 1.f; depth += 0.07f) {
    float x = kVanish.x + (kneeTop.x - kVanish.x) / depth;
    Mask gap = Mask::Rect(x, 0, 2.5f / depth, 720);
    gap.Intersect(wall);
    c.Fill(gap, Hex(0x24160c), 0.7f);
  }
}

void Chest(Canvas& c, float x, float y, float w, float h) {
  c.Shadow(Mask::Rect(x, y + h - 10, w, 16), 10, 4, 12, 0.5f);
  Rgba wood = Hex(0x7b4a28), iron = Hex(0x4b4540);
  float lid = h * 0.38f;
  Mask front = Mask::Rect(x, y + lid, w, h - lid);
  Planks(c, x, y + lid, w, h - lid, (h - lid) / 3, wood, 41, false);
  // The control points lie above y, but the curve goes only three quarters of the way to them and
  // peaks at y + 0.1 * lid, so the lid stays inside the chest's box.
  Mask top =
      Mask::Polygon(Path({x, y + lid})
                        .Curve({x, y - lid * 0.2f}, {x + w, y - lid * 0.2f}, {x + w, y + lid})
                        .Points());
  Cylinder(c, top, Shade(wood, 0.05f), x, x + w, 0.25f, 0.4f);
  for (int i = 0; i < 3; ++i) {
    float bx = x + w * (0.12f + 0.38f * float(i));
    Mask band = Mask::Rect(bx, y, w * 0.06f, h);
    // Cutting with body and lid together makes the bands follow the lid's curve.
    band.Intersect(Union(front, top));
    Volume(c, band, iron, 2, 0.3f, 0.4f);
  }
  c.Fill(Mask::Line({x, y + lid}, {x + w, y + lid}, 4), Hex(0x2a1a10));
  // Painted over the seam, so the lock bridges lid and body; the keyhole follows on top.
  Mask plate = Mask::RoundRect(x + w / 2 - 16, y + lid - 6, 32, 36, 5);
  Volume(c, plate, Hex(0xc99a3a), 3, 0.4f, 0.4f);
  c.Fill(Mask::Circle({x + w / 2, y + lid + 10}, 4), Hex(0x1a1008));
  c.Fill(Mask::Rect(x + w / 2 - 1.5f, y + lid + 10, 3, 10), Hex(0x1a1008));
}

void SheetedChair(Canvas& c) {
  // The two left legs end 6 pixels lower than the right ones. They come first so that the cloth
  // hides their tops.
  for (float x : {384.f, 420.f, 520.f, 548.f}) {
    float y = x < 500 ? 566.f : 560.f;
    Cylinder(c, Mask::Polygon({{x - 5, y - 26}, {x + 5, y - 26}, {x + 3, y}, {x - 3, y}}),
             Hex(0x4a2a14), x - 5, x + 5);
  }
  // Back, arms and seat under one cloth whose hem hangs in soft folds.
  Path p({372, 540});
  p.Curve({364, 500}, {366, 430}, {392, 400}).Curve({414, 376}, {466, 376}, {486, 402});
  p.Curve({496, 416}, {498, 440}, {500, 452}).Curve({520, 446}, {548, 448}, {556, 470});
  p.Curve({566, 494}, {560, 520}, {562, 540});
  // Runs the hem from right to left. The curves end at y 542 while their control points alternate
  // between 552 and 536, which makes the edge wave; the polygon closes the short rest to the
  // starting point.
  for (int i = 0; i < 7; ++i)
    p.Quad({552 - float(i) * 27, i % 2 ? 536.f : 552.f}, {538 - float(i) * 24, 542});
  Mask sheet = Mask::Polygon(p.Points());
  c.Shadow(sheet, 14, 6, 14, 0.45f);
  Volume(c, sheet,
         Paint::Linear({380, 400}, {560, 560}, Hex(0xe8e0cf), Hex(0x9c9283)).Noise(0.06f, 30, 77),
         14, 0.3f, 0.4f);
  for (auto fold : {std::vector<V2>{{412, 420}, {424, 480}, {414, 540}},
                    std::vector<V2>{{488, 456}, {500, 500}, {494, 544}},
                    std::vector<V2>{{520, 470}, {530, 505}, {526, 540}}})
    c.Fill(Mask::Stroke(fold, 6, 2).Blurred(4), Hex(0x7a7062), 0.4f);
  c.Fill(Mask::Stroke({{372, 470}, {420, 462}, {500, 456}}, 5, 3).Blurred(4), Hex(0x7a7062), 0.35f);
}

void Painting(Canvas& c, float x, float y, float w, float h) {
  // The corners are a few pixels out of square, so the picture hangs crooked; inner is skewed to
  // match.
  std::vector<V2> frame{{x + 8, y}, {x + w, y + 6}, {x + w - 4, y + h}, {x, y + h}};
  c.Shadow(Mask::Polygon(frame), 10, 6, 10, 0.5f);
  Volume(c, Mask::Polygon(frame), Hex(0xb08a3a), 4, 0.4f, 0.5f);
  std::vector<V2> inner{
      {x + 20, y + 14}, {x + w - 12, y + 19}, {x + w - 15, y + h - 12}, {x + 13, y + h - 12}};
  // A canvas of full size lets the scene use the same coordinates as the wall. It is clipped
  // before being drawn, so only the part inside the frame reaches the room.
  Canvas art(c.Width(), c.Height());
  art.FillAll(Paint::Linear({0, y}, {0, y + h}, Hex(0x8fb8d8), Hex(0xe8d8a8)));
  art.Fill(Mask::Polygon(Ridge(x, x + w, y + h * 0.62f, 24, 40, 5, y + h)), Hex(0x6a8a4a));
  art.Fill(Mask::Circle({x + w * 0.7f, y + h * 0.35f}, 10), Hex(0xfff0c0));
  art.Clip(Mask::Polygon(inner));
  c.Draw(art, 0, 0);
  c.Fill(Mask::Polygon(inner), Hex(0x3a2a10), 0.15f);
}

void BookStack(Canvas& c, V2 at) {
  const Rgba cols[] = {Hex(0x7a2a2a), Hex(0x2f4a6a), Hex(0x3a5a3a), Hex(0x8a6a3a)};
  c.Shadow(Mask::Ellipse(at + V2{10, 0}, 70, 10), 0, 0, 8, 0.45f);
  for (int i = 0; i < 4; ++i) {
    // The point given is the middle of the stack's foot. Books are 16 high at steps of 18, each 12
    // narrower than the one below, and shifted 4 pixels left or right in turn.
    float w = 120 - float(i) * 12, y = at.y - float(i + 1) * 18,
          x = at.x - w / 2 + float(i % 2) * 8 - 4;
    Volume(c, Mask::RoundRect(x, y, w, 16, 3), cols[i], 3, 0.3f, 0.45f);
    c.Fill(Mask::Rect(x + w - 10, y + 3, 8, 10), Hex(0xf2e6c8), 0.8f);
  }
}

void Shelf(Canvas& c, float x, float y, float w) {
  c.Shadow(Mask::Rect(x, y, w, 14), 6, 10, 10, 0.45f);
  // Insets both brackets 20 pixels from the ends: the right one starts at w - 36 and is 16 wide.
  // The board is painted later and covers their top edge.
  for (float bx : {x + 20, x + w - 36}) {
    Mask bracket = Mask::Polygon({{bx, y + 12}, {bx + 16, y + 12}, {bx + 16, y + 56}});
    c.Fill(bracket, Hex(0x5a3820));
  }
  Mask board = Mask::Rect(x, y, w, 14);
  c.Fill(board, Paint(Hex(0xa26c42)).Grain(0.15f, 3, 9));
  c.Fill(Mask::Rect(x, y, w, 3), Hex(0xc99068));
  c.Fill(Mask::Rect(x, y + 12, w, 2), Hex(0x3a2210));
}

void Skylight(Canvas& c) {
  // Corners go round the pane: lower and upper at the far end, then upper and lower at the near
  // end. The crossbars below join the middles of opposite sides and rely on this order.
  std::vector<V2> q{RoofPoint(kKneeR, 0.3f, 1.3f), RoofPoint(kKneeR, 0.7f, 1.3f),
                    RoofPoint(kKneeR, 0.7f, 1.72f), RoofPoint(kKneeR, 0.3f, 1.72f)};
  Mask glass = Mask::Polygon(q);
  c.Fill(glass, Paint::Linear(q[1], q[3], Hex(0x9fd4f7), Hex(0xe9f7ff)));
  Rng rng(5);
  Canvas clouds(c.Width(), c.Height());
  Cloud(clouds, {880, 120}, 60, rng);
  Cloud(clouds, {960, 60}, 40, rng);
  clouds.Clip(glass);
  c.Draw(clouds, 0, 0);
  std::vector<V2> frame = q;
  // Repeats the first corner so that the stroke closes the frame.
  frame.push_back(q[0]);
  c.Fill(Mask::Stroke(frame, 14), Hex(0x3a2414));
  c.Fill(Mask::Line(V2::Lerp(q[0], q[1], 0.5f), V2::Lerp(q[3], q[2], 0.5f), 7), Hex(0x3a2414));
  c.Fill(Mask::Line(V2::Lerp(q[0], q[3], 0.5f), V2::Lerp(q[1], q[2], 0.5f), 7), Hex(0x3a2414));
  // Leaves the pane's upper edge and widens towards the floor; the dust motes use the same outline
  // so they stay in the light.
  std::vector<V2> beam{q[1], q[2], {930, 720}, {560, 720}, {520, 640}};
  LightBeam(c, beam, {860, 120}, {700, 720}, Hex(0xffe9b0), 0.6f);
  c.Fill(Mask::Ellipse({740, 670}, 190, 42).Blurred(30), Hex(0xffe2a0), 0.5f, Blend::Add);
  Motes(c, beam, 70, 3);
}

void Oculus(Canvas& c, V2 at, float r) {
  // The glass covers all but the outer 12 pixels of this disc, which remain as the frame.
  c.Fill(Mask::Circle(at, r + 12), Hex(0x3a2414));
  c.Fill(Mask::Circle(at, r),
         Paint::Radial(at + V2{-r * 0.3f, -r * 0.3f}, r * 1.4f, Hex(0xfff3cf), Hex(0xb8d8ec)));
  c.Fill(Mask::Line({at.x - r, at.y}, {at.x + r, at.y}, 6), Hex(0x3a2414));
  c.Fill(Mask::Line({at.x, at.y - r}, {at.x, at.y + r}, 6), Hex(0x3a2414));
  Glow(c, at, r * 3, Hex(0xffd890), 0.35f);
}

void Lantern(Canvas& c, V2 hook) {
  c.Fill(Mask::Line(hook, hook + V2{0, 70}, 2), Hex(0x2a2420));
  // Everything but the cord and ring is placed from this centre. The ring lies 76 below the hook
  // with radius 6, so its top meets the cord's end at 70.
  V2 b = hook + V2{0, 100};
  Glow(c, b, 150, Hex(0xffc870), 0.5f);
  c.Fill(
      Mask::Polygon(
          {{b.x - 14, b.y - 28}, {b.x + 14, b.y - 28}, {b.x + 20, b.y - 22}, {b.x - 20, b.y - 22}}),
      Hex(0x3b3430));
  c.Fill(Mask::RoundRect(b.x - 16, b.y - 22, 32, 40, 6),
         Paint::Radial(b, 26, Hex(0xfff6c0), Hex(0xf0a030)));
  // Offsets are left edges of 3-pixel bars: flush left, centred, and flush right on the 32-pixel
  // glass.
  for (float dx : {-16.f, -1.5f, 13.f})
    c.Fill(Mask::Rect(b.x + dx, b.y - 22, 3, 40), Hex(0x3b3430));
  c.Fill(Mask::RoundRect(b.x - 20, b.y + 16, 40, 8, 3), Hex(0x3b3430));
  c.Fill(Mask::Ring(hook + V2{0, 76}, 6, 2.5f), Hex(0x3b3430));
}

// Spans a quarter circle below the corner, to the left when dirX is -1. Spokes and strands use the
// same five angles, so the strands bend exactly on the spokes.
void Cobweb(Canvas& c, V2 corner, float size, float dirX) {
  for (int i = 0; i < 5; ++i) {
    float a = float(i) / 4 * kPi / 2;
    c.Fill(Mask::Line(corner, corner + V2{dirX * std::cos(a) * size, std::sin(a) * size}, 1),
           Hex(0xe8e8e8), 0.35f);
  }
  for (float k : {0.35f, 0.6f, 0.85f}) {
    std::vector<V2> strand;
    for (int i = 0; i <= 4; ++i) {
      float a = float(i) / 4 * kPi / 2;
      strand.push_back(corner + V2{dirX * std::cos(a) * size * k, std::sin(a) * size * k});
    }
    c.Fill(Mask::Stroke(strand, 1), Hex(0xe8e8e8), 0.3f);
  }
}

}  // namespace

Canvas DrawAttic() {
  Canvas c(kLevelW, kLevelH);
  c.FillAll(Hex(0x2a1a10));
  PerspectiveFloor(c, kWallBL.y, kVanish, Hex(0x9a6a42), 12, 21);
  Mask back = Mask::Polygon({kWallBL, kKneeL, kApex, kKneeR, kWallBR});
  Planks(c, 320, 100, 640, 470, 44, Hex(0x93613b), 3, true);
  // The planks fill a rectangle larger than the gabled wall; this covers what sticks out with the
  // background colour.
  Mask outsideBack = Mask::Rect(300, 90, 680, 480);
  outsideBack.Subtract(back);
  c.Fill(outsideBack, Hex(0x2a1a10));
  c.Fill(back, Paint::Radial({640, 300}, 420, Hex(0x000000, 0), Hex(0x1a0e06, 0.55f)));
  Oculus(c, {640, 250}, 44);
  RoofPlane(c, kKneeL, -1, 11);
  RoofPlane(c, kKneeR, 1, 12);
  KneeWall(c, kKneeL, kWallBL, 0, 31);
  KneeWall(c, kKneeR, kWallBR, 1280, 32);
  Beam(c, kKneeL, kWallBL, 16, Hex(0x5a3820), 1);
  Beam(c, kKneeR, kWallBR, 16, Hex(0x5a3820), 2);
  Beam(c, {330, 560}, {950, 560}, 10, Hex(0x4a2c18), 3);
  Skylight(c);
  // Goes from the back wall forward so that nearer rafters cover farther ones, with widths growing
  // by the same factor as the distance. They follow the skylight because the right one at 1.45
  // crosses its pane.
  for (float s : {1.f, 1.45f, 2.1f, 3.2f}) {
    Beam(c, RoofPoint(kKneeL, 0, s), RoofPoint(kKneeL, 1, s), 16 * s, kWood, uint32_t(s * 10));
    Beam(c, RoofPoint(kKneeR, 0, s), RoofPoint(kKneeR, 1, s), 16 * s, kWood, uint32_t(s * 10) + 1);
  }
  Beam(c, kApex, {640, -40}, 26, Shade(kWood, -0.1f), 9);
  // Uses the same 1.45 as the second pair of rafters, so the tie's ends rest on them at about
  // (393, 161) and (887, 161). The lantern hooks in 12 below its centre line, just inside the
  // 26-pixel beam.
  V2 tieL = RoofPoint(kKneeL, 0.45f, 1.45f), tieR = RoofPoint(kKneeR, 0.45f, 1.45f);
  Beam(c, tieL, tieR, 26, Shade(kWood, 0.05f), 17);
  Lantern(c, {560, tieL.y + 12});
  Shelf(c, 740, 420, 190);
  Painting(c, 770, 452, 130, 108);
  SheetedChair(c);
  BookStack(c, {640, 610});
  Chest(c, 70, 560, 250, 130);
  Crate(c, 1010, 540, 170, 150, Hex(0xa0764a), 51);
  // Stands on the crate before it: 420 + 120 = 540, that one's top.
  Crate(c, 1050, 420, 120, 120, Hex(0x8f6a42), 52);
  Cobweb(c, kApex + V2{-14, 16}, 70, -1);
  Cobweb(c, kKneeR + V2{-8, 6}, 60, -1);
  // Comes last so that it darkens the edges of everything painted.
  c.Vignette(0.55f);
  //c.Texture(0.04f, 3, 99);
  return c;
}

}  // namespace hr::artgen
