/*
 * Paints the market street and its foreground layer as two pictures that repeat sideways every kW
 * pixels. Both work back to front, so a later prop covers an earlier one. What makes them tile is
 * Wrapped, which draws a prop again one period away when it crosses an edge. That works only if
 * both copies look alike, so random values are either drawn before the callback or come from an
 * Rng started afresh inside it from a fixed seed. Positions are pixels, with y growing downwards.
 */
#include <cmath>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

constexpr float kW = 2 * kLevelW, kStreet = 560;

// Draws a prop once, plus a copy a period away when it crosses either edge, so the picture tiles.
template <class F>
void Wrapped(float x, float w, F draw) {
  // draw must place everything relative to the x it receives and give the same result on each
  // call. A house at x = -90 and 200 wide is drawn at -90 and at kW - 90, so the part cut off on
  // the left shows up on the right.
  draw(x);
  if (x < 0) draw(x + kW);
  if (x + w > kW) draw(x - kW);
}

void Townhouse(Canvas& c, float x, float w, float top, Rgba wall, uint32_t seed) {
  Rng rng(seed);
  Mask body = Mask::Rect(x, top, w, kStreet - top);
  c.Fill(body, Paint::Linear({x, 0}, {x + w, 0}, Shade(wall, 0.05f), Shade(wall, -0.2f)));
  bool gable = rng.Chance(0.6f);
  Mask roof =
      gable ? Mask::Polygon({{x - 6, top + 2}, {x + w / 2, top - w * 0.42f}, {x + w + 6, top + 2}})
            : Mask::Rect(x - 6, top - 24, w + 12, 26);
  c.Fill(roof, Paint::Linear({x, 0}, {x + w, 0}, Hex(0x8a3a2a), Hex(0x5a2218)));
  // Rows stop 120 above the street, leaving the ground floor blank. With top = 200 they start at
  // 224, 284, 344 and 404. Columns stop 30 short of the right wall so that the last frame, which
  // ends 25 from its start, still fits.
  for (float wy = top + 24; wy < kStreet - 120; wy += 60)
    for (float wx = x + 16; wx < x + w - 30; wx += 40) {
      c.Fill(Mask::Rect(wx - 3, wy - 3, 28, 40), Hex(0xf4efe0), 0.9f);
      c.Fill(Mask::Rect(wx, wy, 22, 34),
             Paint::Linear({0, wy}, {0, wy + 34}, Hex(0x23395e), Hex(0x4f7fa8)));
      c.Fill(Mask::Rect(wx + 10, wy, 2, 34), Hex(0xf4efe0), 0.8f);
      if (rng.Chance(0.3f)) c.Fill(Mask::Rect(wx - 4, wy + 34, 30, 8), Hex(0x5a9a3e));
    }
}

void Cobbles(Canvas& c) {
  c.Fill(Mask::Rect(0, kStreet, kW, 720 - kStreet), Hex(0x4a423a));
  Rng rng(3);
  int row = 0;
  for (float y = kStreet; y < 720; ++row) {
    float h = 10 + (y - kStreet) * 0.12f, w = h * 2.2f;
    // Rounds the number of stones up and then shrinks them to fit, so that a row fills the period
    // exactly. With a period of 1000 and w = 22, 45.5 becomes 46 stones of about 21.7. Otherwise
    // the joints would not meet at the seam.
    int count = int(std::ceil(kW / w));
    w = kW / float(count);
    for (int i = 0; i < count; ++i) {
      // Odd rows shift by half a stone, so their last one crosses the right edge and Wrapped
      // brings its other half in on the left. The tone is picked before the callback to keep both
      // halves the same colour.
      float x = float(i) * w + (row % 2 ? w / 2 : 0);
      Rgba tone = Shade(Hex(0x9a8e7e), rng.Range(-0.2f, 0.1f));
      Wrapped(x, w, [&](float xx) {
        Volume(c, Mask::RoundRect(xx + 1.5f, y + 1.5f, w - 3, h - 3, h * 0.35f), tone, 2, 0.3f,
               0.4f);
      });
    }
    y += h;
  }
  c.Fill(Mask::Rect(0, kStreet, kW, 160),
         Paint::Linear({0, kStreet}, {0, 720}, Hex(0x000000, 0.35f), Hex(0x000000, 0)));
}

