/*
 * Paints ten household objects, each in its own function with fixed pixel coordinates, and lists
 * them in a table with a name and a canvas size. The functions share only constants and a gold
 * paint, so they can run in any order. Within a function the order matters: parts go from back to
 * front, and a later part often hides the raw end of an earlier one. Parts are usually masks
 * joined or cut to shape, shaded, and then given details clipped to the same mask.
 */
#include <cmath>

#include "tools/artgen/Objects.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

const Rgba kGold = Hex(0xe2b23c);
const Rgba kBrass = Hex(0xc99a3a);

// A vertical gradient in canvas pixels: light, kGold at 45%, dark. From 150 to 184 it reaches
// kGold at y 165.3. Callers pass roughly the part's own upper and lower edge, so that the part
// shows the full range.
Paint GoldPaint(float top, float bottom) {
  return Paint::Linear({0, top}, {0, bottom},
                       {{0, Hex(0xfbe38a)}, {0.45f, kGold}, {1, Hex(0x9a6a12)}});
}

void Key(Canvas& c) {
  Mask bow = Mask::Circle({44, 50}, 33);
  bow.Subtract(Mask::Circle({44, 50}, 15));
  // The lobes sit 30 from the centre with radius 10, so they reach in to 20 and stay clear of the
  // hole's 15. The side towards the shaft gets none.
  for (float a : {-2.2f, 2.2f, kPi})
    bow.Unite(Mask::Circle({44 + 30 * std::cos(a), 50 + 30 * std::sin(a)}, 10));
  bow.Subtract(Mask::Circle({44, 50}, 15));
  Mask shaft = Mask::RoundRect(72, 43, 104, 14, 6);
  shaft.Unite(Mask::RoundRect(72, 36, 12, 28, 4));
  shaft.Unite(Mask::RoundRect(90, 39, 7, 22, 3));
  // Two teeth hang at x 142..156 and 166..176. The bit starts at y 52, inside the shaft's 43..57,
  // so no gap opens between them.
  Mask bit = Mask::Polygon({{132, 52},
                            {176, 52},
                            {176, 86},
                            {166, 86},
                            {166, 74},
                            {156, 74},
                            {156, 86},
                            {142, 86},
                            {142, 72},
                            {132, 72}});
  // Joined before shading, so that Volume works on one outline and draws no edge between bow,
  // shaft and bit.
  Mask key = Union(Union(bow, shaft), bit);
  Volume(c, key, GoldPaint(15, 88), 4, 0.45f, 0.5f);
  c.Fill(Mask::Ring({44, 50}, 23, 2.5f), Hex(0x8a5e10), 0.7f);
  Gloss(c, key, {40, 26}, 16, 6, 0.6f);
  Gloss(c, key, {125, 45}, 45, 2.5f, 0.55f);
}

