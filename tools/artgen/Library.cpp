/*
 * Paints the library back to front on one canvas: wall and floor, the window with its light,
 * curtains, bookcases and ladder, then the furniture in front. Helpers paint straight into the
 * canvas they are given, so moving a call changes what covers what. A bookcase splits its height
 * into rows, and each row fills itself from left to right with books from its own seeded
 * generator, which it also lends to the code that paints single spines. The fixed seeds make the
 * same books come back on each run.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

const Rgba kFrame = Hex(0x4a2a18);
const Rgba kBookColors[] = {Hex(0x8e2a2a), Hex(0x2f5a3a), Hex(0x23395e),
                            Hex(0x6b4226), Hex(0xb08a3a), Hex(0x5a2d52),
                            Hex(0x2f6b6b), Hex(0xa4552a), Hex(0x3d3d46)};

void Spine(Canvas& c, float x, float bottom, float w, float h, Rgba col, Rng& rng) {
  Mask book = Mask::Rect(x, bottom - h, w, h);
  Cylinder(c, book, col, x, x + w, 0.3f, 0.55f);
  Rgba gold = Hex(0xd9b45a);
  for (float y : {bottom - h + h * 0.1f, bottom - h * 0.12f})
    c.Fill(Mask::Rect(x + 1, y, w - 2, 2.5f), gold, 0.85f);
  // Both chances are drawn for each spine, whether or not they succeed. The generator belongs to
  // the whole row, so another draw here would change the books after this one.
  if (rng.Chance(0.6f))
    c.Fill(Mask::Rect(x + w * 0.2f, bottom - h * 0.65f, w * 0.6f, h * 0.22f), Shade(col, -0.35f));
  if (rng.Chance(0.5f))
    c.Fill(Mask::Rect(x + w * 0.3f, bottom - h * 0.6f, w * 0.4f, 1.5f), gold, 0.7f);
  c.Fill(Mask::Rect(x, bottom - h, 1, h), Hex(0x120a06), 0.5f);
}

void ShelfRow(Canvas& c, float x0, float x1, float bottom, float height, uint32_t seed) {
  Rng rng(seed);
  c.Fill(Mask::Rect(x0, bottom - height, x1 - x0, height), Hex(0x1c0f08));
  float x = x0 + rng.Range(0, 10);
  // Each branch moves x on by at least 10 px, so the loop ends. A book starts only with more than
  // 12 px left, which keeps the narrowest spine wide enough for its bands.
  while (x < x1 - 12) {
    float roll = rng.Uniform();
    // One roll picks the kind: below 0.08 a stack, below 0.14 a gap, above 0.94 a leaning book,
    // otherwise an upright one. A stack without 70 px of room falls through to the gap, and a
    // leaning book without 60 px becomes an upright one.
    if (roll < 0.08f && x < x1 - 70) {
      // A lying stack now and then breaks the rhythm of spines.
      float sx = x + 2;
      for (int i = 0; i < 4; ++i) {
        float bw = rng.Range(48, 60), bh = rng.Range(9, 13), by = bottom - float(i + 1) * 12;
        Mask b = Mask::Rect(sx + rng.Range(-3, 3), by, bw, bh);
        Volume(c, b, kBookColors[rng.Int(0, 8)], 2, 0.25f, 0.4f);
      }
      // The stack starts 2 px in, may shift by 3 and is up to 60 wide, so it reaches x + 65 at
      // most and the next item stays clear of it.
      x += 68;
      continue;
    }
    if (roll < 0.14f) {
      x += rng.Range(10, 24);
      continue;
    }
    float w = rng.Range(13, 26), h = height * rng.Range(0.62f, 0.9f);
    Rgba col = Shade(kBookColors[rng.Int(0, 8)], rng.Range(-0.15f, 0.15f));
    // The room covers the widest case for the 82 px rows used here: a width of 26 and a height of
    // 0.9 * 82 = 73.8 lean out to 26 + 33.2 = 59.2 px.
    if (roll > 0.94f && x < x1 - 60) {
      std::vector<V2> lean{{x, bottom},
                           {x + w, bottom},
                           {x + w + h * 0.45f, bottom - h * 0.9f},
                           {x + h * 0.45f, bottom - h * 0.9f - w * 0.2f}};
      Volume(c, Mask::Polygon(lean), col, 3, 0.25f, 0.4f);
      x += w + h * 0.45f + 4;
      continue;
    }
    // The last book is cut at x1 so that it does not stick out of the row; x may pass x1
    // afterwards, which ends the loop.
    Spine(c, x, bottom, std::min(w, x1 - x), h, col, rng);
    x += w;
  }
  // This shade goes over the finished books, so their tops darken together with the back of the
  // shelf.
  c.Fill(Mask::Rect(x0, bottom - height, x1 - x0, height).Blurred(1),
         Paint::Linear({0, bottom - height}, {0, bottom - height + 30}, Hex(0x000000, 0.55f),
                       Hex(0x000000, 0)));
}

void Bookcase(Canvas& c, float x0, float x1, float top, float bottom, uint32_t seed) {
  c.Shadow(Mask::Rect(x0, top, x1 - x0, bottom - top), 8, 10, 16, 0.5f);
  Mask frame = Mask::Rect(x0, top, x1 - x0, bottom - top);
  c.Fill(frame, Paint(kFrame).Grain(0.12f, 4, seed, true));
  int shelves = 5;
  // The 60 px are 30 above the rows and 30 below. For 30 to 570 inner is 96: the first row stands
  // at y 144 and is 82 high, its board covers 144 to 158, and the next row begins right at 158.
  float inner = (bottom - top - 60) / float(shelves);
  for (int i = 0; i < shelves; ++i) {
    float b = top + 30 + inner * float(i + 1);
    // Multiplying by 31 keeps the rows of neighbouring cases apart: seed 7 gives 217 to 221 and
    // seed 8 gives 248 to 252, so no two rows repeat each other.
    ShelfRow(c, x0 + 16, x1 - 16, b - 12, inner - 14, seed * 31 + uint32_t(i));
    Mask board = Mask::Rect(x0 + 10, b - 12, x1 - x0 - 20, 14);
    c.Fill(board, Paint(Hex(0x6e4026)).Grain(0.12f, 3, seed + uint32_t(i)));
    c.Fill(Mask::Rect(x0 + 10, b - 12, x1 - x0 - 20, 3), Hex(0x9a6a44));
  }
  c.Fill(Mask::Rect(x0 - 10, top - 14, x1 - x0 + 20, 22),
         Paint::Linear({0, top - 14}, {0, top + 8}, Hex(0x8a5a36), Hex(0x3a2012)));
  c.Fill(Mask::Rect(x0 - 4, bottom - 24, x1 - x0 + 8, 24), Hex(0x3a2012));
  // The uprights come last and cover the outer 4 px of the shelf boards.
  for (float x : {x0 + 4, x1 - 14})
    Cylinder(c, Mask::Rect(x, top, 10, bottom - top), kFrame, x, x + 10, 0.35f, 0.4f);
}

void ArchedWindow(Canvas& c, float x0, float x1, float top, float bottom) {
  // The arch is a half circle as wide as the window, so the height has to be more than r. From 520
  // to 760 with top 60, r is 120 and the straight sides begin at y 180.
  float cx = (x0 + x1) / 2, r = (x1 - x0) / 2;
  Mask arch =
      Union(Mask::Rect(x0, top + r, x1 - x0, bottom - top - r), Mask::Circle({cx, top + r}, r));
  Mask outer = Union(Mask::Rect(x0 - 16, top + r, x1 - x0 + 32, bottom - top - r + 16),
                     Mask::Circle({cx, top + r}, r + 16));
  c.Shadow(outer, 6, 8, 12, 0.5f);
  c.Fill(outer, Paint(Hex(0x5a341e)).Grain(0.1f, 4, 3));
  // A canvas of the target's size lets the view and the arch share coordinates. The fifth pine
  // stands at x0 + 270, outside a 240 px window, and only the clip keeps it from covering the
  // wall.
  Canvas view(c.Width(), c.Height());
  view.FillAll(Paint::Linear({0, top}, {0, bottom}, Hex(0x8fc3ea), Hex(0xf4e7c8)));
  view.Fill(Mask::Polygon(Ridge(x0, x1, bottom - 90, 40, 60, 8, bottom)), Hex(0x7d9a8a));
  for (int i = 0; i < 5; ++i)
    PineTree(view, {x0 + 30 + float(i) * 60, bottom - 30}, 110 + float(i % 2) * 30, Hex(0x4d6b57));
  view.Clip(arch);
  c.Draw(view, 0, 0);
  for (int i = 1; i < 4; ++i)
    c.Fill(Mask::Rect(x0 + (x1 - x0) * float(i) / 4 - 3, top, 6, bottom - top), Hex(0x3a2414));
  for (float y = top + r; y < bottom; y += 80)
    c.Fill(Mask::Rect(x0, y - 3, x1 - x0, 6), Hex(0x3a2414));
  c.Fill(Mask::Ring({cx, top + r}, r * 0.55f, 6), Hex(0x3a2414));
  c.Fill(Mask::Rect(x0 - 26, bottom, x1 - x0 + 52, 18),
         Paint::Linear({0, bottom}, {0, bottom + 18}, Hex(0xa06a44), Hex(0x4a2a18)));
}

void Curtain(Canvas& c, float x0, float x1, float top, float bottom, bool left) {
  Path p({x0, top});
  p.To({x1, top});
  // The cloth is gathered at 62 % of its height, at y 362.4 for 40 to 560. The two outlines run in
  // different directions but mirror each other: around x 640 the waists lie at 489.5 and 790.5.
  float tie = top + (bottom - top) * 0.62f, inner = left ? x1 + 10 : x0 - 10;
  if (left)
    p.Quad({x1 + 30, tie - 120}, {x0 + (x1 - x0) * 0.55f, tie})
        .Quad({inner, tie + 80}, {x1 + 20, bottom})
        .To({x0, bottom});
  else
    p.To({x1, bottom})
        .To({x0 - 20, bottom})
        .Quad({inner, tie + 80}, {x0 + (x1 - x0) * 0.45f, tie})
        .Quad({x0 - 30, tie - 120}, {x0, top});
  Mask m = Mask::Polygon(p.Points());
  c.Shadow(m, left ? 10 : -10, 8, 14, 0.5f);
  Paint folds = Paint::Linear({x0, 0}, {x1, 0},
                              {{0, Hex(0x6d1218)},
                               {0.2f, Hex(0xb3262d)},
                               {0.4f, Hex(0x7a141b)},
                               {0.6f, Hex(0xb3262d)},
                               {0.8f, Hex(0x6d1218)},
                               {1, Hex(0xa0222a)}});
  Volume(c, m, folds, 8, 0.2f, 0.45f);
  // With a width of 0.5, starting at 0.3 on the left and 0.2 on the right keeps the ties mirrored
  // too.
  c.Fill(Mask::RoundRect(x0 + (x1 - x0) * (left ? 0.3f : 0.2f), tie - 8, (x1 - x0) * 0.5f, 16, 6),
         Hex(0xd9b45a));
}

void Rug(Canvas& c, V2 at, float rx, float ry) {
  c.Shadow(Mask::Ellipse(at, rx, ry), 0, 6, 10, 0.4f);
  c.Fill(Mask::Ellipse(at, rx, ry), Paint(Hex(0x8a1f22)).Noise(0.1f, 8, 4));
  for (float k : {0.92f, 0.8f}) {
    Mask ring =
        Difference(Mask::Ellipse(at, rx * k, ry * k), Mask::Ellipse(at, rx * k - 10, ry * k - 3));
    c.Fill(ring, Hex(0xd9a94a));
  }
  c.Fill(Mask::Ellipse(at, rx * 0.5f, ry * 0.5f), Hex(0x23395e));
  c.Fill(Mask::Polygon({{at.x - rx * 0.4f, at.y},
                        {at.x, at.y - ry * 0.36f},
                        {at.x + rx * 0.4f, at.y},
                        {at.x, at.y + ry * 0.36f}}),
         Hex(0xd9a94a));
  c.Fill(Mask::Ellipse(at, rx * 0.12f, ry * 0.16f), Hex(0x8a1f22));
  for (float s : {-1.f, 1.f})
    for (float k : {0.62f, 0.7f})
      c.Fill(Mask::Ellipse({at.x + s * rx * k, at.y}, rx * 0.03f, ry * 0.12f), Hex(0xd9a94a));
  c.Fill(Mask::Ellipse(at, rx, ry),
         Paint::Linear({0, at.y - ry}, {0, at.y + ry}, Hex(0x000000, 0.35f), Hex(0x000000, 0)));
}

void SideTable(Canvas& c, V2 top) {
  // The shadow and foot have fixed heights near y 700, so a different top changes the length of
  // the leg, and top.y has to stay above 690.
  c.Shadow(Mask::Ellipse({top.x, 704}, 120, 14), 10, 0, 12, 0.5f);
  Mask leg =
      Mask::Polygon({{top.x - 12, top.y}, {top.x + 12, top.y}, {top.x + 8, 690}, {top.x - 8, 690}});
  Cylinder(c, leg, Hex(0x5a341e), top.x - 12, top.x + 12, 0.3f, 0.5f);
  Volume(c, Mask::Ellipse({top.x, 694}, 60, 12), Hex(0x4a2a18), 3);
  Mask slab = Mask::Ellipse(top, 110, 22);
  c.Fill(Mask::Ellipse(top + V2{0, 8}, 110, 22), Hex(0x3a2012));
  c.Fill(slab,
         Paint::Radial(top + V2{-30, -8}, 130, Hex(0xa06a44), Hex(0x5a341e)).Grain(0.1f, 3, 2));
  V2 lamp = top + V2{30, -8};
  c.Fill(Mask::Rect(lamp.x - 3, lamp.y - 60, 6, 60), Hex(0xc99a3a));
  Volume(c, Mask::Ellipse(lamp, 24, 6), Hex(0xc99a3a), 2);
  Mask shade = Mask::Polygon(Path({lamp.x - 44, lamp.y - 52})
                                 .Quad({lamp.x, lamp.y - 100}, {lamp.x + 44, lamp.y - 52})
                                 .Points());
  // The glow is painted after the table and the lamp's stem, which it lights, but before the
  // shade, which keeps its own colour.
  Glow(c, lamp + V2{0, -40}, 230, Hex(0xffd27a), 0.55f);
  Volume(c, shade, Paint::Linear({0, lamp.y - 90}, {0, lamp.y - 52}, Hex(0x3f9a62), Hex(0x1d5a36)),
         6, 0.4f, 0.4f);
  c.Fill(Mask::Ellipse({lamp.x, lamp.y - 52}, 44, 5), Hex(0xfff0b8));
}

void Armchair(Canvas& c, float x, float y) {
  Rgba leather = Hex(0x7d2a1c);
  c.Shadow(Mask::Ellipse({x + 110, y + 190}, 130, 18), 10, 0, 14, 0.5f);
  // The legs go first, so the arms painted later cover their top 10 px and no joint shows.
  for (float lx : {x + 20, x + 190}) c.Fill(Mask::Rect(lx, y + 170, 12, 24), Hex(0x2a160a));
  Mask back = Mask::Polygon(Path({x + 30, y + 120})
                                .Curve({x + 10, y + 40}, {x + 30, y}, {x + 110, y})
                                .Curve({x + 190, y}, {x + 210, y + 40}, {x + 190, y + 120})
                                .Points());
  Volume(c, back, Paint(leather).Noise(0.1f, 10, 5), 12, 0.25f, 0.5f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      c.Fill(Mask::Circle({x + 70 + float(i) * 40, y + 40 + float(j) * 36}, 3), Hex(0x3a0e08));
  Volume(c, Mask::RoundRect(x + 34, y + 110, 152, 46, 14), Shade(leather, 0.08f), 8, 0.3f, 0.4f);
  for (float ax : {x, x + 172})
    Volume(c, Mask::RoundRect(ax, y + 80, 48, 100, 20), Shade(leather, -0.05f), 10, 0.3f, 0.5f);
  Volume(c, Mask::Rect(x + 28, y + 150, 164, 26), Shade(leather, -0.2f), 6, 0.2f, 0.5f);
}

// The two places the collected objects go: a reading stand by the window and an empty
// candlestick on the side table. The scene's slots lie over them.
void Lectern(Canvas& c, float cx, float top, float floor) {
  c.Shadow(Mask::Ellipse({cx, floor}, 70, 10), 6, 0, 10, 0.5f);
  // The post starts 14 px above the board's lower edge, and the board painted over it hides that
  // end.
  Cylinder(c, Mask::Rect(cx - 9, top + 40, 18, floor - top - 40), Hex(0x5a341e), cx - 9, cx + 9);
  Volume(c, Mask::Ellipse({cx, floor - 4}, 46, 9), Hex(0x4a2a18), 3);
  Mask board =
      Mask::Polygon({{cx - 62, top + 54}, {cx + 62, top + 54}, {cx + 50, top}, {cx - 50, top}});
  Volume(c, board, Paint(Hex(0x7a4a2a)).Grain(0.12f, 3, 11), 5, 0.35f, 0.45f);
  c.Fill(Mask::Rect(cx - 64, top + 52, 128, 7), Hex(0x3a2012));
}

void Candlestick(Canvas& c, V2 base) {
  Rgba brass = Hex(0xc99a3a);
  Volume(c, Mask::Ellipse(base, 34, 8), brass, 3, 0.45f, 0.4f);
  Cylinder(c, Mask::Rect(base.x - 5, base.y - 46, 10, 46), brass, base.x - 5, base.x + 5, 0.5f);
  Volume(c, Mask::Ellipse({base.x, base.y - 48}, 18, 5), Shade(brass, 0.1f), 2, 0.5f, 0.4f);
  c.Fill(Mask::Ellipse({base.x, base.y - 50}, 7, 2.5f), Hex(0x3a2414));
}

}  // namespace

Canvas DrawLibrary() {
  Canvas c(kLevelW, kLevelH);
  c.FillAll(Paint(Hex(0x2f3b2a)).Noise(0.1f, 60, 1));
  for (float x = 0; x < 1280; x += 40) c.Fill(Mask::Rect(x, 0, 2, 560), Hex(0x1f2a1c), 0.6f);
  PerspectiveFloor(c, 560, {640, 360}, Hex(0x8a5a36), 16, 13);
  Planks(c, 430, 470, 420, 90, 30, Hex(0x6e4026), 5, true);
  ArchedWindow(c, 520, 760, 60, 440);
  // The beam starts at the pane's width and spreads over the floor. It comes before the curtains,
  // which therefore hang in front of the light.
  LightBeam(c, {{520, 300}, {760, 300}, {980, 700}, {380, 700}}, {640, 300}, {640, 720},
            Hex(0xfff0c8), 0.25f);
  Curtain(c, 440, 530, 40, 560, true);
  Curtain(c, 750, 840, 40, 560, false);
  c.Fill(Mask::Rect(420, 28, 440, 16), Hex(0xc99a3a));
  Bookcase(c, 10, 420, 30, 570, 7);
  Bookcase(c, 860, 1270, 30, 570, 8);
  // The rolling ladder leans on the right bookcase.
  for (float dx : {0.f, 70.f})
    Cylinder(c, Mask::Line({900 + dx, 40}, {960 + dx, 690}, 10), Hex(0x8a5a36), 900 + dx, 970 + dx);
  for (int i = 1; i < 12; ++i) {
    // The rungs skip both ends of the rails. The 60 and 650 are the rails' run and drop and must
    // change with them: rung 6 has t = 0.5 and lies at y 365 from x 930 to 1000.
    float t = float(i) / 12.f;
    c.Fill(Mask::Line({900 + 60 * t, 40 + 650 * t}, {970 + 60 * t, 40 + 650 * t}, 7),
           Hex(0x6e4026));
  }
  // The rug has to precede the lectern, whose foot at y 640 stands on it.
  Rug(c, {640, 650}, 400, 60);
  SideTable(c, {230, 590});
  // The foot is 60 px left of the table's centre, well inside its 110 px radius, so table and
  // candlestick have to move together.
  Candlestick(c, {170, 582});
  Lectern(c, 650, 450, 640);
  Armchair(c, 1020, 500);
  Glow(c, {640, 250}, 420, Hex(0xffe0a0), 0.2f);
  // This runs last so that it takes in the furniture and the glow as well.
  c.Vignette(0.5f);
  return c;
}

}  // namespace hr::artgen