void Fruit(Canvas& c, float x, float y, Rgba col, uint32_t seed) {
  Rng rng(seed);
  // Only the shape is made here. The basket is painted after the fruit because the lowest fruit
  // reach from y - 41 to y - 23 and have to sink behind its rim at y - 30.
  Mask basket = Mask::Polygon({{x, y - 30}, {x + 90, y - 30}, {x + 80, y}, {x + 10, y}});
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 5 - row; ++i) {
      V2 p{x + 14 + float(i) * 16 + float(row) * 8, y - 32 - float(row) * 12};
      Volume(c, Mask::Circle(p, 9), Shade(col, rng.Range(-0.15f, 0.1f)), 3, 0.45f, 0.45f);
    }
  c.Fill(basket, Paint(Hex(0xb0824a)).Grain(0.25f, 2.5f, seed));
  for (float by = y - 26; by < y; by += 7)
    c.Fill(Mask::Rect(x + 4, by, 82, 1.5f).Intersect(basket), Hex(0x6a4a24), 0.6f);
}

void Flowers(Canvas& c, float x, float y, uint32_t seed) {
  Rng rng(seed);
  const Rgba petals[] = {Hex(0xe8453a), Hex(0xf6c928), Hex(0xf08ab0), Hex(0xffffff), Hex(0x8a5ad0)};
  for (int i = 0; i < 9; ++i) {
    V2 head{x + 14 + rng.Range(0, 62), y - 60 - rng.Range(0, 34)};
    c.Fill(Mask::Line({x + 45, y - 30}, head, 2), Hex(0x2f6a1f));
    Flower(c, head, rng.Range(10, 14), petals[rng.Int(0, 4)]);
  }
  Mask bucket = Mask::Polygon({{x + 14, y - 44}, {x + 76, y - 44}, {x + 68, y}, {x + 22, y}});
  Cylinder(c, bucket, Hex(0x8aa0b0), x + 14, x + 76, 0.5f, 0.45f);
}

void Loaves(Canvas& c, float x, float y, uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 5; ++i) {
    V2 p{x + 18 + float(i % 3) * 28, y - 14 - float(i / 3) * 18};
    Mask loaf = Mask::Ellipse(p, 17, 11, rng.Range(-0.2f, 0.2f));
    Volume(c, loaf, Paint::Radial(p + V2{-5, -5}, 22, Hex(0xe8b068), Hex(0x9a5a22)), 4, 0.35f,
           0.5f);
    for (int k = -1; k <= 1; ++k)
      c.Fill(Mask::Line(p + V2{float(k) * 7 - 3, -6}, p + V2{float(k) * 7 + 3, 4}, 2),
             Hex(0xf6e0b0), 0.7f);
  }
}

void Pottery(Canvas& c, float x, float y, uint32_t seed) {
  Rng rng(seed);
  const Rgba glazes[] = {Hex(0x2f6fb8), Hex(0xc0643a), Hex(0x3f9a6a), Hex(0xe8d8b0)};
  float px = x;
  for (int i = 0; i < 3; ++i) {
    // w is half the pot's width. Only the right half of the outline is traced, from the foot up to
    // the lip, and MirrorX completes it about cx; px then moves on by 2 * w plus a gap of 4.
    float w = rng.Range(22, 30), h = rng.Range(44, 70);
    float cx = px + w;
    Path p({cx, y});
    p.To({cx + w * 0.55f, y})
        .Curve({cx + w * 1.05f, y - h * 0.15f}, {cx + w * 1.05f, y - h * 0.55f},
               {cx + w * 0.4f, y - h * 0.8f});
    p.To({cx + w * 0.55f, y - h}).To({cx, y - h}).MirrorX(cx);
    Mask m = Mask::Polygon(p.Points());
    Rgba g = glazes[rng.Int(0, 3)];
    Cylinder(c, m, g, px, px + 2 * w, 0.45f, 0.45f);
    c.Fill(Intersection(Mask::Rect(px - 10, y - h * 0.55f, 2 * w + 20, 5), m), Shade(g, 0.5f),
           0.7f);
    px += 2 * w + 4;
  }
}