void Cup(Canvas& c) {
  Mask saucer = Mask::Ellipse({80, 120}, 74, 16);
  Volume(c, saucer, Paint::Linear({0, 104}, {0, 136}, Hex(0xffffff), Hex(0xc9cfdc)), 4, 0.3f,
         0.35f);
  Mask rim = Difference(Mask::Ellipse({80, 120}, 70, 14), Mask::Ellipse({80, 119}, 66, 12));
  c.Fill(rim, Hex(0x2f5fb3), 0.8f);
  c.Fill(Mask::Ellipse({80, 118}, 34, 7), Hex(0x9aa3b8), 0.35f);
  // Painted before the cup, whose wall covers the handle's inner end.
  Mask handle = Difference(Mask::Ellipse({132, 72}, 22, 21), Mask::Ellipse({132, 72}, 12, 12));
  Volume(c, handle, Hex(0xf1efe9), 3, 0.3f, 0.5f);
  Path body({26, 44});
  body.Curve({26, 84}, {40, 112}, {58, 116}).To({102, 116}).Curve({120, 112}, {134, 84}, {134, 44});
  Mask cup = Mask::Polygon(body.Points());
  // The path closes straight across at y 44; this ellipse, equally wide (26 to 134), adds the
  // rounded rim.
  cup.Unite(Mask::Ellipse({80, 44}, 54, 13));
  Cylinder(c, cup, Hex(0xf8f6f0), 26, 134, 0.5f, 0.35f);
  // An ellipse minus the same ellipse 7 pixels higher leaves a crescent, 7 thick in the middle and
  // thinning to the sides, which reads as a stripe round the cup. It is wider than the cup, hence
  // the clip.
  Mask band = Difference(Mask::Ellipse({80, 68}, 60, 14), Mask::Ellipse({80, 61}, 60, 14));
  band.Intersect(cup);
  c.Fill(band, Hex(0x2f5fb3));
  for (int i = 0; i < 5; ++i) {
    float x = 44 + float(i) * 18;
    // Lifts the outer dots to follow the stripe's bend: y is 86, 89, 92, 89, 86 for i = 0 to 4.
    Mask dot = Mask::Circle({x, 92 + std::abs(float(i) - 2) * -3}, 4);
    dot.Intersect(cup);
    c.Fill(dot, Hex(0x3d6fc4), 0.9f);
  }
  // The mouth goes over the finished wall, and the drink is a smaller ellipse, so a pale rim stays
  // visible around it.
  c.Fill(Mask::Ellipse({80, 44}, 50, 10), Hex(0xe6e2d8));
  c.Fill(Mask::Ellipse({80, 47}, 45, 7.5f),
         Paint::Linear({0, 40}, {0, 54}, Hex(0x5a2f14), Hex(0x8b4a1f)));
  c.Fill(Mask::Ellipse({70, 45}, 16, 2.5f), Hex(0xd9a066), 0.6f);
  Gloss(c, cup, {46, 70}, 6, 18, 0.7f);
}

void Candle(Canvas& c) {
  Mask dish = Mask::Ellipse({60, 170}, 48, 13);
  Mask handle = Difference(Mask::Circle({108, 160}, 13), Mask::Circle({108, 160}, 7));
  Volume(c, Union(dish, handle), GoldPaint(150, 184), 4, 0.4f, 0.5f);
  c.Fill(Mask::Ellipse({60, 166}, 38, 8), Hex(0x8a6216), 0.5f);
  Mask cup = Mask::RoundRect(42, 148, 36, 20, 6);
  Volume(c, cup, GoldPaint(148, 168), 3, 0.4f, 0.4f);
  Mask wax = Mask::RoundRect(45, 66, 30, 88, 4);
  wax.Unite(Mask::Ellipse({60, 66}, 15, 5));
  Cylinder(c, wax, Hex(0xf4e6c2), 45, 75, 0.4f, 0.3f);
  for (V2 d : {V2{49, 96}, V2{69, 84}}) {
    Mask drip = Mask::Stroke({{d.x, 66}, {d.x, d.y - 8}, {d.x + 0.5f, d.y}}, 6, 7);
    drip.Intersect(Mask::Rect(42, 64, 36, 100));
    c.Fill(drip, Hex(0xfaf0d6));
  }
  c.Fill(Mask::Ellipse({60, 66}, 13, 4), Hex(0xfff6de));
  c.Fill(Mask::Line({60, 66}, {61, 52}, 2.5f), Hex(0x2a1a10));
  // The halo fades to alpha 0 at radius 22, the same as its circle, so it ends without a visible
  // edge. The flame follows on top.
  c.Fill(Mask::Circle({61, 36}, 22),
         Paint::Radial({61, 36}, 22, Hex(0xffd27a, 0.5f), Hex(0xffb040, 0)));
  Path outer({61, 10});
  outer.Curve({66, 24}, {72, 36}, {70, 44})
      .Curve({68, 54}, {54, 54}, {52, 44})
      .Curve({50, 34}, {58, 24}, {61, 10});
  c.Fill(Mask::Polygon(outer.Points()),
         Paint::Linear({0, 10}, {0, 54}, Hex(0xffb629), Hex(0xff7a1a)));
  c.Fill(Mask::Ellipse({61, 43}, 5, 8), Hex(0xfff4c4));
  c.Fill(Mask::Ellipse({61, 50}, 4, 3), Hex(0x6a8cff), 0.7f);
}

