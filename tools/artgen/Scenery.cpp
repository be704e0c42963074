/*
 * Draws the reusable parts of location pictures onto a caller's canvas, from skies and trees to
 * barrels and water. Most functions build a Mask, fill it with a colour or Paint and layer shade
 * and light over it, so the order of the fills decides what covers what. Random detail comes from
 * an Rng seeded inside the function, except in Cloud, which advances the caller's. Adding,
 * removing or reordering random draws therefore changes the picture that a given seed produces.
 */
#include "tools/artgen/Scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Shading.h"

namespace hr::artgen {

// The middle stop is 60 percent mixed at 70 percent of the way down, so the colour changes faster
// near the horizon. Below horizonY the gradient stays at the horizon colour.
void Sky(Canvas& c, Rgba top, Rgba horizon, float horizonY) {
  c.FillAll(Paint::Linear({0, 0}, {0, horizonY},
                          {{0, top}, {0.7f, Mix(top, horizon, 0.6f)}, {1, horizon}}));
}

void Cloud(Canvas& c, V2 at, float size, Rng& rng, float opacity) {
  Mask m = Mask::Ellipse(at, size, size * 0.28f);
  int puffs = 4 + rng.Int(0, 3);
  for (int i = 0; i < puffs; ++i) {
    // t is the centre of each puff's slot in -1..1, so four puffs sit at -0.75, -0.25, 0.25 and
    // 0.75. The radius shrinks with t squared, from 0.42 of the size in the middle to about 0.3 at
    // those outer two, before the random factor.
    float t = (float(i) + 0.5f) / float(puffs) * 2 - 1;
    float r = size * (0.42f - 0.22f * t * t) * rng.Range(0.8f, 1.15f);
    m.Unite(Mask::Circle({at.x + t * size * 0.75f, at.y - r * 0.45f}, r));
  }
  // Cuts the puffs off a little below the centre for a flat underside. This has to precede the
  // blur, which then softens the cut as well.
  m.Subtract(Mask::Rect(at.x - size * 2, at.y + size * 0.12f, size * 4, size));
  Mask soft = m.Blurred(size * 0.06f);
  c.Fill(soft,
         Paint::Linear({0, at.y - size * 0.6f}, {0, at.y + size * 0.12f}, Hex(0xffffff),
                       Hex(0xcfd8ea)),
         opacity);
  Mask rim = soft;
  // Taking away a copy moved right and down leaves a bright rim along the upper left edge.
  rim.Subtract(soft.Shifted(int(size * 0.05f), int(size * 0.08f)).Blurred(size * 0.1f));
  c.Fill(rim, Hex(0xfffcf0), opacity * 0.6f);
}

std::vector<V2> Ridge(float x0, float x1, float baseY, float amp, float scale, uint32_t seed,
                      float bottomY, float period) {
  std::vector<V2> pts;
  // The loop runs one step past x1 and clamps, so the last sample lands on x1 itself: from 0 to 10
  // the samples are 0, 6 and 10.
  for (float x = x0; x < x1 + 6; x += 6) {
    float xx = std::min(x, x1);
    pts.push_back({xx, baseY - amp * Fbm(xx, float(seed % 97), scale, seed, 5, period)});
  }
  // The two bottom corners close the outline, right before left, so that the polygon's edges do
  // not cross.
  pts.push_back({x1, bottomY});
  pts.push_back({x0, bottomY});
  return pts;
}

void Hills(Canvas& c, float baseY, float amp, float scale, Rgba top, Rgba bottom, uint32_t seed,
           float period) {
  // The ridge starts and ends 8 pixels outside the canvas, which keeps its side edges out of the
  // picture. Outline and paint noise share one period, so both repeat together when the picture
  // tiles.
  Mask m = Mask::Polygon(
      Ridge(-8, float(c.Width()) + 8, baseY, amp, scale, seed, float(c.Height()) + 4, period));
  c.Fill(m, Paint::Linear({0, baseY - amp}, {0, baseY + amp}, top, bottom)
                .Noise(0.08f, scale * 0.3f, seed + 5)
                .Periodic(period));
}

void Tree(Canvas& c, V2 base, float size, Rgba leaf, uint32_t seed) {
  Rng rng(seed);
  Rgba bark = Hex(0x5a3b24);
  float trunkH = size * 0.55f, tw = size * 0.09f;
  Mask trunk = Mask::Polygon({{base.x - tw * 1.4f, base.y},
                              {base.x - tw * 0.6f, base.y - trunkH},
                              {base.x + tw * 0.6f, base.y - trunkH},
                              {base.x + tw * 1.4f, base.y}});
  // The two limbs join the trunk mask before shading, so Cylinder lights them together as one
  // piece of wood.
  for (float s : {-1.f, 1.f})
    trunk.Unite(Mask::Stroke(
        {{base.x, base.y - trunkH * 0.55f}, {base.x + s * size * 0.25f, base.y - trunkH * 1.1f}},
        tw * 0.9f, tw * 0.4f));
  c.Shadow(Mask::Ellipse({base.x + size * 0.1f, base.y}, size * 0.5f, size * 0.08f), 0, 0,
           size * 0.05f, 0.3f);
  Cylinder(c, trunk, bark, base.x - tw * 1.4f, base.x + tw * 1.4f, 0.25f, 0.5f);
  V2 crown{base.x, base.y - trunkH - size * 0.25f};
  Mask foliage;
  std::vector<V2> blobs;
  for (int i = 0; i < 14; ++i) {
    // The square root spreads points evenly over the disc; a plain uniform distance would crowd
    // them at the centre. The centres are kept for the highlights painted later.
    float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Uniform());
    V2 p{crown.x + std::cos(a) * d * size * 0.42f, crown.y + std::sin(a) * d * size * 0.3f};
    float r = size * rng.Range(0.16f, 0.24f);
    foliage.Unite(Mask::Circle(p, r));
    blobs.push_back(p);
  }
  Paint leaves = Paint::Linear({crown.x - size * 0.3f, crown.y - size * 0.4f},
                               {crown.x + size * 0.3f, crown.y + size * 0.3f}, Shade(leaf, 0.25f),
                               Shade(leaf, -0.35f));
  leaves.Noise(0.18f, size * 0.08f, seed + 3);
  Volume(c, foliage, leaves, size * 0.06f, 0.25f, 0.45f);
  for (size_t i = 0; i < blobs.size(); i += 2) {
    Mask clump = Mask::Circle(blobs[i] + V2{-size * 0.04f, -size * 0.05f}, size * 0.1f)
                     .Blurred(size * 0.04f);
    // Clipping to the foliage keeps the blurred highlight from spilling onto the background.
    clump.Intersect(foliage);
    c.Fill(clump, Shade(leaf, 0.35f), 0.35f);
  }
  // Leaf dabs give the crown a brushed texture instead of a smooth blob.
  for (int i = 0; i < 90; ++i) {
    float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Uniform());
    V2 p{crown.x + std::cos(a) * d * size * 0.5f, crown.y + std::sin(a) * d * size * 0.38f};
    // Dabs falling outside the solid part of the crown are dropped, so 90 is an upper limit. The
    // skip comes before the dab's own random draws, so altering the crown's shape also alters the
    // dabs that follow.
    if (foliage.At(int(p.x), int(p.y)) < 0.9f) continue;
    // Brightness is 0.5 at the crown's centre and rises towards the upper left: a quarter of the
    // size left and up gives 1.
    float lit = Clamp01(0.5f - ((p.x - crown.x) + (p.y - crown.y)) / size);
    Mask dab = Mask::Ellipse(p, size * rng.Range(0.02f, 0.035f), size * rng.Range(0.012f, 0.02f),
                             rng.Range(-0.6f, 0.6f));
    c.Fill(dab, Mix(Shade(leaf, -0.35f), Shade(leaf, 0.35f), lit), 0.6f);
  }
}