void Cheese(Canvas& c, float x, float y) {
  for (int i = 0; i < 3; ++i) {
    float cy = y - 12 - float(i) * 20, cx = x + 45 + float(i % 2) * 6;
    Cylinder(c, Mask::Rect(cx - 38, cy - 8, 76, 18), Hex(0xf0c040), cx - 38, cx + 38, 0.3f, 0.4f);
    c.Fill(Mask::Ellipse({cx, cy - 8}, 38, 8), Hex(0xf8dc70));
    c.Fill(Mask::Ellipse({cx, cy + 10}, 38, 6).Subtract(Mask::Rect(cx - 40, cy - 10, 80, 20)),
           Hex(0xd8a030));
  }
}

void Goods(Canvas& c, float x, float y, int kind, uint32_t seed) {
  const Rgba fruit[] = {Hex(0xd8342c), Hex(0xf39a1e), Hex(0x8ac03a), Hex(0xf6d22a), Hex(0x7a3a8a)};
  // The remainder lets callers pass kind + 1 without checking: Stall can pass 5, which comes back
  // to fruit.
  switch (kind % 5) {
    case 0: Fruit(c, x, y, fruit[seed % 5], seed); break;
    case 1: Flowers(c, x, y, seed); break;
    case 2: Loaves(c, x, y, seed); break;
    case 3: Pottery(c, x, y, seed); break;
    default: Cheese(c, x, y); break;
  }
}

void Sack(Canvas& c, V2 at, uint32_t seed) {
  Path p({at.x - 34, at.y});
  p.Curve({at.x - 44, at.y - 40}, {at.x - 30, at.y - 70}, {at.x - 14, at.y - 78})
      .Quad({at.x, at.y - 96}, {at.x + 14, at.y - 78});
  p.Curve({at.x + 30, at.y - 70}, {at.x + 44, at.y - 40}, {at.x + 34, at.y});
  Mask m = Mask::Polygon(p.Points());
  c.Shadow(m, 8, 4, 8, 0.45f);
  Volume(c, m, Paint(Hex(0xc8a878)).Noise(0.15f, 4, seed), 8, 0.3f, 0.5f);
  c.Fill(Mask::Line({at.x - 14, at.y - 78}, {at.x + 14, at.y - 78}, 4), Hex(0x6a4a2a));
}

void LampPost(Canvas& c, float x) {
  Rgba iron = Hex(0x2a2a30);
  Cylinder(c, Mask::Rect(x - 6, 150, 12, kStreet - 150 + 30), iron, x - 6, x + 6, 0.3f, 0.4f);
  c.Fill(Mask::RoundRect(x - 16, kStreet + 10, 32, 24, 4), iron);
  Glow(c, {x, 128}, 70, Hex(0xffe0a0), 0.4f);
  c.Fill(Mask::Polygon({{x - 16, 110}, {x + 16, 110}, {x + 12, 148}, {x - 12, 148}}),
         Paint::Linear({0, 110}, {0, 148}, Hex(0xfff6d0), Hex(0xf0c060)));
  c.Fill(Mask::Polygon({{x - 22, 112}, {x, 92}, {x + 22, 112}}), iron);
  c.Fill(Mask::Rect(x - 14, 146, 28, 6), iron);
}