void Book(Canvas& c) {
  // Corners of the cover, seen at an angle: a left, b far, cc right, d near. The drop below them
  // is the book's thickness, and the side faces are built by adding it to these corners, so moving
  // a corner reshapes the whole block.
  V2 a{14, 52}, b{112, 20}, cc{170, 58}, d{72, 92};
  V2 down{0, 26};
  Mask spine = Mask::Polygon({a, d, d + down, a + down});
  Volume(c, spine, Paint::Linear(a, a + down, Hex(0xa3262a), Hex(0x5c1014)), 5, 0.3f, 0.4f);
  for (float t : {0.2f, 0.8f}) {
    V2 p = V2::Lerp(a, d, t);
    c.Fill(Mask::Stroke({p + V2{0, 2}, p + V2{0, 24}}, 5), Hex(0xe6b84a));
  }
  Mask pages = Mask::Polygon({d + V2{0, 3}, cc + V2{-3, 2}, cc + V2{-3, 22}, d + V2{0, 23}});
  c.Fill(pages, Paint::Linear(d, cc, Hex(0xfbf3dc), Hex(0xe3d5b0)));
  for (int i = 1; i < 7; ++i) {
    float t = float(i) * 3.f;
    c.Fill(Mask::Line(d + V2{2, 3 + t}, cc + V2{-5, 2 + t}, 0.8f), Hex(0xb8a680), 0.7f);
  }
  // Starts at 22 below d while the pages end at 23, an overlap that keeps a gap from opening
  // between them.
  Mask lip = Mask::Polygon({d + V2{0, 22}, cc + V2{0, 20}, cc + V2{0, 26}, d + down});
  c.Fill(lip, Hex(0x7a1519));
  // The middle point of the lower end hangs to 38 against 44 on both sides, which cuts the notch
  // in the ribbon's tail.
  Mask ribbon =
      Mask::Polygon({V2::Lerp(d, cc, 0.6f) + V2{0, 20}, V2::Lerp(d, cc, 0.66f) + V2{0, 19},
                     V2::Lerp(d, cc, 0.68f) + V2{2, 44}, V2::Lerp(d, cc, 0.64f) + V2{-1, 38},
                     V2::Lerp(d, cc, 0.6f) + V2{-2, 44}});
  c.Fill(ribbon, Hex(0x2d6fb8));
  // The last of the faces, so it covers the upper edges of spine and pages.
  Mask cover = Mask::Polygon({a, b, cc, d});
  Volume(c, cover, Paint::Linear(b, d, Hex(0xd2403f), Hex(0x8d1c20)).Noise(0.08f, 6, 11), 5, 0.3f,
         0.35f);
  // Moves each corner by the fraction k towards the average of the four, (92, 55.5): at k = 0.16,
  // corner a goes from (14, 52) to (26.5, 52.6).
  auto inset = [&](float k) {
    V2 m = (a + b + cc + d) * 0.25f;
    return std::vector<V2>{V2::Lerp(a, m, k), V2::Lerp(b, m, k), V2::Lerp(cc, m, k),
                           V2::Lerp(d, m, k)};
  };
  std::vector<V2> frame = inset(0.16f);
  // The stroke follows the points as an open line, so the first corner is repeated to get the
  // fourth side.
  frame.push_back(frame.front());
  c.Fill(Mask::Stroke(frame, 2.5f), Hex(0xf0c659));
  V2 m = (a + b + cc + d) * 0.25f;
  c.Fill(Mask::Ellipse(m, 20, 11, -0.3f), Hex(0xf0c659));
  c.Fill(Mask::Ellipse(m, 13, 6.5f, -0.3f), Hex(0xb32d30));
  c.Fill(Mask::Polygon(StarPoints(m, 6, 2.5f, 4, 0)), Hex(0xf8dc84));
}

