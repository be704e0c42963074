/*
 * Draws eight small pictures from hard-coded coordinates and lists them by name. A drawing
 * function builds masks, trims them against a main silhouette where needed, and paints them onto
 * the Canvas from back to front, so the order of the calls decides what ends up on top. The
 * functions share no state beyond the canvas they are given. NatureObjects pairs them with their
 * names and dimensions, and AllObjects appends that list to the household one.
 */
#include <cmath>

#include "tools/artgen/Objects.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// Turns p about the origin by a radians; callers add their own base point afterwards.
V2 Rotate(V2 p, float a) {
  return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

void Coin(Canvas& c) {
  Mask edge = Mask::Ellipse({67, 70}, 56, 54);
  c.Fill(edge, Paint::Linear({10, 0}, {124, 0}, Hex(0xb0801a), Hex(0x6e4a08)));
  for (int i = 0; i < 40; ++i) {
    float a = float(i) * kPi / 20;
    V2 p{67 + 55 * std::cos(a), 70 + 53 * std::sin(a)};
    // On the left the face reaches x = 8, beyond the rim's 11, so ridges there would be painted
    // over. The rim shows on the right and lower side, because the face sits 5 units back on both
    // axes.
    if (p.x < 60) continue;
    c.Fill(Mask::Line(p, p + V2{std::cos(a) * -3, std::sin(a) * -3}, 1.2f), Hex(0x4e3406), 0.6f);
  }
  Mask face = Mask::Ellipse({62, 65}, 54, 53);
  Volume(c, face, Paint::Radial({48, 48}, 80, Hex(0xffe58a), Hex(0xc18d1c)), 6, 0.45f, 0.5f);
  c.Fill(Mask::Ring({62, 65}, 44, 3), Hex(0xa0730f), 0.8f);
  // The beads lie about 48 from the centre, between the ring, which ends at 45.5, and the edge of
  // the face at 53 to 54.
  for (int i = 0; i < 28; ++i) {
    float a = float(i) * 2 * kPi / 28;
    c.Fill(Mask::Circle({62 + 48.5f * std::cos(a), 65 + 48 * std::sin(a)}, 1.6f), Hex(0xfff1b8),
           0.9f);
  }
  Mask star = Mask::Polygon(StarPoints({62, 66}, 28, 12, 5));
  // Goes down before the star, which then covers all but the offset part.
  c.Shadow(star, 2, 2, 2, 0.5f, Hex(0x7a5208));
  Volume(c, star, Hex(0xf5c842), 2, 0.6f, 0.4f);
  Gloss(c, face, {42, 38}, 18, 8, 0.45f, -0.6f);
}

void Shell(Canvas& c) {
  V2 hinge{80, 132};
  constexpr int kRibs = 9;
  // The fan runs from about 194 to 346 degrees, so it opens towards smaller y and stops some 14
  // degrees short of horizontal on both sides.
  float a0 = kPi * 1.08f, a1 = kPi * 1.92f;
  std::vector<V2> outline{hinge};
  for (int i = 0; i <= kRibs * 12; ++i) {
    float t = float(i) / float(kRibs * 12), a = a0 + (a1 - a0) * t;
    // Zero at the borders between ribs and 1 at their middles, which gives one scallop per rib; 12
    // samples per rib keep it smooth.
    float lobe = std::abs(std::sin(t * kRibs * kPi));
    // The cubic term shortens the fan near its ends: r is 106 at the middle and 80 at both ends.
    // The 0.82 on x below narrows the whole fan, and ribs, grooves and growth lines must use the
    // same factor to line up.
    float r = 98 + 8 * lobe - 18 * std::pow(std::abs(t - 0.5f) * 2, 3.f);
    outline.push_back(hinge + V2{std::cos(a) * r * 0.82f, std::sin(a) * r});
  }
  Mask shell = Mask::Polygon(outline);
  Mask ears = Mask::Polygon({{hinge.x - 30, hinge.y - 12},
                             {hinge.x + 30, hinge.y - 12},
                             {hinge.x + 22, hinge.y + 6},
                             {hinge.x - 22, hinge.y + 6}});
  Volume(c, ears, Hex(0xe9967a), 3, 0.3f, 0.5f);
  Volume(c, shell, Paint::Radial(hinge, 110, Hex(0xffd8b8), Hex(0xee8a72)), 6, 0.35f, 0.45f);
  for (int i = 0; i < kRibs; ++i) {
    // The wedge spans 28% of a rib's angle on both sides of its middle, leaving the rest free for
    // the groove between ribs.
    float t = (float(i) + 0.5f) / kRibs, a = a0 + (a1 - a0) * t, da = (a1 - a0) / kRibs * 0.28f;
    std::vector<V2> wedge{hinge + V2{std::cos(a) * 8, std::sin(a) * 8}};
    for (float s : {-1.f, 1.f})
      wedge.push_back(hinge + V2{std::cos(a + s * da) * 110 * 0.82f, std::sin(a + s * da) * 110});
    Mask rib = Mask::Polygon(wedge);
    rib.Intersect(shell);
    c.Fill(rib, Hex(0xfff1e2), 0.55f);
    float ga = a + (a1 - a0) / kRibs * 0.5f;
    // Nine ribs have eight borders between them; the last one has no groove after it.
    if (i + 1 < kRibs) {
      Mask groove =
          Mask::Line(hinge, hinge + V2{std::cos(ga) * 100 * 0.82f, std::sin(ga) * 100}, 2.5f);
      groove.Intersect(shell);
      c.Fill(groove.Blurred(1), Hex(0xa2453a), 0.55f);
    }
  }
  for (float r : {40.f, 62.f, 82.f}) {
    Mask growth = Mask::Stroke(Arc(hinge, r * 0.82f, r, a0, a1, 40), 1.5f);
    growth.Intersect(shell);
    c.Fill(growth, Hex(0xb85a48), 0.35f);
  }
}

void StarObject(Canvas& c) {
  V2 ctr{75, 80};
  std::vector<V2> pts = StarPoints(ctr, 70, 30, 5);
  Mask star = Mask::Polygon(pts);
  // A solid base under the facets. Neighbouring triangles are both partly transparent along a
  // shared edge, and the background would show through there without it.
  c.Fill(star, Hex(0xe0a91e));
  for (size_t i = 0; i < pts.size(); ++i) {
    V2 p = pts[i], q = pts[(i + 1) % pts.size()];
    V2 mid = (p + q) * 0.5f - ctr;
    // Facets facing the upper left are lighter. The first has its midpoint near (9, -47) from the
    // centre, so the sum is about -38 and lit about 0.98.
    float lit = Clamp01(0.5f - (mid.x + mid.y) / 80.f);
    Rgba col = Mix(Hex(0xc07d0c), Hex(0xffe680), lit);
    // An arm consists of one even and one odd facet, so shading the odd ones separately makes a
    // crease along its middle.
    c.Fill(Mask::Polygon({ctr, p, q}), i % 2 ? Shade(col, -0.1f) : col);
  }
  c.Fill(Mask::Circle(ctr, 9).Blurred(5), Hex(0xfff6c8), 0.7f);
  c.Fill(Mask::Polygon(StarPoints({44, 40}, 12, 2.5f, 4, 0)), Hex(0xffffff), 0.85f);
}

void Leaf(Canvas& c) {
  float ang = -kPi / 4;
  V2 base{38, 122};
  // Maps leaf coordinates to the canvas: x runs along the midrib from the base and y across it. At
  // -45 degrees the tip (132, 0) lands near (131, 29).
  auto at = [&](float x, float y) { return base + Rotate({x, y}, ang); };
  Path p(at(0, 0));
  // Out along one side to the tip and back along the other, ending where it began.
  p.Curve(at(24, -46), at(90, -44), at(132, 0)).Curve(at(90, 44), at(24, 46), at(0, 0));
  Mask leaf = Mask::Polygon(p.Points());
  Volume(c, leaf,
         Paint::Linear(at(0, 0), at(132, 0),
                       {{0, Hex(0x6aa23a)}, {0.55f, Hex(0xc9b53a)}, {1, Hex(0xe06a2a)}}),
         5, 0.3f, 0.4f);
  c.Fill(Mask::Stroke({at(-30, 8), at(-12, 3), at(0, 0)}, 5, 4), Hex(0x6d5a2c));
  c.Fill(Mask::Stroke({at(0, 0), at(66, -2), at(124, 0)}, 3.5f, 1), Hex(0xf6efb0), 0.8f);
  for (int i = 1; i < 6; ++i) {
    float x = float(i) * 20;
    // Side veins are longest near the middle: reach is 22 at x = 20, 30 at 40 and 60, and 14 at
    // 100.
    float reach = 34 - std::abs(x - 50) * 0.4f;
    for (float s : {-1.f, 1.f}) {
      Mask vein =
          Mask::Stroke({at(x, 0), at(x + 12, s * reach * 0.55f), at(x + 22, s * reach)}, 2, 0.6f);
      vein.Intersect(leaf);
      c.Fill(vein, Hex(0xf6efb0), 0.55f);
    }
  }
  Gloss(c, leaf, at(50, -14), 22, 6, 0.3f, ang);
}

void RingObject(Canvas& c) {
  V2 ctr{75, 90};
  // Moving the hole 3 units towards larger y makes the band 15 thick at the far side and 9 at the
  // near side.
  Mask band = Difference(Mask::Ellipse(ctr, 56, 42), Mask::Ellipse(ctr + V2{0, 3}, 42, 30));
  // Back and front are cut at y = 90, a whole pixel boundary, so no row is shared between them and
  // the split leaves no half-covered seam.
  Mask back = Intersection(band, Mask::Rect(0, 0, 150, ctr.y));
  Mask front = Difference(band, Mask::Rect(0, 0, 150, ctr.y));
  c.Fill(back, Paint::Linear({0, 48}, {0, 90}, Hex(0x9c6e12), Hex(0xcf9f32)));
  Volume(c, front, Paint::Linear({0, 90}, {0, 134}, Hex(0xfbe07a), Hex(0xa57412)), 4, 0.5f, 0.5f);
  Gloss(c, front, {44, 112}, 12, 4, 0.7f, 0.5f);
  Mask setting = Mask::Polygon({{56, 52}, {94, 52}, {86, 66}, {64, 66}});
  Volume(c, setting, Hex(0xd9a73a), 3);
  V2 g{75, 34};
  std::vector<V2> gem{{g.x - 26, g.y},
                      {g.x - 16, g.y - 14},
                      {g.x + 16, g.y - 14},
                      {g.x + 26, g.y},
                      {g.x, g.y + 26}};
  // The whole gem is filled first. The facets that follow leave out the upper right triangle,
  // where this colour stays visible.
  c.Fill(Mask::Polygon(gem), Hex(0x7fb7e6));
  c.Fill(
      Mask::Polygon({{g.x - 16, g.y - 14}, {g.x + 16, g.y - 14}, {g.x + 8, g.y}, {g.x - 8, g.y}}),
      Hex(0xe8f6ff));
  c.Fill(Mask::Polygon({{g.x - 26, g.y}, {g.x - 8, g.y}, {g.x, g.y + 26}}), Hex(0xb9defa));
  c.Fill(Mask::Polygon({{g.x + 26, g.y}, {g.x + 8, g.y}, {g.x, g.y + 26}}), Hex(0x3f7fc0));
  c.Fill(Mask::Polygon({{g.x - 8, g.y}, {g.x + 8, g.y}, {g.x, g.y + 26}}), Hex(0x6fa8dc));
  c.Fill(Mask::Polygon({{g.x - 26, g.y}, {g.x - 16, g.y - 14}, {g.x - 8, g.y}}), Hex(0xa6d2f5));
  c.Fill(Mask::Polygon(StarPoints({g.x - 9, g.y - 9}, 11, 2, 4, 0)), Hex(0xffffff));
}

void Ball(Canvas& c) {
  V2 ctr{75, 76};
  float r = 66;
  Mask ball = Mask::Circle(ctr, r);
  V2 pole{58, 42};
  const Rgba cols[] = {Hex(0xe8412f), Hex(0xfaf6ea), Hex(0xf6c928),
                       Hex(0x2f7fd0), Hex(0xfaf6ea), Hex(0x3fae5a)};
  for (int k = 0; k < 6; ++k) {
    float t0 = float(k) * kPi / 3 + 0.3f, t1 = t0 + kPi / 3;
    // Seams end 4 units outside the ball and the panel is cut back to it later, so the ball's own
    // smooth edge is used instead of the 12-step arc.
    V2 e0 = ctr + V2{std::cos(t0), std::sin(t0)} * (r + 4),
       e1 = ctr + V2{std::cos(t1), std::sin(t1)} * (r + 4);
    // Pushes the control point sideways by 18% of the seam's length, which curves the seams the
    // same way around the pole.
    auto bend = [&](V2 e) {
      V2 d = e - pole;
      return (pole + e) * 0.5f + V2{-d.y, d.x} * 0.18f;
    };
    Path lune(pole);
    lune.Quad(bend(e0), e0);
    for (V2 p : Arc(ctr, r + 4, r + 4, t0, t1, 12)) lune.To(p);
    // The second seam is built from the pole outwards and then walked backwards. That makes it the
    // same curve as the next panel's first seam, so neighbours meet without gaps or overlap.
    std::vector<V2> back = Path(pole).Quad(bend(e1), e1).Points();
    for (size_t i = back.size(); i-- > 0;) lune.To(back[i]);
    Mask m = Mask::Polygon(lune.Points());
    m.Intersect(ball);
    c.Fill(m, cols[k]);
  }
  // Covers the point where all six panels meet.
  c.Fill(Mask::Ellipse(pole, 11, 9, -0.5f), Hex(0xfaf6ea));
  Mask shade = ball;
  // Removing a blurred copy moved up and left leaves a soft crescent of shade on the lower right.
  shade.Subtract(Mask::Circle(ctr + V2{-12, -12}, r).Blurred(30));
  c.Fill(shade, Hex(0x1a1030), 0.55f);
  c.Fill(Mask::Circle(ctr, r).Blurred(1),
         Paint::Radial({52, 50}, 90, Hex(0xffffff, 0.0f), Hex(0x000000, 0.15f)));
  Gloss(c, ball, {46, 40}, 16, 10, 0.75f, -0.6f);
}

void Feather(Canvas& c) {
  V2 p0{26, 192}, p1{40, 120}, p2{70, 60}, p3{100, 10};
  // 40 steps plus the start give 41 points, indices 0 to 40. The fixed indices used below for
  // notches, eye and wisps rely on this count.
  std::vector<V2> shaft = Path(p0).Curve(p1, p2, p3, 40).Points();
  std::vector<V2> left, right;
  for (size_t i = 0; i < shaft.size(); ++i) {
    float t = float(i) / float(shaft.size() - 1);
    // The last point has no successor, so it reuses the direction of the segment before it.
    V2 d = i + 1 < shaft.size() ? shaft[i + 1] - shaft[i] : shaft[i] - shaft[i - 1];
    float len = d.Length();
    V2 n{-d.y / len, d.x / len};
    // The first 18% of the shaft stays bare, which covers points 0 to 7. Beyond it the half-width
    // swells from about 3 to about 22 near t = 0.6 and narrows to about 3 at the tip. The right
    // side gets 80% of that.
    float w =
        t < 0.18f ? 0 : std::sin((t - 0.18f) / 0.82f * kPi * 0.92f + 0.1f) * 26 * (1.1f - t * 0.4f);
    left.push_back(shaft[i] + n * w + d * (-0.0f));
    right.push_back(shaft[i] - n * (w * 0.8f));
  }
  std::vector<V2> outline = left;
  // Reversed, so the outline goes up one side and down the other instead of crossing itself.
  for (size_t i = right.size(); i-- > 0;) outline.push_back(right[i]);
  Mask vane = Mask::Polygon(outline);
  // Cuts narrow triangles from the edge in to the shaft, giving the vane a split on either side.
  vane.Subtract(Mask::Polygon({left[22], left[24] + V2{6, 6}, shaft[23]}));
  vane.Subtract(Mask::Polygon({right[30], right[32] + V2{-4, 6}, shaft[31]}));
  Volume(c, vane,
         Paint::Linear(p0, p3, {{0, Hex(0xf2ead8)}, {0.3f, Hex(0x5aa7c9)}, {1, Hex(0x1d4f86)}}), 6,
         0.3f, 0.4f);
  // Point 8 is the first where the vane has width. Barbs end three points further along the edge,
  // so they slant towards the tip; the index is clamped because the last ones would run past the
  // end.
  for (size_t i = 8; i < shaft.size(); i += 2) {
    for (const auto* side : {&left, &right}) {
      V2 a = shaft[i], b = (*side)[std::min(i + 3, side->size() - 1)];
      Mask barb = Mask::Line(a, V2::Lerp(a, b, 0.97f), 0.9f);
      barb.Intersect(vane);
      c.Fill(barb, Hex(0x0f2d4f), 0.35f);
    }
  }
  Mask eye = Mask::Ellipse(shaft[33], 10, 14, 0.6f);
  eye.Intersect(vane);
  c.Fill(eye, Hex(0x123a66), 0.6f);
  // Downy wisps at the base curl away from the quill.
  for (int i = 0; i < 12; ++i) {
    // Two wisps per shaft point, one to either side, on points 2 to 7, just below the start of the
    // vane. Lengths cycle through 10, 14 and 18.
    V2 a = shaft[size_t(2 + i / 2)];
    float s = i % 2 ? 1.f : -1.f, len = 10 + float(i % 3) * 4;
    Path wisp(a);
    wisp.Quad(a + V2{s * len * 0.6f, -len * 0.5f}, a + V2{s * len, len * 0.1f}, 6);
    c.Fill(Mask::Stroke(wisp.Points(), 1.6f, 0.4f), Hex(0xf4eee0), 0.55f);
  }
  // Painted last so that the quill covers the inner ends of barbs and wisps.
  c.Fill(Mask::Stroke(shaft, 4, 1.2f), Hex(0xf7f1e1));
}

void Apple(Canvas& c) {
  // Describes the right half from the top dip to the bottom one. Both ends lie on x = 70, so
  // MirrorX(70) closes the outline without a step.
  Path p({70, 42});
  p.Curve({86, 26}, {130, 30}, {131, 76}).Curve({132, 116}, {106, 144}, {88, 142});
  p.Curve({80, 141}, {76, 137}, {70, 138}).MirrorX(70);
  Mask apple = Mask::Polygon(p.Points());
  Volume(
      c, apple,
      Paint::Radial({52, 60}, 100, {{0, Hex(0xf0653f)}, {0.5f, Hex(0xd42a22)}, {1, Hex(0x7e1212)}}),
      9, 0.3f, 0.5f);
  // Blurred before it is intersected, so the glow cannot spill past the apple. The streaks below
  // are trimmed first and blurred afterwards, which softens their cut ends.
  Mask blush = Mask::Ellipse({98, 64}, 20, 26).Blurred(14);
  blush.Intersect(apple);
  c.Fill(blush, Hex(0xf2c14a), 0.35f);
  for (int i = 0; i < 6; ++i) {
    Mask streak = Mask::Stroke({{58.f + float(i) * 9, 56}, {54.f + float(i) * 10, 120}}, 2.5f, 1);
    streak.Intersect(apple);
    c.Fill(streak.Blurred(1.5f), Hex(0xffd27a), 0.18f);
  }
  c.Fill(Mask::Ellipse({70, 44}, 9, 4).Blurred(3), Hex(0x5a0e0e), 0.6f);
  c.Fill(Mask::Stroke(Path({70, 44}).Quad({70, 24}, {80, 10}).Points(), 5, 3.5f), Hex(0x6b4420));
  Path leaf({76, 26});
  leaf.Curve({86, 8}, {110, 6}, {122, 14}).Curve({108, 30}, {88, 32}, {76, 26});
  Mask lm = Mask::Polygon(leaf.Points());
  Volume(c, lm, Paint::Linear({76, 26}, {122, 14}, Hex(0x4f9a2f), Hex(0x9bd04a)), 3, 0.3f, 0.4f);
  c.Fill(Mask::Stroke(Path({78, 25}).Quad({98, 16}, {118, 14}).Points(), 1.2f), Hex(0x2f6a1f),
         0.6f);
  Gloss(c, apple, {46, 64}, 8, 15, 0.65f, 0.4f);
}

}  // namespace

// The drawings use fixed coordinates and do not ask the canvas for its size, so changing the
// numbers in a row does not rescale its picture.
std::vector<ObjectArt> NatureObjects() {
  return {{"coin", 130, 130, Coin},       {"shell", 160, 150, Shell},
          {"star", 150, 150, StarObject}, {"leaf", 160, 160, Leaf},
          {"ring", 150, 140, RingObject}, {"ball", 150, 150, Ball},
          {"feather", 130, 200, Feather}, {"apple", 140, 150, Apple}};
}

std::vector<ObjectArt> AllObjects() {
  std::vector<ObjectArt> all = HouseholdObjects();
  // The temporary list lives until the loop ends, so its entries can be moved out instead of
  // copied. Household objects keep their place at the front.
  for (auto& o : NatureObjects()) all.push_back(std::move(o));
  return all;
}

}  // namespace hr::artgen