void PineTree(Canvas& c, V2 base, float size, Rgba leaf) {
  c.Fill(Mask::Rect(base.x - size * 0.04f, base.y - size * 0.25f, size * 0.08f, size * 0.25f),
         Hex(0x4a3020));
  // Tiers are drawn from the bottom up, each covering part of the one below. The first has a
  // half-width of 0.36 of the size and the last about 0.31, with its tip 0.735 of the size above
  // the base.
  for (int i = 0; i < 4; ++i) {
    float t = float(i) / 4.f, w = size * (0.36f - t * 0.07f),
          y = base.y - size * (0.15f + t * 0.22f);
    std::vector<V2> tri{{base.x - w, y}, {base.x, y - size * 0.42f}, {base.x + w, y}};
    Mask m = Mask::Polygon(tri);
    c.Fill(m,
           Paint::Linear({base.x - w, 0}, {base.x + w, 0}, Shade(leaf, 0.15f), Shade(leaf, -0.4f)));
  }
}

void Bush(Canvas& c, V2 base, float size, Rgba leaf, uint32_t seed) {
  Rng rng(seed);
  Mask m;
  for (int i = 0; i < 7; ++i) {
    // The outer circles shrink to 70 percent and the middle ones are lifted, which gives a domed
    // top. The end circles dip a tenth of their radius below the base line, and the subtraction
    // after the loop cuts that off.
    float t = (float(i) / 6.f) * 2 - 1;
    float r = size * rng.Range(0.28f, 0.4f) * (1 - 0.3f * t * t);
    m.Unite(
        Mask::Circle({base.x + t * size * 0.6f, base.y - r * 0.9f - (1 - t * t) * size * 0.2f}, r));
  }
  m.Subtract(Mask::Rect(base.x - size * 2, base.y, size * 4, size));
  c.Shadow(Mask::Ellipse(base, size * 0.9f, size * 0.12f), 4, 0, size * 0.06f, 0.3f);
  Paint p = Paint::Linear({0, base.y - size}, {0, base.y}, Shade(leaf, 0.2f), Shade(leaf, -0.35f));
  p.Noise(0.2f, size * 0.12f, seed);
  Volume(c, m, p, size * 0.07f, 0.25f, 0.4f);
}