void Clock(Canvas& c) {
  V2 ctr{80, 96};
  for (float s : {-1.f, 1.f}) {
    // The upper end lies inside the body's circle, which is painted later and hides it.
    Mask leg = Mask::Stroke({{ctr.x + s * 32, 140}, {ctr.x + s * 46, 160}}, 9, 7);
    Volume(c, leg, Hex(0x8f1d1d), 2);
  }
  c.Fill(Mask::Stroke(Arc({80, 60}, 46, 36, kPi * 1.1f, kPi * 1.9f, 20), 6), Hex(0x6e6e76));
  for (float s : {-1.f, 1.f}) {
    V2 bc{80 + s * 40, 34};
    Mask bell = Mask::Ellipse(bc, 22, 18, s * 0.5f);
    // Removes what lies more than 6 pixels below the centre, leaving a dome with a flat lower
    // edge.
    bell.Subtract(Mask::Rect(bc.x - 30, bc.y + 6, 60, 30).Shifted(int(s * -4), 0));
    Volume(c, bell, Paint::Linear({0, 14}, {0, 44}, Hex(0xf3d77a), Hex(0xa47716)), 4, 0.5f, 0.5f);
  }
  c.Fill(Mask::Line({80, 38}, {80, 26}, 4), Hex(0x55555c));
  c.Fill(Mask::Circle({80, 24}, 6), Hex(0x8c8c94));
  Mask body = Mask::Circle(ctr, 58);
  Volume(c, body, Paint::Radial({62, 74}, 80, Hex(0xf0473f), Hex(0x8f1717)), 7, 0.4f, 0.5f);
  Mask face = Mask::Circle(ctr, 46);
  c.Fill(face, Paint::Radial({70, 84}, 60, Hex(0xfffdf4), Hex(0xe4dcc6)));
  c.Fill(Mask::Ring(ctr, 46, 3), Hex(0xcfa64a));
  for (int i = 0; i < 12; ++i) {
    // Angle 0 points right and y runs down, so i goes clockwise from three o'clock. Marks 0, 3, 6
    // and 9 start at 34 instead of 38 and are twice as thick.
    float a = float(i) * kPi / 6, r0 = i % 3 ? 38.f : 34.f;
    V2 dir{std::cos(a), std::sin(a)};
    c.Fill(Mask::Line(ctr + dir * r0, ctr + dir * 42, i % 3 ? 2.f : 4.f), Hex(0x3a2f28));
  }
  c.Fill(Mask::Stroke({ctr, ctr + V2{-16, -18}}, 5, 3), Hex(0x2a221d));
  // About 34 pixels long, so its tip stops where the long marks begin. The hub painted last covers
  // the point where the hands meet.
  c.Fill(Mask::Stroke({ctr, ctr + V2{24, -24}}, 4, 2), Hex(0x2a221d));
  c.Fill(Mask::Line(ctr, ctr + V2{6, 30}, 1.5f), Hex(0xc0392b));
  c.Fill(Mask::Circle(ctr, 4.5f), Hex(0xcfa64a));
  Gloss(c, face, {62, 72}, 20, 10, 0.45f, -0.6f);
}