void Stall(Canvas& c, float x, float w, Rgba stripe, uint32_t seed) {
  float top = 300, counter = 470;
  c.Shadow(Mask::Rect(x, counter, w, kStreet - counter), 10, 8, 12, 0.5f);
  for (float px : {x + 6, x + w - 16})
    Cylinder(c, Mask::Rect(px, top, 10, kStreet - top), Hex(0x7a5232), px, px + 10);
  c.Fill(Mask::Rect(x + 16, top + 40, w - 32, counter - top - 40), Hex(0x2a1a10), 0.35f);
  Rng rng(seed);
  int kind = rng.Int(0, 4);
  for (int i = 0; i < 3; ++i)
    Goods(c, x + 30 + float(i) * (w - 60) / 3, counter, kind + (i == 1 && rng.Chance(0.5f)),
          seed + uint32_t(i));
  Mask table = Mask::Rect(x, counter, w, kStreet - counter);
  c.Fill(table, Paint(Hex(0x9a6a42)).Grain(0.12f, 3, seed));
  Mask cloth = Mask::Polygon(Path({x - 4, counter})
                                 .To({x + w + 4, counter})
                                 .To({x + w + 4, counter + 40})
                                 .Quad({x + w / 2, counter + 56}, {x - 4, counter + 40})
                                 .Points());
  c.Fill(cloth, Shade(stripe, 0.3f));
  c.Fill(Mask::Rect(x - 4, counter, w + 8, 6), Shade(stripe, -0.3f));
  // Striped awning with a scalloped hem.
  Path awning({x - 20, top + 40});
  awning.To({x + 20, top - 30}).To({x + w - 20, top - 30}).To({x + w + 20, top + 40});
  int scallops = int(w / 40);
  // The outline has just reached the lower right corner, so the scallops run from right to left,
  // back to x - 20. For w = 270 there are 6, each 310 / 6, or about 51.7, wide.
  for (int i = scallops; i > 0; --i) {
    float sx = x - 20 + (w + 40) * float(i) / float(scallops),
          ex = x - 20 + (w + 40) * float(i - 1) / float(scallops);
    awning.Quad({(sx + ex) / 2, top + 66}, {ex, top + 40}, 8);
  }
  Mask aw = Mask::Polygon(awning.Points());
  c.Shadow(aw, 4, 14, 12, 0.45f);
  c.Fill(aw, Hex(0xf6f1e4));
  for (float sx = x - 20; sx < x + w + 20; sx += 40) {
    // Each stripe leans towards the middle at the top to follow the tapering awning: with w = 270
    // the leftmost one is centred 145 left of the middle and shifts 14.5 right. Its foot lies
    // below the hem, and Intersect trims it to the scallops.
    Mask band = Mask::Polygon({{sx, top + 70},
                               {sx + 20, top + 70},
                               {sx + 20 + (sx + 10 - x - w / 2) * -0.1f, top - 30},
                               {sx + (sx + 10 - x - w / 2) * -0.1f, top - 30}});
    band.Intersect(aw);
    c.Fill(band, stripe);
  }
  c.Fill(aw,
         Paint::Linear({0, top - 30}, {0, top + 66}, Hex(0xffffff, 0.25f), Hex(0x000000, 0.2f)));
}

}  // namespace

Canvas DrawMarket() {
  Canvas c(int(kW), kLevelH);
  Sky(c, Hex(0x68b0e8), Hex(0xf6ecd4), 400);
  Rng clouds(4);
  for (int i = 0; i < 6; ++i) {
    float x = 200 + float(i) * 430, size = clouds.Range(70, 120), y = clouds.Range(70, 170);
    Wrapped(x - size * 1.5f, size * 3, [&](float xx) {
      // Made inside the callback so that both copies of a cloud start from the same seed and get
      // the same shape.
      Rng shape(uint64_t(i) + 10);
      Cloud(c, {xx + size * 1.5f, y}, size, shape);
    });
  }
  const Rgba walls[] = {Hex(0xe8b07a), Hex(0xd0644a), Hex(0xf2d48a), Hex(0x9ac0a0),
                        Hex(0xe8e0d0), Hex(0xc08aa0), Hex(0x8ab0d0)};
  Rng rng(7);
  // The row starts off the left edge so the wrap runs through a house rather than along a wall.
  const float first = -90;
  float x = first;
  int i = 0;
  while (x < kW + first) {
    float w = std::min(rng.Range(150, 230), kW + first - x);
    // A leftover under 100 is too narrow for a house of its own, so this one takes it: with 280
    // left and a drawn width of 200, the 80 remaining would widen it to 280. The row thus ends at
    // kW - 90, where the first house's copy begins.
    if (kW + first - x - w < 100) w = kW + first - x;
    float top = rng.Range(130, 220);
    Rgba wall = walls[i % 7];
    uint32_t seed = uint32_t(i) + 100;
    Wrapped(x, w, [&](float xx) { Townhouse(c, xx, w, top, wall, seed); });
    x += w;
    ++i;
  }
  c.Fill(Mask::Rect(0, 100, kW, kStreet - 100),
         Paint::Linear({0, 300}, {0, kStreet}, Hex(0xf6ecd4, 0), Hex(0xf6ecd4, 0.35f)));
  Cobbles(c);
  const Rgba stripes[] = {Hex(0xd8342c), Hex(0x3f9a4a), Hex(0x2f6fb8),
                          Hex(0xf08a1a), Hex(0x8a4ab0), Hex(0x2aa0a0)};
  for (int s = 0; s < 6; ++s) {
    float sx = 80 + float(s) * kW / 6, sw = 270 + float((s * 7) % 4) * 20;
    Wrapped(sx - 30, sw + 60,
            [&](float xx) { Stall(c, xx + 30, sw, stripes[s], uint32_t(s) * 17 + 3); });
    float gap = sx + sw + (kW / 6 - sw) / 2;
    if (s % 2 == 0)
      Wrapped(gap - 30, 60, [&](float xx) { LampPost(c, xx + 30); });
    else
      Wrapped(gap - 60, 120, [&](float xx) {
        Sack(c, {xx + 40, kStreet + 40}, uint32_t(s));
        Sack(c, {xx + 90, kStreet + 50}, uint32_t(s) + 9);
      });
  }
  c.Vignette(0.3f, kW);
  return c;
}