void Flower(Canvas& c, V2 at, float r, Rgba petal, int petals) {
  Mask all;
  for (int i = 0; i < petals; ++i) {
    // Petals are spaced evenly, 72 degrees apart for five, and each ellipse is turned by its own
    // angle so its long axis points outward.
    float a = float(i) * 2 * kPi / float(petals);
    all.Unite(Mask::Ellipse({at.x + std::cos(a) * r * 0.55f, at.y + std::sin(a) * r * 0.45f},
                            r * 0.5f, r * 0.32f, a));
  }
  c.Fill(all, Paint::Radial(at, r, Shade(petal, 0.3f), Shade(petal, -0.15f)));
  c.Fill(Mask::Circle(at, r * 0.25f), Hex(0xf7d046));
}

void GrassBlades(Canvas& c, float x0, float x1, float y, float height, Rgba color, uint32_t seed,
                 int count) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // The lean is a share of the blade's own height, so short blades do not tilt more steeply than
    // tall ones.
    float x = rng.Range(x0, x1), h = height * rng.Range(0.5f, 1.f),
          lean = rng.Range(-0.4f, 0.4f) * h;
    Path p({x, y});
    p.Quad({x + lean * 0.2f, y - h * 0.6f}, {x + lean, y - h}, 6);
    c.Fill(Mask::Stroke(p.Points(), height * 0.06f, 0.5f), Shade(color, rng.Range(-0.25f, 0.2f)));
  }
}