void Lamp(Canvas& c) {
  Mask base = Mask::Ellipse({70, 172}, 42, 12);
  Volume(c, base, GoldPaint(160, 184), 4, 0.4f, 0.5f);
  Path stand({60, 170});
  stand.Curve({40, 156}, {42, 126}, {62, 118}).To({64, 96}).To({76, 96}).To({78, 118});
  stand.Curve({98, 126}, {100, 156}, {80, 170});
  Mask body = Mask::Polygon(stand.Points());
  Cylinder(c, body, kBrass, 44, 96, 0.55f, 0.45f);
  c.Fill(Mask::Ellipse({70, 142}, 16, 20), Hex(0x2e7d6b), 0.85f);
  Gloss(c, body, {56, 140}, 4, 12, 0.6f);
  // The light under the shade has to come first: it reaches y 103, while the shade's edge hangs to
  // 99 in the middle, so only a bright sliver is left below.
  c.Fill(Mask::Ellipse({70, 94}, 46, 9), Hex(0xfff2b0), 0.8f);
  c.Fill(Mask::Ellipse({70, 94}, 30, 5), Hex(0xffffff), 0.9f);
  Path shade({44, 20});
  shade.To({96, 20})
      .Curve({104, 46}, {118, 74}, {124, 94})
      .Quad({70, 104}, {16, 94})
      .Curve({22, 74}, {36, 46}, {44, 20});
  Mask sm = Mask::Polygon(shade.Points());
  Cylinder(c, sm, Hex(0xe9a23b), 16, 124, 0.45f, 0.4f);
  for (int i = 0; i < 7; ++i) {
    float t = float(i + 1) / 8;
    // Joins the same fraction of the top edge (44 to 96) and the bottom edge (16 to 124): the
    // first pleat runs from x 50.5 to 29.5, the fourth stays at 70.
    Mask pleat = Mask::Line({44 + 52 * t, 22}, {16 + 108 * t, 96}, 1.5f);
    pleat.Intersect(sm);
    c.Fill(pleat, Hex(0x9b5b14), 0.35f);
  }
  // Retraces the shade's lower curve with the same control point, so the two have to be changed
  // together.
  Mask trim = Mask::Stroke(Path({16, 94}).Quad({70, 104}, {124, 94}).Points(), 5);
  c.Fill(trim, Hex(0xb5302a));
  c.Fill(Mask::Ellipse({70, 20}, 26, 4), Hex(0xc07c22));
  c.Fill(Mask::Line({100, 96}, {100, 122}, 1.5f), Hex(0x8a6a2a));
  c.Fill(Mask::Circle({100, 124}, 3.5f), kGold);
}

void Bell(Canvas& c) {
  Mask handle = Mask::RoundRect(60, 14, 20, 40, 8);
  Cylinder(c, handle, Hex(0x8a4b22), 60, 80, 0.4f, 0.5f);
  Mask knob = Mask::Circle({70, 16}, 13);
  Volume(c, knob, Paint::Radial({64, 10}, 18, Hex(0xb76a34), Hex(0x6a3414)), 4, 0.4f, 0.5f);
  c.Fill(Mask::RoundRect(56, 50, 28, 8, 3), Hex(0xd9ac45));
  // Painted before the body and lip. Its lower part shows beneath the lip, which ends at y 152,
  // and a darker circle drawn later links it to the mouth.
  Mask clapper = Mask::Circle({70, 156}, 9);
  Volume(c, clapper, Hex(0x6d5a3c), 3);
  // Only the right half is written out, starting and ending on the axis x = 70; MirrorX supplies
  // the left. The widest point, 128, mirrors to 2 * 70 - 128 = 12, which gives the limits passed
  // to Cylinder.
  Path half({70, 56});
  half.Curve({92, 56}, {100, 72}, {102, 96}).Curve({104, 120}, {112, 134}, {128, 142});
  half.To({70, 148}).MirrorX(70);
  Mask body = Mask::Polygon(half.Points());
  Cylinder(c, body, kGold, 12, 128, 0.55f, 0.5f);
  Mask lip = Mask::Ellipse({70, 142}, 58, 10);
  c.Fill(lip, Paint::Linear({12, 0}, {128, 0}, Hex(0xf6d77c), Hex(0x8c6210)));
  c.Fill(Mask::Ellipse({70, 143}, 50, 6.5f), Hex(0x3a2608));
  c.Fill(Mask::Circle({70, 150}, 7), Hex(0x5d4a30));
  Mask band = Mask::Stroke(Path({30, 124}).Quad({70, 134}, {110, 124}).Points(), 3);
  band.Intersect(body);
  c.Fill(band, Hex(0x8c6210), 0.8f);
  Gloss(c, body, {50, 98}, 5, 26, 0.55f, 0.35f);
}

