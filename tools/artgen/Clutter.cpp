/*
 * Surrounds hiding spots with small props so that the objects there are harder to pick out. For
 * each spot a ring of five props goes onto the scene canvas, and every third spot also gets one on
 * a separate front canvas. A prop is either a simple shape or a shrunken copy of a listed object,
 * drawn on its own small canvas, outlined, darkened to suit its position and then placed. One
 * random generator runs through the whole process, so an extra draw anywhere changes all later
 * clutter.
 */
#include "tools/artgen/Clutter.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Noise.h"
#include "tools/artgen/Objects.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// Colours the demo's objects are painted in: brass, porcelain, cobalt, red, wood, bottle glass,
// pewter, parchment. Props take them so that no listed object is the only one of its colour.
const Rgba kPalette[] = {Hex(0xd9a441), Hex(0xeef0f4), Hex(0x3a5fa8), Hex(0xb8332a),
                         Hex(0x7a4a2a), Hex(0x3f7a4a), Hex(0x8a9098), Hex(0xe8d8b0)};

using PropFn = void (*)(Canvas&, V2, float, Rgba);

void Jar(Canvas& c, V2 p, float s, Rgba col) {
  Mask body = Mask::RoundRect(p.x - 0.28f * s, p.y - 0.22f * s, 0.56f * s, 0.58f * s, 0.12f * s);
  Cylinder(c, body, col, p.x - 0.28f * s, p.x + 0.28f * s, 0.5f, 0.5f);
  // The lid ends 0.01 s below the top of the body, so no gap shows between them.
  Volume(c, Mask::Rect(p.x - 0.31f * s, p.y - 0.34f * s, 0.62f * s, 0.13f * s), Shade(col, -0.35f),
         2);
}

void Spool(Canvas& c, V2 p, float s, Rgba col) {
  Rgba wood = Hex(0xb0804a);
  Cylinder(c, Mask::Rect(p.x - 0.2f * s, p.y - 0.26f * s, 0.4f * s, 0.52f * s), col, p.x - 0.2f * s,
           p.x + 0.2f * s);
  // The end discs are painted after the thread and reach inwards to 0.23 s, which hides its square
  // ends at 0.26 s.
  for (float dy : {-0.3f, 0.3f})
    Cylinder(c, Mask::Ellipse({p.x, p.y + dy * s}, 0.3f * s, 0.07f * s), wood, p.x - 0.3f * s,
             p.x + 0.3f * s);
}

void Tin(Canvas& c, V2 p, float s, Rgba col) {
  Cylinder(c, Mask::RoundRect(p.x - 0.38f * s, p.y - 0.1f * s, 0.76f * s, 0.3f * s, 0.1f * s),
           Shade(col, -0.15f), p.x - 0.38f * s, p.x + 0.38f * s);
  Mask lid = Mask::Ellipse({p.x, p.y - 0.1f * s}, 0.38f * s, 0.14f * s);
  Volume(c, lid, col, 3);
  Gloss(c, lid, {p.x - 0.12f * s, p.y - 0.14f * s}, 0.12f * s, 0.04f * s, 0.5f);
}

void Marbles(Canvas& c, V2 p, float s, Rgba col) {
  // The third marble is drawn last and slightly overlaps the other two, so it appears to rest on
  // them.
  const V2 at[] = {{-0.18f, 0.1f}, {0.16f, 0.12f}, {0, -0.14f}};
  for (int i = 0; i < 3; ++i) {
    Mask m = Mask::Circle(p + at[i] * s, 0.16f * s);
    Volume(c, m, Shade(col, 0.12f * float(i - 1)), 3, 0.4f, 0.5f);
    Gloss(c, m, p + at[i] * s + V2{-0.05f * s, -0.06f * s}, 0.05f * s, 0.04f * s);
  }
}

void Scroll(Canvas& c, V2 p, float s, Rgba col) {
  Rgba paper = Hex(0xe8d8b0);
  Mask roll = Mask::RoundRect(p.x - 0.4f * s, p.y - 0.1f * s, 0.8f * s, 0.2f * s, 0.1f * s);
  Volume(c, roll, paper, 3, 0.3f, 0.5f);
  c.Fill(Mask::Ellipse({p.x + 0.38f * s, p.y}, 0.05f * s, 0.1f * s), Shade(paper, -0.4f));
  // The requested colour goes to the band alone; the paper keeps its own.
  Volume(c, Mask::Rect(p.x - 0.05f * s, p.y - 0.12f * s, 0.1f * s, 0.24f * s), col, 1);
}

void Box(Canvas& c, V2 p, float s, Rgba col) {
  Mask box = Mask::Rect(p.x - 0.34f * s, p.y - 0.2f * s, 0.68f * s, 0.42f * s);
  Volume(c, box, col, 3, 0.3f, 0.45f);
  c.Fill(Mask::Rect(p.x - 0.34f * s, p.y - 0.09f * s, 0.68f * s, 0.03f * s), Shade(col, -0.5f));
  c.Fill(Mask::Rect(p.x - 0.04f * s, p.y - 0.09f * s, 0.08f * s, 0.08f * s), Hex(0xd9a441));
}

void Button(Canvas& c, V2 p, float s, Rgba col) {
  Mask disc = Mask::Circle(p, 0.26f * s);
  Volume(c, disc, col, 3);
  c.Fill(Mask::Ring(p, 0.19f * s, 0.02f * s), Shade(col, -0.35f));
  for (V2 d : {V2{-1, -1}, V2{1, -1}, V2{-1, 1}, V2{1, 1}})
    c.Fill(Mask::Circle(p + d * (0.06f * s), 0.03f * s), Shade(col, -0.6f));
}

