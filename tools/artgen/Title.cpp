/*
 * Paints the logo and the two full-screen backdrops, one for the premenu and one for the loading
 * screen. The logo's letters are stored as centre lines, which TextMask scales and thickens into
 * one mask per word and Lettering then colours in layers. TextWidth repeats TextMask's spacing so
 * that words can be centred, and Logo repeats it once more to find the O. The backdrops are
 * painted from back to front, so the order of their drawing calls decides what covers what.
 */
#include <cmath>
#include <map>

#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"
#include "tools/artgen/Ui.h"

namespace hr::artgen {

namespace {

using Strokes = std::vector<std::vector<V2>>;

struct Glyph {
  float width;
  Strokes strokes;
};

// Letters on a unit-high box, y down; only the title's letters are needed.
const std::map<char, Glyph>& Font() {
  // Built once, on the first call, and shared from then on. Callers look letters up with at(),
  // which throws for a character that has no entry, so new wording may need new glyphs here.
  static const std::map<char, Glyph> font = [] {
    std::map<char, Glyph> f;
    f['H'] = {0.6f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}}};
    f['I'] = {0.f, {{{0, 0}, {0, 1}}}};
    f['D'] = {0.6f,
              {Path({0, 0})
                   .To({0.22f, 0})
                   .Curve({0.66f, 0}, {0.66f, 1}, {0.22f, 1})
                   .To({0, 1})
                   .To({0, 0})
                   .Points()}};
    f['E'] = {0.52f, {{{0.52f, 0}, {0, 0}, {0, 1}, {0.52f, 1}}, {{0, 0.5f}, {0.42f, 0.5f}}}};
    f['N'] = {0.62f, {{{0, 1}, {0, 0}, {0.62f, 1}, {0.62f, 0}}}};
    f['R'] = {0.58f,
              {Path({0, 1})
                   .To({0, 0})
                   .To({0.28f, 0})
                   .Curve({0.64f, 0}, {0.64f, 0.52f}, {0.28f, 0.52f})
                   .To({0, 0.52f})
                   .Points(),
               {{0.26f, 0.52f}, {0.6f, 1}}}};
    f['O'] = {0.7f, {Arc({0.35f, 0.5f}, 0.35f, 0.5f, 0, 2 * kPi, 48)}};
    f['U'] = {0.6f,
              {Path({0, 0})
                   .To({0, 0.62f})
                   .Curve({0, 1.08f}, {0.6f, 1.08f}, {0.6f, 0.62f})
                   .To({0.6f, 0})
                   .Points()}};
    f['T'] = {0.64f, {{{0, 0}, {0.64f, 0}}, {{0.32f, 0}, {0.32f, 1}}}};
    return f;
  }();
  return font;
}

// A letter advances by its width, the stroke weight and a gap of 0.16 h, and the gap after the
// last letter is taken off again. HIDDEN at h = 130 and weight 26 gives 382.2 + 156 + 104 = 642.2.
// The steps must match those in TextMask, or centred words drift sideways.
float TextWidth(const std::string& s, float h, float weight) {
  float w = 0;
  for (char ch : s) w += ch == ' ' ? h * 0.4f : Font().at(ch).width * h + weight + h * 0.16f;
  return w - h * 0.16f;
}

Mask TextMask(const std::string& s, V2 origin, float h, float weight) {
  Mask m;
  // A stroke spreads half its weight to either side of its centre line, so starting half a weight
  // in puts the left edge of the first letter on origin.x.
  float x = origin.x + weight / 2;
  for (char ch : s) {
    if (ch == ' ') {
      x += h * 0.4f;
      continue;
    }
    const Glyph& g = Font().at(ch);
    for (const auto& stroke : g.strokes) {
      std::vector<V2> pts;
      for (V2 p : stroke) pts.push_back({x + p.x * h, origin.y + p.y * h});
      m.Unite(Mask::Stroke(pts, weight));
    }
    x += g.width * h + weight + h * 0.16f;
  }
  return m;
}

void Lettering(Canvas& c, const Mask& text) {
  // The layers go down from widest to narrowest: shadow, a dark outline 6 wide, a pale rim 3 wide,
  // then the golden face. Each leaves only the outer part of the one before in view.
  c.Shadow(text.Dilated(6), 4, 8, 10, 0.6f);
  c.Fill(text.Dilated(6).Blurred(1), Hex(0x3a1e0a));
  c.Fill(Difference(text.Dilated(3), text), Hex(0xf6e2a0));
  // The gradient spans the mask's own top and height, so words of different sizes both run through
  // the full range of colours.
  Volume(c, text,
         Paint::Linear({0, float(text.Y0())}, {0, float(text.Y0() + text.Height())},
                       {{0, Hex(0xfff2b0)}, {0.45f, Hex(0xf2b630)}, {1, Hex(0xb0601a)}}),
         5, 0.5f, 0.45f);
}

}  // namespace