void Planks(Canvas& c, float x, float y, float w, float h, float board, Rgba wood, uint32_t seed,
            bool vertical) {
  Rng rng(seed);
  float len = vertical ? w : h;
  for (float o = 0; o < len; o += board) {
    // The last board is narrowed to fit: a length of 100 with boards of 30 gives 30, 30, 30 and
    // 10. The board width must be above zero, since it is also the loop's step.
    float bw = std::min(board, len - o);
    Mask m = vertical ? Mask::Rect(x + o, y, bw, h) : Mask::Rect(x, y + o, w, bw);
    Rgba tone = Shade(wood, rng.Range(-0.15f, 0.12f));
    // Adding the offset to the seed gives neighbouring boards different grain. The noise below is
    // stretched along the board, so its direction must follow the vertical flag too.
    Paint p = Paint(tone).Grain(0.16f, board * 0.18f, seed + uint32_t(o), vertical);
    p.Noise(0.1f, board * 2, seed + 7 + uint32_t(o), vertical ? 0.2f : 5.f);
    c.Fill(m, p);
    Mask gap = vertical ? Mask::Rect(x + o, y, 2, h) : Mask::Rect(x, y + o, w, 2);
    c.Fill(gap, Shade(wood, -0.7f), 0.8f);
    Mask lit = vertical ? Mask::Rect(x + o + 2, y, 1.5f, h) : Mask::Rect(x, y + o + 2, w, 1.5f);
    c.Fill(lit, Shade(tone, 0.3f), 0.4f);
  }
}

void StoneWall(Canvas& c, const Mask& area, float x0, float y0, float stoneW, float stoneH,
               Rgba stone, Rgba mortar, uint32_t seed) {
  Rng rng(seed);
  // Mortar covers the whole area first and shows wherever the stones leave a gap.
  c.Fill(area, Paint(mortar).Noise(0.15f, 10, seed));
  float x1 = float(area.X0() + area.Width()), y1 = float(area.Y0() + area.Height());
  int row = 0;
  for (float y = y0; y < y1; y += stoneH, ++row) {
    // Odd rows start half a stone to the left, so joints do not line up between neighbouring rows
    // and the left edge stays covered.
    for (float x = x0 - (row % 2 ? stoneW * 0.5f : 0); x < x1; x += stoneW) {
      float jw = rng.Range(-0.08f, 0.05f) * stoneW, jh = rng.Range(-0.1f, 0.02f) * stoneH;
      Mask s = Mask::RoundRect(x + 2, y + 2, stoneW - 4 + jw, stoneH - 4 + jh, stoneH * 0.25f);
      s.Intersect(area);
      // The size jitter is drawn before this test and the tone after it, so a stone outside the
      // area uses up two random numbers rather than three.
      if (s.Empty()) continue;
      Rgba tone = Shade(stone, rng.Range(-0.18f, 0.12f));
      // The position goes through a signed integer because x can be negative, and converting a
      // negative float straight to unsigned is undefined.
      Volume(c, s, Paint(tone).Noise(0.18f, stoneH * 0.4f, seed + uint32_t(int32_t(x * 7 + y))), 3,
             0.25f, 0.45f);
    }
  }
}

