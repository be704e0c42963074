/*
 * Paints the kitchen back to front on one canvas and returns it. DrawKitchen lays down wall and
 * floor, then hands the canvas by reference to the helpers for window, hearth, shelves, pans and
 * counter. Later paint covers earlier paint, so the call order is the depth order. The counter and
 * floor heights are shared constants that tie hearth, cupboards and floor together. The random
 * generators start from fixed seeds, so a run repeats the same arrangement.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

constexpr float kCounterTop = 470, kFloorTop = 640;

void Tiles(Canvas& c, float x0, float y0, float x1, float y1, float size) {
  // This fill is the grout: tiles are inset by 1.5 px per side, so 3 px of it show between
  // neighbours.
  c.Fill(Mask::Rect(x0, y0, x1 - x0, y1 - y0), Hex(0xb9b2a2));
  Rng rng(4);
  int row = 0;
  // Tiles are drawn whole as long as their corner is inside. From 330 to 470 in steps of 35 that
  // gives four exact rows, but across 1280 px the 37th column starts at 1260 and reaches 1295,
  // past the canvas edge.
  for (float y = y0; y < y1; y += size, ++row) {
    int col = 0;
    for (float x = x0; x < x1; x += size, ++col) {
      bool blue = (row + col) % 2 == 0;
      Rgba base = blue ? Hex(0x4f7fb6) : Hex(0xf3efe4);
      Mask t = Mask::RoundRect(x + 1.5f, y + 1.5f, size - 3, size - 3, 3);
      c.Fill(t, Paint::Linear({x, y}, {x + size, y + size}, Shade(base, 0.15f),
                              Shade(base, rng.Range(-0.2f, -0.05f))));
      if (blue)
        c.Fill(
            Mask::Polygon(StarPoints({x + size / 2, y + size / 2}, size * 0.3f, size * 0.1f, 4, 0)),
            Hex(0xf3efe4), 0.8f);
    }
  }
}

void Window(Canvas& c, float x0, float y0, float x1, float y1) {
  c.Shadow(Mask::Rect(x0 - 14, y0 - 14, x1 - x0 + 28, y1 - y0 + 28), 6, 8, 12, 0.4f);
  c.Fill(Mask::Rect(x0 - 14, y0 - 14, x1 - x0 + 28, y1 - y0 + 28), Hex(0xf0ead8));
  // The view has the target's size, so both share coordinates and it goes back at 0, 0. Cloud,
  // ridge and tree may spill past the pane; the clip to the glass cuts them off before the bars
  // and curtains are added.
  Canvas view(c.Width(), c.Height());
  view.FillAll(Paint::Linear({0, y0}, {0, y1}, Hex(0x7fb8e6), Hex(0xdff0f5)));
  Rng rng(2);
  Cloud(view, {x0 + 90, y0 + 60}, 50, rng);
  view.Fill(Mask::Polygon(Ridge(x0, x1, y1 - 50, 40, 80, 3, y1)), Hex(0x8fbf6a));
  Tree(view, {x0 + 200, y1 - 10}, 150, Hex(0x5e9e3a), 4);
  Mask glass = Mask::Rect(x0, y0, x1 - x0, y1 - y0);
  view.Clip(glass);
  c.Draw(view, 0, 0);
  c.Fill(Mask::Rect((x0 + x1) / 2 - 5, y0, 10, y1 - y0), Hex(0xe8e0cc));
  c.Fill(Mask::Rect(x0, (y0 + y1) / 2 - 5, x1 - x0, 10), Hex(0xe8e0cc));
  c.Fill(Mask::Rect(x0 - 24, y1 + 8, x1 - x0 + 48, 16),
         Paint::Linear({0, y1 + 8}, {0, y1 + 24}, Hex(0xfaf6ea), Hex(0xb8ae98)));
  for (float s : {0.f, 1.f}) {
    float cx0 = s == 0 ? x0 - 40 : x1 - 40, cx1 = cx0 + 80;
    Mask curtain =
        Mask::Polygon(Path({cx0, y0 - 30})
                          .To({cx1, y0 - 30})
                          .Quad({s == 0 ? cx1 : cx0, y0 + 160}, {s == 0 ? cx1 - 10 : cx0 + 10, y1})
                          .To({s == 0 ? cx0 : cx1, y1})
                          .Points());
    c.Shadow(curtain, 6, 6, 10, 0.3f);
    c.Fill(curtain, Hex(0xf6f1e6));
    for (float y = y0 - 30; y < y1; y += 22)
      for (float x = cx0; x < cx1; x += 22) {
        // Squares of 11 px on a step of 22 leave equal gaps. Intersect changes the mask in place,
        // which cuts the squares to the cloth.
        Mask check = Mask::Rect(x, y, 11, 11);
        check.Intersect(curtain);
        c.Fill(check, Hex(0xc8383a), 0.8f);
      }
  }
  c.Fill(Mask::Rect(x0 - 60, y0 - 40, x1 - x0 + 120, 12), Hex(0x8a5a36));
  Mask pot =
      Mask::Polygon({{x0 + 40, y1 - 40}, {x0 + 90, y1 - 40}, {x0 + 82, y1 + 8}, {x0 + 48, y1 + 8}});
  // Flowers come first, then leaves, then the pot, so the pot's rim hides the lower part of the
  // leaves. The pot's foot at y1 + 8 meets the top of the sill.
  for (int i = 0; i < 5; ++i)
    Flower(c, {x0 + 40 + float(i) * 12, y1 - 62 - float(i % 2) * 14}, 12, Hex(0xe8457a));
  c.Fill(Mask::Ellipse({x0 + 65, y1 - 44}, 30, 12), Hex(0x4f8a3a));
  Volume(c, pot, Hex(0xc0643a), 3);
}

void Hearth(Canvas& c, float x0, float x1, float top, float bottom) {
  float cx = (x0 + x1) / 2;
  Mask hood = Mask::Polygon({{cx - 90, 0},
                             {cx + 90, 0},
                             {cx + 110, top - 40},
                             {x1 + 20, top},
                             {x0 - 20, top},
                             {cx - 110, top - 40}});
  c.Shadow(hood, 10, 10, 16, 0.4f);
  Volume(c, hood, Paint(Hex(0xe9dcc0)).Noise(0.06f, 30, 3), 10, 0.2f, 0.35f);
  c.Fill(Mask::Rect(x0 - 30, top - 14, x1 - x0 + 60, 20), Paint(Hex(0x7a4a2a)).Grain(0.12f, 3, 5));
  Mask bricks = Mask::Rect(x0, top, x1 - x0, bottom - top);
  StoneWall(c, bricks, x0, top, 48, 22, Hex(0xa5553a), Hex(0x5a3a2a), 7);
  // The opening is a rectangle topped by a half circle. For 500 to 800 and 160 to 470, r is 110,
  // the circle's centre is at y 330 and the arch peaks at 220, 60 px below top. The hearth must be
  // higher than 60 + r, or the rectangle has no height.
  float r = (x1 - x0) / 2 - 40;
  Mask opening = Union(Mask::Rect(cx - r, top + 60 + r, 2 * r, bottom - top - 60 - r),
                       Mask::Circle({cx, top + 60 + r}, r));
  c.Fill(opening, Paint::Radial({cx, bottom - 40}, r * 2, Hex(0x4a2a1a), Hex(0x120806)));
  Glow(c, {cx, bottom - 40}, 150, Hex(0xff8a30), 0.55f);
  // The stove is always 220 px wide, which fills the opening only when the hearth is 300 px wide.
  // The glow is painted before it, so it lights the back of the opening and not the iron.
  Mask stove = Mask::RoundRect(cx - 110, bottom - 120, 220, 120, 8);
  Volume(c, stove, Paint::Linear({0, bottom - 120}, {0, bottom}, Hex(0x3c3c44), Hex(0x1a1a20)), 5,
         0.3f, 0.4f);
  c.Fill(Mask::RoundRect(cx - 70, bottom - 80, 60, 50, 4), Hex(0x111114));
  c.Fill(Mask::RoundRect(cx - 64, bottom - 74, 48, 38, 3),
         Paint::Radial({cx - 40, bottom - 50}, 40, Hex(0xffc04a), Hex(0xc03a12)));
  Volume(c, Mask::RoundRect(cx + 20, bottom - 76, 60, 44, 4), Hex(0x2a2a30), 3);
  c.Fill(Mask::Circle({cx + 70, bottom - 54}, 5), Hex(0xc99a3a));
  Mask pot = Mask::Polygon(Path({cx - 60, bottom - 170})
                               .To({cx + 60, bottom - 170})
                               .Quad({cx + 66, bottom - 120}, {cx + 40, bottom - 118})
                               .To({cx - 40, bottom - 118})
                               .Quad({cx - 66, bottom - 120}, {cx - 60, bottom - 170})
                               .Points());
  Cylinder(c, pot, Hex(0xb4653a), cx - 64, cx + 64, 0.5f, 0.5f);
  c.Fill(Mask::Ellipse({cx, bottom - 170}, 62, 10), Hex(0x6a3018));
  c.Fill(Mask::Ring({cx - 70, bottom - 150}, 8, 4), Hex(0x8a4a2a));
  c.Fill(Mask::Ring({cx + 70, bottom - 150}, 8, 4), Hex(0x8a4a2a));
  for (int i = 0; i < 3; ++i) {
    float x = cx - 30 + float(i) * 30;
    Path steam({x, bottom - 176});
    steam.Curve({x - 20, bottom - 210}, {x + 20, bottom - 240}, {x - 5, bottom - 290});
    c.Fill(Mask::Stroke(steam.Points(), 14, 30).Blurred(10), Hex(0xffffff), 0.35f);
  }
}

void Shelves(Canvas& c, float x0, float x1) {
  // One generator serves both shelves, so a change to the draws for the upper shelf also changes
  // what stands on the lower one.
  Rng rng(9);
  // Items grow upwards from y. The tallest, a 90 px jar with its lid, takes 100 px: it reaches y
  // 50 on the upper shelf, below the ceiling beam's end at 44, and 190 on the lower, below the
  // upper board's end at 164.
  for (float y : {150.f, 290.f}) {
    c.Shadow(Mask::Rect(x0, y, x1 - x0, 14), 4, 10, 10, 0.4f);
    for (float bx : {x0 + 20, x1 - 36})
      c.Fill(Mask::Polygon({{bx, y + 12}, {bx + 16, y + 12}, {bx + 16, y + 50}}), Hex(0x6a3f22));
    float x = x0 + 20;
    // Each branch must move x on, or the loop never ends. The test looks only at where an item
    // starts, because plates and jars draw their size inside the branch.
    while (x < x1 - 60) {
      int kind = rng.Int(0, 2);
      if (kind == 0) {
        float r = rng.Range(34, 44);
        c.Shadow(Mask::Circle({x + r, y - r}, r), 4, 4, 6, 0.35f);
        Volume(c, Mask::Circle({x + r, y - r}, r), Hex(0xf6f3ea), 4, 0.3f, 0.3f);
        c.Fill(Mask::Ring({x + r, y - r}, r * 0.72f, 4), Hex(0x3f6fb0));
        c.Fill(Mask::Ring({x + r, y - r}, r * 0.9f, 2), Hex(0x3f6fb0));
        x += 2 * r + 10;
      } else if (kind == 1) {
        float w = rng.Range(40, 52), h = rng.Range(60, 90);
        Rgba tint = rng.Chance(0.5f) ? Hex(0xd7a64a) : Hex(0x9a3a2a);
        Mask jar = Mask::RoundRect(x, y - h, w, h, 10);
        Cylinder(c, jar, Hex(0xcfe0dc), x, x + w, 0.5f, 0.2f);
        c.Fill(Mask::RoundRect(x + 4, y - h * 0.7f, w - 8, h * 0.7f - 4, 8), tint, 0.85f);
        c.Fill(Mask::RoundRect(x - 2, y - h - 10, w + 4, 14, 4), Hex(0x8a5a36));
        c.Fill(Mask::Rect(x + 8, y - h * 0.55f, w - 16, 18), Hex(0xf6efda));
        x += w + 12;
      } else {
        const Rgba glazes[] = {Hex(0x4f7fb6), Hex(0xe8dcc0), Hex(0xc0643a), Hex(0x5a8a5a)};
        // The bound 3 is the last index of glazes and has to change with the array.
        Rgba glaze = glazes[rng.Int(0, 3)];
        Path jp({x + 14, y});
        jp.Curve({x - 8, y - 20}, {x - 6, y - 56}, {x + 16, y - 66})
            .To({x + 10, y - 84})
            .To({x + 48, y - 84});
        jp.To({x + 42, y - 66}).Curve({x + 64, y - 56}, {x + 66, y - 20}, {x + 44, y});
        Mask jug = Mask::Polygon(jp.Points());
        c.Fill(Mask::Stroke(Path({x + 44, y - 74})
                                .Curve({x + 80, y - 74}, {x + 76, y - 30}, {x + 56, y - 24})
                                .Points(),
                            7),
               Shade(glaze, -0.15f));
        Cylinder(c, jug, glaze, x - 4, x + 62, 0.4f, 0.45f);
        c.Fill(Mask::Ellipse({x + 29, y - 84}, 19, 4), Shade(glaze, -0.6f));
        c.Fill(Mask::Rect(x - 4, y - 40, 70, 5).Intersect(jug), Hex(0xf3efe4), 0.8f);
        x += 70;
      }
    }
    // The board is painted after the items, so it hides the part of their shadows that falls below
    // the line they stand on.
    Mask board = Mask::Rect(x0, y, x1 - x0, 14);
    c.Fill(board, Paint(Hex(0x9a6a42)).Grain(0.14f, 3, 3));
    c.Fill(Mask::Rect(x0, y, x1 - x0, 3), Hex(0xc69a6a));
  }
}

void Pans(Canvas& c, float x0, float x1, float y) {
  c.Fill(Mask::Line({x0, y}, {x1, y}, 6), Hex(0x55514c));
  float x = x0 + 30;
  for (int i = 0; i < 4; ++i) {
    float r = 22 + float(i % 3) * 6;
    c.Fill(Mask::Line({x, y}, {x, y + 14}, 3), Hex(0x55514c));
    Mask handle = Mask::RoundRect(x - 5, y + 10, 10, 34, 4);
    Mask pan = Mask::Circle({x, y + 40 + r}, r);
    // Handle and pan overlap by 4 px. Their union casts a single shadow, where two would darken
    // the overlap.
    c.Shadow(Union(handle, pan), 6, 8, 8, 0.4f);
    Volume(c, handle, Hex(0x6a3a1e), 2);
    Volume(c, pan,
           Paint::Radial({x - r * 0.3f, y + 40 + r * 0.7f}, r * 1.5f, Hex(0xf0a070), Hex(0x9a4a22)),
           5, 0.4f, 0.5f);
    c.Fill(Mask::Ring({x, y + 40 + r}, r * 0.8f, 1.5f), Hex(0x7a3a1a), 0.5f);
    // The step uses only this pan's radius. With x0 at 900 the centres are 930, 1004, 1090 and
    // 1188, which leaves 24, 24 and 42 px between the pans.
    x += 2 * r + 30;
  }
}

void Counter(Canvas& c) {
  Planks(c, 0, kCounterTop + 26, 1280, kFloorTop - kCounterTop - 26, 36, Hex(0x7a8f6a), 12, true);
  for (float x = 20; x < 1260; x += 210) {
    if (x > 470 && x < 800) continue;
    Mask door = Mask::RoundRect(x, kCounterTop + 40, 190, kFloorTop - kCounterTop - 56, 6);
    c.Shadow(door, 3, 4, 5, 0.4f);
    c.Fill(door, Paint::Linear({x, 0}, {x + 190, 0}, Hex(0x8aa47a), Hex(0x6a8a5a)));
    // Cutting out a rectangle 6 px smaller on each side leaves a thin outline. With 170 px between
    // counter top and floor the heights are 82 and 70; at 100 px or less the inner one would
    // vanish.
    c.Fill(Difference(
               Mask::RoundRect(x + 16, kCounterTop + 56, 158, kFloorTop - kCounterTop - 88, 4),
               Mask::RoundRect(x + 22, kCounterTop + 62, 146, kFloorTop - kCounterTop - 100, 4)),
           Hex(0x4f6a42), 0.7f);
    Volume(c, Mask::Circle({x + 174, kCounterTop + 90}, 6), Hex(0xc99a3a), 2);
  }
  c.Shadow(Mask::Rect(0, kCounterTop, 1280, 26), 0, 10, 12, 0.5f);
  c.Fill(Mask::Rect(0, kCounterTop, 1280, 26), Paint(Hex(0xb07a4a)).Grain(0.14f, 3, 6));
  c.Fill(Mask::Rect(0, kCounterTop, 1280, 4), Hex(0xd9a878));
}

}  // namespace

Canvas DrawKitchen() {
  Canvas c(kLevelW, kLevelH);
  c.FillAll(Paint::Linear({0, 0}, {0, 360}, Hex(0xf0dfb4), Hex(0xe2c690)).Noise(0.07f, 50, 3));
  Tiles(c, 0, 330, 1280, kCounterTop, 35);
  c.Fill(Mask::Rect(0, 322, 1280, 10), Hex(0x9a6a42));
  Mask floor = Mask::Rect(0, kFloorTop, 1280, 80);
  c.Fill(floor, Hex(0x8a4a2a));
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 4; ++j) {
      // Each row moves 8 px left and each tile leans by the same 8 px, so the left joints run on
      // from row to row: a tile's lower corner at x0 - 6 is the next row's upper corner at x0 + 2.
      float y0 = kFloorTop + float(j) * 20, x0 = -200 + float(i) * 60 - float(j) * 8;
      Mask tile = Mask::Polygon(
          {{x0 + 2, y0 + 2}, {x0 + 58 - 2, y0 + 2}, {x0 + 58 - 8, y0 + 20}, {x0 - 6, y0 + 20}});
      Rgba col = (i + j) % 2 ? Hex(0xc0643a) : Hex(0xe3b27a);
      c.Fill(tile.Intersect(floor), Shade(col, -0.15f * float(3 - j) / 3));
    }
  Window(c, 90, 110, 370, 300);
  Hearth(c, 500, 800, 160, kCounterTop);
  Shelves(c, 880, 1250);
  Pans(c, 900, 1240, 340);
  Counter(c);
  c.Fill(Mask::Rect(0, 0, 1280, 720),
         Paint::Linear({0, 0}, {0, 160}, Hex(0x3a2010, 0.35f), Hex(0x3a2010, 0)));
  c.Shadow(Mask::Rect(0, 0, 1280, 44), 0, 10, 14, 0.5f);
  c.Fill(Mask::Rect(0, 0, 1280, 44), Paint(Hex(0x5a3820)).Grain(0.15f, 5, 8));
  c.Fill(Mask::Rect(0, 40, 1280, 4), Hex(0x2a1808));
  // The bundles hang in free strips of wall: 440 is past the right curtain's end at 410, and 850
  // lies between the bricks and the shelves that start at 880.
  for (float x : {440.f, 850.f}) {
    c.Fill(Mask::Line({x, 44}, {x, 80}, 2), Hex(0x6a5a3a));
    for (int k = 0; k < 7; ++k) {
      V2 p{x + float(k % 3 - 1) * 9, 84 + float(k) * 9};
      c.Fill(Mask::Ellipse(p, 7, 4, float(k % 3 - 1) * 0.8f), Hex(0x6a8a3a));
    }
  }
  c.Vignette(0.45f);
  return c;
}

}  // namespace hr::artgen