void Vase(Canvas& c) {
  // Again a right half, here about x = 65: the widest point, 117, mirrors to 13. A wider belly
  // needs the Cylinder limits below changed too.
  Path p({65, 10});
  p.To({88, 10}).Curve({84, 22}, {80, 32}, {82, 44}).Curve({86, 58}, {116, 72}, {117, 110});
  p.Curve({118, 142}, {96, 160}, {92, 172}).To({96, 184}).To({65, 184});
  Mask body = Mask::Polygon(p.MirrorX(65).Points());
  Cylinder(c, body, Hex(0xf5f6fb), 13, 117, 0.5f, 0.35f);
  auto band = [&](float y0, float y1, Rgba col) {
    // A strip across the whole canvas, cut to the body, so a band is as wide as the vase at its
    // height.
    Mask m = Mask::Rect(0, y0, 130, y1 - y0);
    m.Intersect(body);
    c.Fill(m, col);
  };
  band(16, 22, Hex(0x1f4f9c));
  band(52, 60, Hex(0x1f4f9c));
  band(150, 158, Hex(0x1f4f9c));
  band(170, 184, Hex(0x1f4f9c));
  Rgba blue = Hex(0x2c62b8);
  for (int i = 0; i < 5; ++i) {
    // Starts at the top and steps by 72 degrees, so petal 0 sits at (65, 88). The petal is turned
    // by the same angle, which points its long axis away from the middle.
    float a = float(i) * 2 * kPi / 5 - kPi / 2;
    Mask petal = Mask::Ellipse({65 + 18 * std::cos(a), 106 + 18 * std::sin(a)}, 11, 6.5f, a);
    petal.Intersect(body);
    c.Fill(petal, blue);
  }
  c.Fill(Mask::Circle({65, 106}, 7), Hex(0x1f4f9c));
  for (float s : {-1.f, 1.f}) {
    Mask leaf = Mask::Ellipse({65 + s * 38, 96}, 11, 4, s * 0.8f);
    leaf.Unite(Mask::Ellipse({65 + s * 36, 124}, 11, 4, -s * 0.7f));
    leaf.Intersect(body);
    c.Fill(leaf, blue, 0.85f);
  }
  // Shade over the painted pattern so it reads as wrapped around the belly.
  Mask dark = body;
  // The copy moved 8 pixels left uncovers the right side, and the blur lets the remaining shade
  // fade in instead of starting at a line.
  dark.Subtract(body.Shifted(-8, 0).Blurred(16));
  c.Fill(dark, Hex(0x1b2440), 0.35f);
  c.Fill(Mask::Ellipse({65, 11}, 22, 4), Hex(0x1a2745));
  Gloss(c, body, {40, 100}, 5, 24, 0.6f);
}

void Bottle(Canvas& c) {
  // Right half about x = 50; the widest point, 84, mirrors to 16.
  Path p({50, 30});
  p.To({62, 30}).To({62, 36}).To({59, 38}).To({59, 70}).Curve({60, 88}, {84, 92}, {84, 112});
  p.To({84, 184}).Quad({84, 192}, {76, 192}).To({50, 192});
  Mask glass = Mask::Polygon(p.MirrorX(50).Points());
  Cylinder(c, glass, Hex(0x2f8f4e), 16, 84, 0.45f, 0.55f);
  Mask wine = Mask::Rect(0, 104, 100, 100);
  // Clipping to a glass outline shrunk by 3 pixels leaves a rim of clear glass around the wine.
  wine.Intersect(glass.Eroded(3));
  c.Fill(wine, Hex(0x103a1e), 0.45f);
  Mask cork = Mask::RoundRect(41, 8, 18, 26, 3);
  Cylinder(c, cork, Hex(0xc49a64), 41, 59, 0.35f, 0.4f);
  c.Fill(Mask::Ellipse({50, 9}, 9, 2.5f), Hex(0xdcb98a));
  Mask label = Mask::Rect(17, 124, 66, 44);
  label.Intersect(glass);
  // Takes the glass's limits, 16 and 84, instead of the label's own, so the label is lit as part
  // of the same round surface.
  Cylinder(c, label, Hex(0xf3e9cc), 16, 84, 0.3f, 0.35f);
  // The inner rectangle is 2 pixels in on each side, which leaves a 2-pixel border.
  Mask frame = Difference(Mask::Rect(22, 129, 56, 34), Mask::Rect(24, 131, 52, 30));
  c.Fill(frame, Hex(0xa8322c));
  c.Fill(Mask::Ellipse({50, 141}, 14, 6), Hex(0xa8322c));
  c.Fill(Mask::Line({34, 154}, {66, 154}, 2), Hex(0x4a3b2a), 0.8f);
  c.Fill(Mask::RoundRect(38, 36, 24, 6, 2), Hex(0xd2b04a));
  Gloss(c, glass, {30, 150}, 3.5f, 34, 0.65f);
  Gloss(c, glass, {46, 60}, 2, 14, 0.5f);
}