void PerspectiveFloor(Canvas& c, float backY, V2 vanish, Rgba wood, int boards, uint32_t seed) {
  float W = float(c.Width()), H = float(c.Height());
  Mask floor = Mask::Rect(-4, backY, W + 8, H - backY + 4);
  c.Fill(
      floor,
      Paint::Linear({0, backY}, {0, H}, Shade(wood, -0.35f), wood).Noise(0.12f, 30, seed, 0.15f));
  Rng rng(seed);
  // Boards are also drawn one canvas width beyond each side at the front, because lines that start
  // out there can converge into view further back.
  for (int i = -boards; i <= 2 * boards; ++i) {
    float xb = W * float(i) / float(boards);
    // Share of the way from the vanishing point to the front edge at which the floor begins. With
    // vanish.y 100, backY 200 and height 500 it is 0.25, so boards are a quarter as wide at the
    // back. vanish.y must differ from the canvas height.
    float t = (backY - vanish.y) / (H - vanish.y);
    V2 top = V2::Lerp(vanish, {xb, H}, t);
    Mask gap = Mask::Stroke({top, {xb, H + 2}}, 1.f, 3.f);
    gap.Intersect(floor);
    c.Fill(gap, Shade(wood, -0.7f), 0.7f);
    for (int k = 0; k < 3; ++k) {
      float yy = rng.Range(backY + 10, H);
      float tt = (yy - vanish.y) / (H - vanish.y);
      // Both ends of the joint lie on the board's edges at this depth, found with the same
      // interpolation as the gap lines.
      float xa = vanish.x + (xb - vanish.x) * tt,
            xn = vanish.x + (xb + W / float(boards) - vanish.x) * tt;
      Mask joint = Mask::Line({xa, yy}, {xn, yy}, 1.2f + tt);
      joint.Intersect(floor);
      c.Fill(joint, Shade(wood, -0.6f), 0.5f);
    }
  }
}

// The colour fades to zero alpha at the radius, so the circle has no visible edge. Additive
// blending brightens what is already there, so a glow belongs after the things it lights.
void Glow(Canvas& c, V2 at, float r, Rgba color, float opacity) {
  c.Fill(
      Mask::Circle(at, r),
      Paint::Radial(at, r, {{0, color}, {0.4f, WithAlpha(color, 0.35f)}, {1, WithAlpha(color, 0)}}),
      opacity, Blend::Add);
}

void LightBeam(Canvas& c, const std::vector<V2>& quad, V2 from, V2 to, Rgba color, float opacity) {
  Mask m = Mask::Polygon(quad).Blurred(10);
  c.Fill(m, Paint::Linear(from, to, WithAlpha(color, 1), WithAlpha(color, 0)), opacity, Blend::Add);
}

void Motes(Canvas& c, const std::vector<V2>& area, int count, uint32_t seed) {
  Mask inside = Mask::Polygon(area);
  Rng rng(seed);
  for (int i = 0; i < count * 4 && count > 0; ++i) {
    V2 p{rng.Range(float(inside.X0()), float(inside.X0() + inside.Width())),
         rng.Range(float(inside.Y0()), float(inside.Y0() + inside.Height()))};
    // Points come from the bounding box of the mask, so those outside the polygon itself are
    // rejected here.
    if (inside.At(int(p.x), int(p.y)) < 0.5f) continue;
    c.Fill(Mask::Circle(p, rng.Range(0.8f, 2.2f)).Blurred(1.2f), Hex(0xfff4d0),
           rng.Range(0.3f, 0.8f), Blend::Add);
    --count;
  }
}