void Cog(Canvas& c, V2 p, float s, Rgba col) {
  std::vector<V2> teeth;
  for (int i = 0; i < 20; ++i) {
    // Twenty points, 18 degrees apart, alternate between the two radii and give ten pointed teeth.
    float a = float(i) * kPi / 10, r = (i % 2 ? 0.26f : 0.33f) * s;
    teeth.push_back(p + V2{std::cos(a), std::sin(a)} * r);
  }
  Mask cog = Mask::Polygon(teeth);
  cog.Subtract(Mask::Circle(p, 0.09f * s));
  Volume(c, cog, col, 2, 0.4f, 0.5f);
}

// Entries draw around the given centre and must stay within 0.65 s of it, half the canvas that
// Prop makes. A new entry is picked up through the array size, but it also changes which props
// existing seeds choose.
constexpr PropFn kProps[] = {Jar, Spool, Tin, Marbles, Scroll, Box, Button, Cog};

// A drawn object shrunk to about the prop's size, outlined as the listed objects are.
Canvas Decoy(const std::string& name, float s) {
  for (const ObjectArt& art : AllObjects()) {
    if (art.name != name) continue;
    Canvas raw(art.width, art.height);
    art.draw(raw);
    // The longer side becomes 0.85 s. For s = 100, art of 200 by 100 shrinks to 85 by 42.5 on a
    // canvas of 130, which leaves a margin of 22.5 at the sides for the outline.
    float k = s * 0.85f / float(std::max(art.width, art.height));
    Canvas out(int(s * 1.3f), int(s * 1.3f));
    float w = float(art.width) * k, h = float(art.height) * k;
    out.DrawScaled(raw, (float(out.Width()) - w) / 2, (float(out.Height()) - h) / 2, w, h);
    return Outlined(out);
  }
  // An unknown name yields a single transparent pixel, so placing it changes nothing.
  return Canvas(1, 1);
}

Canvas Prop(const ClutterPlan& plan, Rng& rng, float s, Rgba col) {
  // A decoy ignores col and gets no added shadow. With an empty decoy list the chance is not drawn
  // at all, so filling the list alters the random sequence as well.
  if (!plan.decoys.empty() && rng.Chance(0.35f))
    return Decoy(plan.decoys[size_t(rng.Int(0, int(plan.decoys.size()) - 1))], s);
  Canvas prop(int(s * 1.3f), int(s * 1.3f));
  V2 mid{float(prop.Width()) / 2, float(prop.Height()) / 2};
  prop.Shadow(Mask::Ellipse(mid + V2{0.06f * s, 0.3f * s}, 0.34f * s, 0.08f * s), 0, 0, 4, 0.35f);
  kProps[rng.Int(0, int(std::size(kProps)) - 1)](prop, mid, s, col);
  return Outlined(prop);
}

// What the location's vignette made of the picture at this point.
float VignetteAt(V2 p, const ClutterPlan& plan) {
  // Repeats the formula of Canvas::Vignette for a 1280 by 720 picture, with tiles in the role of a
  // positive period. The two must be changed together, or props will look too bright or too dark
  // near the edges.
  float dx = plan.tiles ? 0 : (p.x / 1280.f - 0.5f) * 2, dy = (p.y / 720.f - 0.5f) * 2;
  return 1 - plan.vignette * SmoothStep(0.5f, 1.6f, dx * dx + dy * dy);
}

// The prop is taken by value because it is tinted here. One factor, measured at its centre, serves
// for the whole prop.
void Place(Canvas& onto, Canvas prop, V2 at, const ClutterPlan& plan) {
  float k = VignetteAt(at, plan);
  prop.Tint({k, k, k, 1});
  onto.Draw(prop, int(at.x) - prop.Width() / 2, int(at.y) - prop.Height() / 2);
}

}  // namespace

void DrawClutter(Canvas& scene, Canvas& front, const ClutterPlan& plan) {
  Rng rng(plan.seed);
  for (size_t i = 0; i < plan.spots.size(); ++i) {
    const HidingSpot& spot = plan.spots[i];
    constexpr int kAround = 5;
    float turn = rng.Range(0, 2 * kPi);
    for (int k = 0; k < kAround; ++k) {
      // The five props stand 72 degrees apart, each moved by up to about 17, so neighbours stay at
      // least 37 degrees apart and the ring has no large hole.
      float a = turn + float(k) * 2 * kPi / kAround + rng.Range(-0.3f, 0.3f);
      // For a spot of size 100 the props lie 50 to 90 from its centre and measure 75 to 110, so
      // they crowd in over its edges.
      float d = spot.size * rng.Range(0.5f, 0.9f), s = spot.size * rng.Range(0.75f, 1.1f);
      // The first prop takes a shade near the spot's own tone and the others a palette colour; a
      // decoy keeps its own colours.
      Rgba col = k == 0 ? Shade(spot.tone, rng.Range(-0.15f, 0.15f))
                        : kPalette[rng.Int(0, int(std::size(kPalette)) - 1)];
      Place(scene, Prop(plan, rng, s, col), spot.at + V2{std::cos(a), std::sin(a)} * d, plan);
    }
    if (i % 3 != 0) continue;
    // In front: over a lower corner, so about a quarter of the object hides behind it.
    float side = rng.Chance(0.5f) ? -1.f : 1.f;
    V2 at = spot.at + V2{side * 0.42f * spot.size, 0.36f * spot.size};
    // The index range 0 to 7 is written out for the eight palette entries and has to follow any
    // change to that list.
    Place(front, Prop(plan, rng, spot.size * 0.7f, kPalette[rng.Int(0, 7)]), at, plan);
  }
}

}  // namespace hr::artgen