Canvas Logo() {
  Canvas c(1000, 380);
  // The end points at x = 930 and x = 70 lie inside the corners at 960 and 40, which cuts a notch
  // into each end of the ribbon.
  Mask ribbon = Mask::Polygon(Path({40, 250})
                                  .Quad({500, 210}, {960, 250})
                                  .To({930, 300})
                                  .To({960, 350})
                                  .Quad({500, 310}, {40, 350})
                                  .To({70, 300})
                                  .Points());
  c.Shadow(ribbon, 0, 8, 10, 0.45f);
  Volume(c, ribbon, Paint::Linear({0, 230}, {0, 350}, Hex(0xd8443a), Hex(0x8a1a18)), 8, 0.3f,
         0.45f);
  float h1 = 130, w1 = TextWidth("HIDDEN", h1, 26);
  Lettering(c, TextMask("HIDDEN", {500 - w1 / 2, 40}, h1, 26));
  float h2 = 96, w2 = TextWidth("ROUTE", h2, 20);
  V2 o2{500 - w2 / 2, 232};
  Lettering(c, TextMask("ROUTE", o2, h2, 20));
  // The O doubles as a magnifying glass: a handle and a glint.
  float ox = o2.x + 10 + (Font().at('R').width * h2 + 20 + h2 * 0.16f) + 0.35f * h2;
  // ox retraces TextMask's layout: half the weight (10), the advance of R, then half the O's width
  // of 0.7. With o2.x about 273.4 that is 273.4 + 10 + 91 + 33.6 = 408. A change to the word, its
  // height or its weight must be carried over here, or the handle and glass leave the O.
  V2 oc{ox, o2.y + h2 * 0.5f};
  Mask handle = Mask::Line(oc + V2{28, 40}, oc + V2{54, 74}, 16);
  c.Fill(handle.Dilated(5), Hex(0x3a1e0a));
  Cylinder(c, handle, Hex(0x8a4a22), oc.x + 20, oc.x + 60, 0.4f, 0.5f);
  c.Fill(Mask::Ellipse(oc, 22, 34), Hex(0xcfe8f8), 0.5f);
  c.Fill(Mask::Ellipse(oc + V2{-8, -14}, 6, 10, 0.4f), Hex(0xffffff), 0.8f);
  for (V2 s : {V2{120, 40}, V2{880, 60}, V2{920, 200}})
    c.Fill(Mask::Polygon(StarPoints(s, 18, 3.5f, 4, 0)), Hex(0xfff6c8));
  return c;
}

Canvas PremenuBackground() {
  Canvas c(1280, 720);
  c.FillAll(Paint::Linear(
      {0, 0}, {0, 470},
      {{0, Hex(0x1a2350)}, {0.55f, Hex(0x5a3f7a)}, {0.85f, Hex(0xe07a5a)}, {1, Hex(0xffc880)}}));
  Rng stars(3);
  for (int i = 0; i < 120; ++i) {
    V2 p{stars.Range(0, 1280), stars.Range(0, 260)};
    c.Fill(Mask::Circle(p, stars.Range(0.8f, 2.2f)), Hex(0xfff8e0), stars.Range(0.3f, 0.9f));
  }
  Glow(c, {880, 120}, 120, Hex(0xfff0c8), 0.5f);
  c.Fill(Mask::Circle({880, 120}, 34), Hex(0xfff6e0));
  Hills(c, 440, 90, 320, Hex(0x6a4a7a), Hex(0x7a5a82), 5);
  Hills(c, 500, 70, 240, Hex(0x44325a), Hex(0x3a2a4a), 6);
  V2 town{820, 440};
  for (int i = 0; i < 7; ++i) {
    // The remainder scatters the heights without a random generator: the seven houses come out 30,
    // 46, 62, 38, 54, 30 and 46 tall, all standing on y = 460.
    float x = town.x - 90 + float(i) * 30, h = 30 + float((i * 37) % 5) * 8;
    c.Fill(Mask::Rect(x, town.y - h, 26, h + 20), Hex(0x2a2040));
    c.Fill(Mask::Polygon({{x - 3, town.y - h}, {x + 13, town.y - h - 16}, {x + 29, town.y - h}}),
           Hex(0x2a2040));
    c.Fill(Mask::Rect(x + 9, town.y - h + 10, 7, 9), Hex(0xffd070));
  }
  Glow(c, town, 160, Hex(0xffb060), 0.35f);
  c.Fill(Mask::Rect(0, 520, 1280, 200),
         Paint::Linear({0, 520}, {0, 720}, Hex(0x2a3a3a), Hex(0x142020)).Noise(0.1f, 40, 3, 3));
  // The road is 280 wide at the bottom edge and 15 wide at y = 462, which gives the depth and
  // leads the eye to the town.
  Mask road = Mask::Polygon(Path({520, 722})
                                .Curve({600, 640}, {900, 600}, {815, 462})
                                .To({830, 462})
                                .Curve({960, 600}, {760, 660}, {800, 722})
                                .Points());
  c.Fill(road, Paint::Linear({0, 462}, {0, 720}, Hex(0x6a5260), Hex(0x3a3038)));
  // The plants get a canvas of their own so that the dusky tint touches them and not the scene
  // already painted.
  Canvas trees(1280, 720);
  Tree(trees, {20, 720}, 460, Hex(0x3f6a4a), 1);
  Tree(trees, {1250, 730}, 500, Hex(0x3f6a4a), 2);
  Bush(trees, {250, 720}, 120, Hex(0x3f6a4a), 3);
  Bush(trees, {1040, 724}, 140, Hex(0x3f6a4a), 4);
  trees.Tint(Hex(0x4a5078));
  c.Draw(trees, 0, 0);
  Rng flies(9);
  for (int i = 0; i < 24; ++i)
    Glow(c, {flies.Range(60, 1220), flies.Range(480, 700)}, flies.Range(8, 16), Hex(0xfff080),
         0.8f);
  c.Vignette(0.45f);
  return c;
}