void Barrel(Canvas& c, V2 center, float w, float h, Rgba wood) {
  float hw = w / 2, hh = h / 2, bulge = w * 0.08f;
  Path p({center.x - hw, center.y - hh});
  // A quadratic curve reaches half of its control point's offset, hence the doubled bulge: a width
  // of 100 has the control 16 pixels out and the side 8 pixels out. The shading limits below use
  // that real extent.
  p.Quad({center.x - hw - bulge * 2, center.y}, {center.x - hw, center.y + hh});
  p.To({center.x + hw, center.y + hh})
      .Quad({center.x + hw + bulge * 2, center.y}, {center.x + hw, center.y - hh});
  Mask body = Mask::Polygon(p.Points());
  c.Shadow(Mask::Ellipse({center.x + w * 0.1f, center.y + hh}, hw * 1.2f, h * 0.06f), 0, 0, 6,
           0.4f);
  Cylinder(c, body, wood, center.x - hw - bulge, center.x + hw + bulge, 0.3f, 0.55f);
  for (int i = 1; i < 6; ++i) {
    // Five staves at t from -2/3 to 2/3. The bulge is scaled by t, so the middle stave stays
    // straight and the outer ones follow the sides.
    float t = float(i) / 6.f * 2 - 1;
    Mask stave = Mask::Stroke(
        Path({center.x + t * hw, center.y - hh})
            .Quad({center.x + t * (hw + bulge * 2), center.y}, {center.x + t * hw, center.y + hh})
            .Points(),
        1.5f);
    c.Fill(stave, Shade(wood, -0.6f), 0.5f);
  }
  for (float f : {-0.72f, -0.5f, 0.5f, 0.72f}) {
    // The body is wider by bulge * (1 - f * f) at this height; the factor 1.6 overshoots that, and
    // the intersection trims the hoop exactly to the outline.
    float y = center.y + f * hh, bw = hw + bulge * (1 - f * f) * 1.6f;
    Mask hoop = Mask::Rect(center.x - bw, y - h * 0.025f, bw * 2, h * 0.05f);
    hoop.Intersect(body);
    Cylinder(c, hoop, Hex(0x55514c), center.x - bw, center.x + bw, 0.4f, 0.5f);
  }
  c.Fill(Mask::Ellipse({center.x, center.y - hh}, hw, h * 0.07f), Shade(wood, 0.1f));
  c.Fill(Difference(Mask::Ellipse({center.x, center.y - hh}, hw, h * 0.07f),
                    Mask::Ellipse({center.x, center.y - hh + 1}, hw - 4, h * 0.07f - 2)),
         Hex(0x4a4642));
}

void BarrelEnd(Canvas& c, V2 center, float r, Rgba wood) {
  c.Shadow(Mask::Circle(center, r), 4, 6, 8, 0.45f);
  Mask face = Mask::Circle(center, r);
  c.Fill(face, Paint::Radial(center + V2{-r * 0.3f, -r * 0.3f}, r * 1.6f, Shade(wood, 0.15f),
                             Shade(wood, -0.4f)));
  for (int i = -3; i <= 3; ++i) {
    Mask stave = Mask::Rect(center.x + float(i) * r * 0.28f - 0.75f, center.y - r, 1.5f, 2 * r);
    stave.Intersect(face);
    c.Fill(stave, Shade(wood, -0.6f), 0.5f);
  }
  for (float k : {0.5f, 0.75f}) c.Fill(Mask::Ring(center, r * k, 1.2f), Shade(wood, -0.4f), 0.3f);
  // Drawn after the staves so that the hoop hides their clipped ends.
  c.Fill(Mask::Ring(center, r * 0.93f, r * 0.12f), Hex(0x47433f));
  c.Fill(Mask::Ring(center, r * 0.93f - r * 0.03f, r * 0.03f), Hex(0x8a857e), 0.6f);
  c.Fill(Mask::Circle(center + V2{0, r * 0.45f}, r * 0.08f), Hex(0x2a1a10));
}

void Crate(Canvas& c, float x, float y, float w, float h, Rgba wood, uint32_t seed) {
  c.Shadow(Mask::Rect(x, y + h - 6, w, 10), 8, 0, 8, 0.45f);
  float top = h * 0.14f;
  c.Fill(Mask::Polygon({{x, y + top}, {x + w * 0.1f, y}, {x + w * 1.05f, y}, {x + w, y + top}}),
         Shade(wood, 0.2f));
  // Four boards fill the front below the lid: a height of 100 leaves 86 for the front and 21.5 for
  // each board. The frame and brace come later, because they lie on top of the boards.
  Planks(c, x, y + top, w, h - top, (h - top) / 4, wood, seed, false);
  Mask frame = Difference(Mask::Rect(x, y + top, w, h - top),
                          Mask::Rect(x + 8, y + top + 8, w - 16, h - top - 16));
  c.Fill(frame, Shade(wood, -0.2f));
  c.Fill(Mask::Line({x + 8, y + h - 8}, {x + w - 8, y + top + 8}, 9), Shade(wood, -0.12f));
  c.Fill(Difference(Mask::Rect(x, y + top, w, h - top),
                    Mask::Rect(x + 1.5f, y + top + 1.5f, w - 3, h - top - 3)),
         Shade(wood, -0.6f));
}

