/*
 * Paints a world map and its pins, and hands them to the output as PNGs plus a JSON list of route
 * coordinates. AddMapJobs queues the work; DrawMap paints back to front, so the order of its fills
 * decides what hides what. kRoute is shared by the path, the landmarks, the clearings among the
 * trees and the exported points. The coast, river, lake and farmland are kept after painting and
 * tested again when trees are scattered. Coordinates are pixels, with y growing downwards.
 */
#include <cmath>
#include <string>

#include "tools/artgen/Output.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

constexpr int kMapW = 2400, kMapH = 1350;

// name is written out as the point's location in points.json, and at is its pixel position on the
// map. Landmarks refers to these entries by index, so inserting or reordering one moves the wrong
// drawing unless the indices there change too.
struct RoutePoint {
  const char* name;
  V2 at;
};
// Catalogue order; the map's route runs through these in turn.
const RoutePoint kRoute[] = {{"Attic", {330, 1090}},   {"Library", {720, 930}},
                             {"Garden", {560, 620}},   {"Bridge", {940, 470}},
                             {"Kitchen", {1290, 660}}, {"Harbour", {1700, 900}},
                             {"Market", {1600, 430}},  {"Cellar", {2010, 250}}};

// The curve passes through each control point, since at t = 0 the formula reduces to p1. The last
// point is added once at the end, so joints aren't doubled: the 8 route points at 40 steps give 7
// * 40 + 1 = 281 points. pts must not be empty, because back() is read.
std::vector<V2> CatmullRom(const std::vector<V2>& pts, int steps) {
  std::vector<V2> out;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    V2 p0 = pts[i ? i - 1 : 0], p1 = pts[i], p2 = pts[i + 1],
       p3 = pts[std::min(i + 2, pts.size() - 1)];
    for (int s = 0; s < steps; ++s) {
      float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
      out.push_back((p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                     (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(pts.back());
  return out;
}

// Control points start above the top edge at y = -20 and end below the bottom at 1370, so the
// shore leaves the picture at both ends. They run from top to bottom, which DrawMap relies on when
// it closes them into the sea.
std::vector<V2> Coast() {
  std::vector<V2> ctrl{{2260, -20}, {2120, 300},  {1930, 640},
                       {1830, 900}, {1720, 1150}, {1580, 1370}};
  std::vector<V2> line = CatmullRom(ctrl, 40);
  for (size_t i = 0; i < line.size(); ++i)
    line[i].x += (Fbm(float(i) * 6, 0, 60, 9, 4) - 0.5f) * 90;
  return line;
}

// Measures to the line's points, not to the segments between them, so it suits densely sampled
// curves; with sparse points the middle of a segment could count as far away. An empty line is
// near nothing.
bool NearAny(V2 p, const std::vector<V2>& line, float d) {
  for (V2 q : line)
    if ((p - q).Length() < d) return true;
  return false;
}

// at is the foot of the trunk. For s = 20 the trunk rises 12 pixels and the crown, of radius 12
// and centred 18 up, starts 6 above the ground, so it overlaps the trunk and must be painted after
// it.
void MapTree(Canvas& c, V2 at, float s, Rgba leaf) {
  c.Fill(Mask::Ellipse(at + V2{s * 0.5f, 0}, s * 0.8f, s * 0.25f), Hex(0x203018), 0.3f);
  c.Fill(Mask::Rect(at.x - s * 0.1f, at.y - s * 0.6f, s * 0.2f, s * 0.6f), Hex(0x5a3a22));
  Mask crown = Mask::Circle(at + V2{0, -s * 0.9f}, s * 0.6f);
  c.Fill(crown, Paint::Radial(at + V2{-s * 0.25f, -s * 1.15f}, s, Shade(leaf, 0.25f),
                              Shade(leaf, -0.35f)));
}

void Mountain(Canvas& c, V2 base, float w, float h) {
  V2 peak{base.x + w * 0.05f, base.y - h};
  c.Fill(Mask::Polygon({{base.x - w / 2, base.y}, peak, {base.x + w / 2, base.y}}), Hex(0x8a8272));
  c.Fill(Mask::Polygon({peak, {base.x + w / 2, base.y}, {base.x + w * 0.1f, base.y}}),
         Hex(0x5e574c));
  std::vector<V2> snow{peak,
                       V2::Lerp(peak, {base.x + w / 2, base.y}, 0.3f),
                       {peak.x + w * 0.05f, peak.y + h * 0.28f},
                       {peak.x - w * 0.05f, peak.y + h * 0.34f},
                       V2::Lerp(peak, {base.x - w / 2, base.y}, 0.3f)};
  c.Fill(Mask::Polygon(snow), Hex(0xf6f6f2));
}

void House(Canvas& c, V2 at, float s, Rgba wall, Rgba roof) {
  c.Fill(Mask::Ellipse(at + V2{s * 0.3f, 0}, s * 1.1f, s * 0.25f), Hex(0x203018), 0.3f);
  c.Fill(Mask::Rect(at.x - s * 0.6f, at.y - s * 0.8f, s * 1.2f, s * 0.8f), wall);
  c.Fill(Mask::Rect(at.x + s * 0.1f, at.y - s * 0.8f, s * 0.5f, s * 0.8f), Shade(wall, -0.2f));
  c.Fill(Mask::Polygon({{at.x - s * 0.75f, at.y - s * 0.75f},
                        {at.x, at.y - s * 1.4f},
                        {at.x + s * 0.75f, at.y - s * 0.75f}}),
         roof);
  c.Fill(Mask::Rect(at.x - s * 0.15f, at.y - s * 0.4f, s * 0.3f, s * 0.4f), Hex(0x4a2e1a));
}

void Landmarks(Canvas& c) {
  // Each landmark is anchored to a route point plus an offset that moves it off that point. Index
  // 3, the bridge, is absent here because DrawMap paints it directly.
  auto off = [](int i, V2 d) { return kRoute[i].at + d; };
  House(c, off(0, {-70, -20}), 50, Hex(0xf1e4c4), Hex(0xa8432e));
  House(c, off(0, {60, -40}), 36, Hex(0xe8d8b0), Hex(0x8a3a2a));
  V2 lib = off(1, {90, -30});
  c.Fill(Mask::Rect(lib.x - 60, lib.y - 70, 120, 70), Hex(0xe6dcc8));
  c.Fill(Mask::Polygon({{lib.x - 70, lib.y - 70}, {lib.x, lib.y - 110}, {lib.x + 70, lib.y - 70}}),
         Hex(0x5a6a8a));
  for (int i = 0; i < 5; ++i)
    c.Fill(Mask::Rect(lib.x - 50 + float(i) * 24, lib.y - 62, 8, 62), Hex(0xb8ae98));
  V2 gar = off(2, {-110, -10});
  c.Fill(Mask::Ellipse(gar, 80, 40), Hex(0x5a9a3e));
  for (int i = 0; i < 14; ++i)
    c.Fill(Mask::Circle(gar + V2{std::cos(float(i)) * 60, std::sin(float(i) * 1.7f) * 26}, 7),
           i % 3 ? Hex(0xe8453a) : Hex(0xf6c928));
  V2 kit = off(4, {90, -20});
  House(c, kit, 56, Hex(0xf4e6c2), Hex(0xb3553a));
  c.Fill(Mask::Rect(kit.x + 20, kit.y - 90, 14, 30), Hex(0x7a4a3a));
  for (int i = 0; i < 3; ++i)
    c.Fill(Mask::Circle(kit + V2{30 + float(i) * 10, -105 - float(i) * 18}, 8 + float(i) * 3)
               .Blurred(3),
           Hex(0xf0f0f0), 0.7f);
  V2 har = off(5, {120, 40});
  c.Fill(Mask::Rect(har.x - 60, har.y - 8, 140, 16), Hex(0x8a5a34));
  for (float dx : {-20.f, 50.f}) {
    V2 b = har + V2{dx, 50};
    c.Fill(
        Mask::Polygon(
            {{b.x - 26, b.y - 8}, {b.x + 26, b.y - 8}, {b.x + 18, b.y + 4}, {b.x - 18, b.y + 4}}),
        Hex(0xd8342c));
    c.Fill(Mask::Polygon({{b.x, b.y - 50}, {b.x, b.y - 10}, {b.x + 24, b.y - 10}}), Hex(0xfaf6ea));
  }
  V2 mar = off(6, {-120, -20});
  const Rgba tents[] = {Hex(0xd8342c), Hex(0x2f6fb8), Hex(0xf6c928)};
  for (int i = 0; i < 3; ++i) {
    V2 t = mar + V2{float(i) * 64 - 64, float(i % 2) * 20};
    c.Fill(Mask::Ellipse(t + V2{8, 0}, 40, 8), Hex(0x203018), 0.3f);
    c.Fill(Mask::Polygon({{t.x - 34, t.y}, {t.x, t.y - 56}, {t.x + 34, t.y}}), tents[i]);
    c.Fill(Mask::Polygon({{t.x, t.y}, {t.x, t.y - 56}, {t.x + 34, t.y}}), Shade(tents[i], -0.25f));
    c.Fill(Mask::Polygon({{t.x - 8, t.y}, {t.x, t.y - 22}, {t.x + 8, t.y}}), Hex(0x3a2a1a));
  }
  V2 cas = off(7, {-130, 10});
  c.Fill(Mask::Ellipse(cas + V2{20, 0}, 110, 16), Hex(0x203018), 0.3f);
  c.Fill(Mask::Rect(cas.x - 60, cas.y - 70, 120, 70),
         Paint::Linear({cas.x - 60, 0}, {cas.x + 60, 0}, Hex(0xb0a898), Hex(0x7a7264)));
  // The first and last battlements span -60 to -48 and 50 to 62, inside the towers at -70 to -44
  // and 50 to 76. The towers come later and cover them, so four remain visible.
  for (int i = 0; i < 6; ++i)
    c.Fill(Mask::Rect(cas.x - 60 + float(i) * 22, cas.y - 82, 12, 14), Hex(0x9a9284));
  for (float dx : {-70.f, 50.f}) {
    c.Fill(Mask::Rect(cas.x + dx, cas.y - 110, 26, 110),
           Paint::Linear({cas.x + dx, 0}, {cas.x + dx + 26, 0}, Hex(0xa8a090), Hex(0x6a6456)));
    c.Fill(Mask::Polygon({{cas.x + dx - 6, cas.y - 110},
                          {cas.x + dx + 13, cas.y - 145},
                          {cas.x + dx + 32, cas.y - 110}}),
           Hex(0x5a4a6a));
    c.Fill(Mask::RoundRect(cas.x + dx + 9, cas.y - 90, 8, 14, 4), Hex(0x2a2220));
  }
  c.Fill(Mask::Line({cas.x + 63, cas.y - 145}, {cas.x + 63, cas.y - 170}, 2), Hex(0x3a3030));
  c.Fill(Mask::Polygon(
             {{cas.x + 64, cas.y - 170}, {cas.x + 86, cas.y - 164}, {cas.x + 64, cas.y - 158}}),
         Hex(0xd8342c));
  c.Fill(Mask::RoundRect(cas.x - 14, cas.y - 40, 28, 40, 12), Hex(0x3a2a1a));
}

Canvas DrawMap() {
  Canvas c(kMapW, kMapH);
  c.FillAll(Paint::Radial({1000, 700}, 1600, Hex(0x9cc86a), Hex(0x6a9a4a)).Noise(0.12f, 220, 3));
  std::vector<V2> coast = Coast();
  std::vector<V2> sea = coast;
  // The coast ends at the bottom, so the bottom corner has to come first; swapping these two would
  // make the outline cross itself.
  sea.push_back({2420, 1370});
  sea.push_back({2420, -20});
  Mask seaMask = Mask::Polygon(sea);
  // The sand straddles the shore, and the sea painted next hides its outer half, leaving a beach
  // on the land side.
  c.Fill(Mask::Stroke(coast, 60).Blurred(8), Hex(0xe8d8a0));
  c.Fill(seaMask,
         Paint::Linear({1800, 0}, {2400, 0}, Hex(0x5fb0d8), Hex(0x2f7fb0)).Noise(0.08f, 120, 4));
  Rng waves(6);
  for (int i = 0; i < 70; ++i) {
    V2 p{waves.Range(1700, 2400), waves.Range(0, 1350)};
    if (seaMask.At(int(p.x), int(p.y)) < 1 || NearAny(p, coast, 50)) continue;
    c.Fill(Mask::Stroke(Path({p.x - 20, p.y})
                            .Quad({p.x - 10, p.y - 8}, {p.x, p.y})
                            .Quad({p.x + 10, p.y - 8}, {p.x + 20, p.y})
                            .Points(),
                        3),
           Hex(0xe6f4fa), 0.7f);
  }
  std::vector<V2> river =
      CatmullRom({{380, 120}, {600, 300}, {940, 470}, {1250, 530}, {1520, 650}, {1880, 770}}, 30);
  c.Fill(Mask::Stroke(river, 18, 50), Hex(0x3f8fc0));
  c.Fill(Mask::Stroke(river, 6, 16), Hex(0x8fd0f0), 0.6f);
  // Coming after the river, the mountains hide parts of its upper course. The highest just fits: i
  // = 3 has its base at 260 and a height of 260, which puts the peak at y = 0.
  for (int i = 0; i < 9; ++i)
    Mountain(c, {120.f + float(i) * 110, 260.f + float(i % 3) * 40}, 220, 200 + float(i % 2) * 60);
  Mask lake = Mask::Polygon(Path({1000, 1060})
                                .Curve({1020, 980}, {1220, 960}, {1290, 1030})
                                .Curve({1340, 1100}, {1180, 1160}, {1080, 1140})
                                .Curve({1010, 1130}, {990, 1100}, {1000, 1060})
                                .Points());
  c.Fill(lake.Dilated(8).Blurred(4), Hex(0xe8d8a0));
  c.Fill(lake, Paint::Radial({1160, 1050}, 200, Hex(0x7fc0e0), Hex(0x3f8fc0)));
  Rng fields(3);
  const Rgba crops[] = {Hex(0xd8c060), Hex(0xb8d070), Hex(0xc8a050), Hex(0x90c060)};
  Mask farmland;
  for (V2 f : {V2{180, 1230}, V2{560, 1230}, V2{1150, 800}, V2{1500, 1150}}) {
    // Reserves the whole group as one block so that no tree grows in the gaps between fields. The
    // six fields reach from -92 to 184 across and -38 to 88 down from f, inside this rectangle's
    // -100 to 190 and -50 to 100.
    farmland.Unite(Mask::Rect(f.x - 100, f.y - 50, 290, 150));
    for (int i = 0; i < 6; ++i) {
      V2 o = f + V2{float(i % 3) * 92 - 92, float(i / 3) * 62 - 30};
      std::vector<V2> quad{o, o + V2{86, -8}, o + V2{92, 48}, o + V2{6, 56}};
      c.Fill(Mask::Polygon(quad), Paint(crops[fields.Int(0, 3)]).Noise(0.08f, 10, uint32_t(i)),
             0.85f);
      for (int k = 1; k < 5; ++k)
        c.Fill(Mask::Line(V2::Lerp(quad[0], quad[3], float(k) / 5),
                          V2::Lerp(quad[1], quad[2], float(k) / 5), 1.5f),
               Hex(0x6a7a3a), 0.35f);
    }
  }
  for (V2 h : {V2{1400, 300}, V2{1850, 500}, V2{760, 1200}, V2{1300, 880}, V2{220, 760}}) {
    Mask hill = Intersection(Mask::Ellipse(h, 120, 70), Mask::Rect(h.x - 130, h.y - 80, 260, 80));
    c.Fill(hill,
           Paint::Linear({h.x - 120, h.y - 70}, {h.x + 120, h.y}, Hex(0xa8d078), Hex(0x5a8a3a)),
           0.8f);
  }
  std::vector<V2> points;
  for (const RoutePoint& p : kRoute) points.push_back(p.at);
  std::vector<V2> route = CatmullRom(points, 40);
  Rng trees(8);
  // Scatters by trial: 3000 candidates are drawn and the unsuitable ones dropped. Size and colour
  // are drawn only for trees that are kept, so changing one exclusion shifts the random numbers,
  // and with them the trees, from there on.
  for (int i = 0; i < 3000; ++i) {
    V2 p{trees.Range(40, 2360), trees.Range(300, 1330)};
    if (seaMask.At(int(p.x), int(p.y)) > 0 || lake.At(int(p.x), int(p.y)) > 0 ||
        farmland.At(int(p.x), int(p.y)) > 0 || NearAny(p, coast, 60) || NearAny(p, river, 50) ||
        NearAny(p, route, 70))
      continue;
    bool landmark = false;
    for (V2 q : points) landmark |= (p - q).Length() < 220;
    if (landmark) continue;
    float cluster = Fbm(p.x, p.y, 260, 12, 3);
    if (cluster < 0.5f) continue;
    MapTree(c, p, trees.Range(16, 24), trees.Chance(0.5f) ? Hex(0x3f7a32) : Hex(0x4f8a3a));
  }
  c.Fill(Mask::Stroke(route, 22), Hex(0x7a5a3a), 0.5f);
  Dashes(c, route, 20, 16, 10, Hex(0xf4e2b0));
  // Centred on (940, 470), which is the bridge's route point and also a control point of the
  // river. Moving the bridge means changing all three places.
  c.Fill(Mask::Rect(900, 440, 80, 60), Hex(0x9a8a74));
  c.Fill(Mask::Rect(900, 440, 80, 10), Hex(0xc8b89a));
  c.Fill(Mask::Rect(900, 490, 80, 10), Hex(0x6a5e4e));
  Landmarks(c);
  CompassRose(c, {2230, 1170}, 90);
  c.Vignette(0.35f);
  Mask border = Difference(Mask::Rect(0, 0, kMapW, kMapH),
                           Mask::RoundRect(24, 24, kMapW - 48, kMapH - 48, 20));
  c.Fill(border, Paint(Hex(0x6a4a2a)).Grain(0.15f, 6, 2));
  c.Fill(Mask::Stroke({{34, 34},
                       {kMapW - 34.f, 34},
                       {kMapW - 34.f, kMapH - 34.f},
                       {34, kMapH - 34.f},
                       {34, 34}},
                      4),
         Hex(0xd9b45a));
  return c;
}

// A map pin in the rim's colour, its shadow below; the face goes on its disc at (48, 46).
Mask Pin(Canvas& c, Rgba rim) {
  c.Shadow(Mask::Ellipse({48, 104}, 22, 6), 0, 0, 4, 0.45f);
  // The tail's upper corners are 26 from the centre line at y = 74, where the circle still reaches
  // about 28.6 to each side, so they vanish inside it and the outline has no step.
  Mask pin = Union(Mask::Circle({48, 46}, 40), Mask::Polygon({{22, 74}, {74, 74}, {48, 106}}));
  Volume(c, pin, Paint::Linear({0, 6}, {0, 106}, Shade(rim, 0.3f), Shade(rim, -0.35f)), 4, 0.4f,
         0.5f);
  return pin;
}

// glyph 0 draws a star, 1 a padlock and any other value a tick. Paint order is pin, disc, glyph,
// then gloss across the lot; Outlined runs last to take in the finished picture.
Canvas Marker(Rgba face, Rgba rim, int glyph) {
  Canvas c(96, 112);
  V2 ctr{48, 46};
  Mask pin = Pin(c, rim);
  Mask disc = Mask::Circle(ctr, 30);
  Volume(c, disc, Paint::Radial({40, 36}, 44, Shade(face, 0.35f), Shade(face, -0.2f)), 4, 0.35f,
         0.45f);
  if (glyph == 0) {
    Volume(c, Mask::Polygon(StarPoints(ctr, 22, 9, 5)), Hex(0xfff2b0), 2, 0.4f, 0.3f);
  } else if (glyph == 1) {
    // The cut starts at the ring's centre, y = 40, leaving just the upper arc as the shackle; the
    // lock body starts at the same height and hides the ends.
    c.Fill(Mask::Ring({48, 40}, 9, 5).Subtract(Mask::Rect(30, 40, 40, 20)), Hex(0x3a3a40));
    Volume(c, Mask::RoundRect(34, 40, 28, 22, 4), Hex(0x5a5a62), 2);
    c.Fill(Mask::Circle({48, 49}, 3.5f), Hex(0x1a1a1e));
  } else {
    c.Fill(Mask::Stroke({{32, 47}, {44, 59}, {66, 34}}, 9), Hex(0xffffff));
  }
  Gloss(c, pin, {34, 22}, 14, 7, 0.45f, -0.5f);
  return Outlined(c);
}

// The bunch's map picture: a pin carrying three small discs, one per gathered location.
Canvas BunchMarker(Rgba face, Rgba rim) {
  Canvas c(96, 112);
  Mask pin = Pin(c, rim);
  for (V2 d : {V2{36, 36}, V2{60, 36}, V2{48, 58}})
    Volume(c, Mask::Circle(d, 11), Paint::Radial(d - V2{3, 3}, 16, Shade(face, 0.35f), face), 2,
           0.35f, 0.4f);
  Gloss(c, pin, {34, 22}, 14, 7, 0.45f, -0.5f);
  return Outlined(c);
}

// The opened bunch's backdrop: a parchment card with a gilt rim, 4:3.
Canvas BunchBack() {
  Canvas c(640, 480);
  Mask card = Mask::RoundRect(8, 8, 624, 464, 36);
  c.Shadow(card, 0, 6, 10, 0.4f);
  c.Fill(card, Paint::Radial({320, 220}, 420, Hex(0xf6e7c4), Hex(0xd8bd8a)).Grain(0.12f, 5, 3));
  c.Fill(Difference(card, Mask::RoundRect(22, 22, 596, 436, 26)), Hex(0x8a6234));
  c.Fill(Difference(Mask::RoundRect(26, 26, 588, 428, 24), Mask::RoundRect(32, 32, 576, 416, 20)),
         Hex(0xd9b45a));
  return c;
}

}  // namespace

// Only queues the work; nothing is drawn until a job is called. The jobs capture nothing and don't
// use each other's results, so their order doesn't matter.
void AddMapJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Output& out) { out.Png("Images/Map/map.png", DrawMap()); });
  jobs.push_back([](Output& out) {
    out.Png("Images/Map/point.png", Marker(Hex(0xf2b630), Hex(0xc0392b), 0));
    out.Png("Images/Map/point_locked.png", Marker(Hex(0x9a9aa2), Hex(0x6a6a72), 1));
    out.Png("Images/Map/point_done.png", Marker(Hex(0x4fb04a), Hex(0x2f7a3a), 2));
    out.Png("Images/Map/bunch.png", BunchMarker(Hex(0xf2e6c0), Hex(0x7a4ab0)));
    out.Png("Images/Map/bunch_active.png", BunchMarker(Hex(0xf2b630), Hex(0xc0392b)));
    out.Png("Images/Map/bunch_back.png", BunchBack());
    // Built by hand, so width and height must be kept equal to kMapW and kMapH. Names go in
    // unescaped and must not contain quotes or backslashes.
    std::string json = "{\n  \"width\": 2400,\n  \"height\": 1350,\n  \"points\": [\n";
    for (size_t i = 0; i < std::size(kRoute); ++i)
      json += std::string("    {\"location\": \"") + kRoute[i].name +
              "\", \"x\": " + std::to_string(int(kRoute[i].at.x)) +
              ", \"y\": " + std::to_string(int(kRoute[i].at.y)) + "}" +
              (i + 1 < std::size(kRoute) ? ",\n" : "\n");
    out.Bytes("Images/Map/points.json", json + "  ]\n}\n");
  });
}

}  // namespace hr::artgen