Canvas LoadscreenBackground() {
  Canvas c(1280, 720);
  Planks(c, 0, 0, 1280, 720, 120, Hex(0x5a3a22), 4, false);
  std::vector<V2> sheet{{170, 90}, {1110, 60}, {1140, 640}, {150, 670}};
  Mask paper = Mask::Polygon(sheet);
  c.Shadow(paper, 14, 18, 24, 0.6f);
  c.Fill(paper, Paint::Radial({640, 360}, 700, Hex(0xf6e6bc), Hex(0xc8a46a)).Noise(0.1f, 90, 7));
  // Taking a shrunken, blurred copy away from the sheet leaves a band that is strongest at the
  // edge and fades inwards, like aged paper.
  c.Fill(Difference(paper, paper.Eroded(24).Blurred(20)), Hex(0x6a4a22), 0.35f);
  std::vector<V2> route = Path({260, 560})
                              .Curve({420, 300}, {620, 640}, {760, 380})
                              .Curve({860, 200}, {980, 320}, {1020, 160})
                              .Points();
  Dashes(c, route, 16, 12, 6, Hex(0x8a3a22), 0.75f);
  std::vector<V2> shore = Path({640, 90}).Curve({700, 250}, {560, 380}, {700, 660}).Points();
  // The second, fainter copy of the shore is shifted 14 to the right and reads as a ripple.
  for (float dx : {0.f, 14.f}) {
    std::vector<V2> s = shore;
    for (V2& p : s) p.x += dx;
    c.Fill(Mask::Stroke(s, 2.5f), Hex(0x5a6a8a), dx == 0 ? 0.6f : 0.3f);
  }
  Rng trees(4);
  for (int i = 0; i < 14; ++i) {
    V2 t{trees.Range(740, 900), trees.Range(500, 620)};
    c.Fill(Mask::Ring(t, 9, 2.5f), Hex(0x5a4a2a), 0.6f);
    c.Fill(Mask::Line(t + V2{0, 9}, t + V2{0, 18}, 2.5f), Hex(0x5a4a2a), 0.6f);
  }
  CompassRose(c, {1010, 540}, 70);
  // The two strokes cross at (1020, 160), the last point of the route, so the mark and the path
  // must move together.
  c.Fill(Mask::Stroke({{1000, 140}, {1040, 180}}, 8), Hex(0xb3262d));
  c.Fill(Mask::Stroke({{1040, 140}, {1000, 180}}, 8), Hex(0xb3262d));
  for (V2 hill : {V2{340, 250}, V2{420, 230}, V2{520, 600}})
    c.Fill(Mask::Polygon(
               {{hill.x - 40, hill.y + 30}, {hill.x, hill.y - 30}, {hill.x + 40, hill.y + 30}}),
           Hex(0x8a6a4a), 0.5f);
  V2 glass{300, 520};
  c.Shadow(Mask::Ring(glass, 84, 14), 14, 16, 14, 0.5f);
  // The handle starts at an offset of (60, 60), about 85 from the centre and so under the rim of
  // radius 84. Lens and rim are drawn later and hide the joint.
  c.Fill(Mask::Line(glass + V2{60, 60}, glass + V2{150, 150}, 26), Hex(0x4a2a14));
  Cylinder(c, Mask::Line(glass + V2{66, 66}, glass + V2{146, 146}, 18), Hex(0x8a4a22), glass.x + 60,
           glass.x + 160);
  c.Fill(Mask::Circle(glass, 80), Hex(0xcfe8f8), 0.25f);
  Volume(c, Mask::Ring(glass, 84, 14),
         Paint::Linear(glass - V2{80, 80}, glass + V2{80, 80}, Hex(0xffe08a), Hex(0x8a5a14)), 3,
         0.45f, 0.5f);
  c.Fill(Mask::Ellipse(glass + V2{-30, -34}, 14, 26, 0.7f), Hex(0xffffff), 0.45f);
  c.Vignette(0.6f);
  return c;
}

}  // namespace hr::artgen