void Water(Canvas& c, const Mask& area, float top, float bottom, Rgba near, Rgba far, uint32_t seed,
           float period) {
  c.Fill(
      area,
      Paint::Linear({0, top}, {0, bottom}, far, near).Noise(0.12f, 40, seed, 8).Periodic(period));
  Rng rng(seed);
  // One ripple for each 900 square pixels of the bounding area: 900 wide and 200 deep gives 200.
  int count = int(float(area.Width()) * (bottom - top) / 900.f);
  for (int i = 0; i < count; ++i) {
    float y = rng.Range(top, bottom), t = (y - top) / std::max(bottom - top, 1.f);
    float x = rng.Range(float(area.X0()), float(area.X0() + area.Width()));
    // Half-length of the ripple, growing towards the viewer: 8 at the top edge and 28 to 56 at the
    // bottom. Thickness and opacity grow with t as well.
    float len = 8 + 40 * t * rng.Range(0.5f, 1.2f);
    Mask ripple =
        Mask::Stroke({{x - len, y}, {x, y - 0.5f - t}, {x + len, y}}, 0.8f + 1.6f * t, 0.6f);
    ripple.Intersect(area);
    c.Fill(ripple, Hex(0xeaf6ff), 0.25f + 0.35f * t);
  }
}

void CompassRose(Canvas& c, V2 at, float r) {
  c.Fill(Mask::Circle(at, r * 1.05f), Hex(0xf4e8c8), 0.8f);
  c.Fill(Mask::Ring(at, r, 3), Hex(0x6a4a2a));
  for (int i = 0; i < 4; ++i) {
    // Starts at -90 degrees, which is up because y grows downward, and goes clockwise. The first
    // pointer is the red one; each is split into a dark and a light half to look folded.
    float a = float(i) * kPi / 2 - kPi / 2;
    V2 tip = at + V2{std::cos(a), std::sin(a)} * r * 0.9f;
    V2 l = at + V2{std::cos(a - kPi / 2), std::sin(a - kPi / 2)} * r * 0.18f;
    V2 rr = at + V2{std::cos(a + kPi / 2), std::sin(a + kPi / 2)} * r * 0.18f;
    c.Fill(Mask::Polygon({at, l, tip}), i == 0 ? Hex(0xb3262d) : Hex(0x6a4a2a));
    c.Fill(Mask::Polygon({at, tip, rr}), i == 0 ? Hex(0xe8534a) : Hex(0xc8a878));
  }
}

void Dashes(Canvas& c, const std::vector<V2>& line, float dash, float gap, float width, Rgba color,
            float opacity) {
  // The distance carries over from segment to segment, so the pattern continues round corners
  // instead of restarting.
  float run = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    V2 a = line[i - 1], d = line[i] - a;
    float len = d.Length();
    // Walk the segment in small steps so dashes do not depend on how the line was sampled.
    for (float t = 0; t < len; t += 2) {
      float step = std::min(2.f, len - t);
      // With a dash of 6 and a gap of 4, the steps at 0, 2 and 4 are drawn and those at 6 and 8
      // are skipped. A zero-length segment never enters the loop, so t / len is not evaluated for
      // it.
      if (std::fmod(run, dash + gap) < dash) {
        V2 p = a + d * (t / len), q = a + d * ((t + step) / len);
        c.Fill(Mask::Line(p, q, width), color, opacity);
      }
      run += step;
    }
  }
}

}  // namespace hr::artgen