Canvas DrawMarketParallax() {
  Canvas c(int(kW), kLevelH);
  const Rgba flags[] = {Hex(0xd8342c), Hex(0xf6c928), Hex(0x2f6fb8),
                        Hex(0x3f9a4a), Hex(0xf08ab0), Hex(0xffffff)};
  constexpr int kSpans = 5;
  for (int s = 0; s < kSpans; ++s) {
    // Neighbouring ropes share their end points, and the fifth ends where the first begins, a
    // period on. A quadratic curve gets halfway to its control point, hence sag * 2 below: a sag
    // of 70 puts the middle at y = 80.
    float x0 = float(s) * kW / kSpans, x1 = x0 + kW / kSpans, sag = 70 + float(s % 2) * 30;
    Wrapped(x0 - 10, x1 - x0 + 20, [&](float dx) {
      float off = dx - x0 + 10;
      std::vector<V2> rope = Path({x0 + off, 10})
                                 .Quad({(x0 + x1) / 2 + off, 10 + sag * 2}, {x1 + off, 10}, 22)
                                 .Points();
      c.Fill(Mask::Stroke(rope, 3), Hex(0x3a2a1a));
      for (size_t k = 1; k + 1 < rope.size(); k += 2) {
        V2 a = rope[k], b = rope[k + 1];
        Mask flag = Mask::Polygon({a, b, (a + b) * 0.5f + V2{0, 48}});
        // k is odd, so k / 2 numbers the flags 0, 1, 2 and so on; adding s starts each span on a
        // different colour.
        c.Fill(flag, flags[(k / 2 + size_t(s)) % 6]);
        c.Fill(flag, Paint::Linear(a, a + V2{0, 44}, Hex(0xffffff, 0.2f), Hex(0x000000, 0.25f)));
      }
    });
  }
  // Foreground props sit darker than the street, as if nearer the viewer and out of the sun.
  for (int g = 0; g < 3; ++g) {
    float gx = 300 + float(g) * kW / 3;
    Wrapped(gx - 140, 400, [&](float xx) {
      float cx = xx + 140;
      if (g == 0) {
        Barrel(c, {cx, 640}, 140, 180, Hex(0x5a3a22));
        Crate(c, cx + 80, 600, 150, 130, Hex(0x6a4a2e), 4);
      } else if (g == 1) {
        Sack(c, {cx - 20, 724}, 5);
        Sack(c, {cx + 50, 730}, 6);
        Crate(c, cx + 100, 560, 170, 170, Hex(0x5a3e26), 7);
      } else {
        Crate(c, cx - 60, 520, 130, 110, Hex(0x6a4a2e), 8);
        Crate(c, cx - 90, 620, 180, 110, Hex(0x5a3e26), 9);
        Barrel(c, {cx + 150, 650}, 120, 160, Hex(0x5a3a22));
      }
      float px = g == 2 ? cx + 60 : cx - 80;
      Mask pot = Mask::Polygon({{px - 30, 720}, {px - 40, 620}, {px + 40, 620}, {px + 30, 720}});
      for (int k = 0; k < 7; ++k) {
        // Fans seven leaves out around straight up: k = 3 gives -pi / 2, and the outer ones lie
        // 0.9 radians to each side. Adding pi / 2 turns the ellipse so that its long axis follows
        // the leaf's direction.
        float a = -kPi / 2 + (float(k) - 3) * 0.3f;
        Mask leaf =
            Mask::Ellipse({px + std::cos(a) * 50, 610 + std::sin(a) * 60}, 14, 40, a + kPi / 2);
        Volume(c, leaf, Hex(0x2f6a2a), 4, 0.25f, 0.4f);
      }
      Volume(c, pot, Hex(0x9a4a2a), 5, 0.3f, 0.45f);
    });
  }
  return c;
}

}  // namespace hr::artgen