void Hat(Canvas& c) {
  Mask brim = Mask::Ellipse({90, 116}, 84, 20);
  brim.Subtract(Mask::Ellipse({90, 104}, 62, 12));
  brim.Unite(Mask::Ellipse({90, 118}, 70, 13));
  Volume(c, brim, Paint::Linear({0, 96}, {0, 136}, Hex(0x4a4d5e), Hex(0x15161d)), 5, 0.35f, 0.5f);
  Path crown({48, 112});
  crown.Curve({48, 80}, {46, 50}, {50, 24}).To({130, 24}).Curve({134, 50}, {132, 80}, {132, 112});
  crown.Quad({90, 126}, {48, 112});
  Mask cm = Mask::Polygon(crown.Points());
  Cylinder(c, cm, Hex(0x343746), 46, 134, 0.35f, 0.5f);
  // Both edges sag in the middle, by 6 and 7 pixels, much as the crown's foot does, so the band
  // seems to run round the hat.
  Mask band = Mask::Polygon(
      Path({48, 86}).Quad({90, 98}, {132, 86}).To({132, 108}).Quad({90, 122}, {48, 108}).Points());
  band.Intersect(cm);
  Cylinder(c, band, Hex(0xb3262d), 46, 134, 0.35f, 0.45f);
  Mask bow = Mask::Polygon({{58, 94}, {76, 100}, {76, 114}, {58, 116}});
  // Written at x 78..94 and moved to 64..80, so this loop overlaps the left one and the knot at x
  // 70 covers the crossing.
  bow.Unite(Mask::Polygon({{94, 100}, {78, 100}, {78, 114}, {94, 116}}).Shifted(-14, 0));
  c.Fill(bow, Hex(0x8a1a20));
  c.Fill(Mask::Circle({70, 106}, 5), Hex(0xd23a40));
  Mask top = Mask::Ellipse({90, 25}, 40, 9);
  c.Fill(top, Paint::Linear({50, 0}, {130, 0}, Hex(0x5a5e72), Hex(0x25272f)));
  Gloss(c, cm, {66, 60}, 5, 26, 0.3f);
  c.Fill(Mask::Polygon(StarPoints({116, 70}, 7, 2, 4, 0)), Hex(0xffffff), 0.7f);
}

}  // namespace

std::vector<ObjectArt> HouseholdObjects() {
  // The coordinates in a function do not scale with its canvas, so a size changed here needs the
  // drawing changed to match.
  return {{"key", 190, 104, Key},   {"cup", 160, 144, Cup},     {"candle", 124, 192, Candle},
          {"book", 184, 136, Book}, {"clock", 160, 172, Clock}, {"lamp", 140, 192, Lamp},
          {"bell", 140, 172, Bell}, {"vase", 130, 192, Vase},   {"bottle", 100, 200, Bottle},
          {"hat", 180, 144, Hat}};
}

}  // namespace hr::artgen
