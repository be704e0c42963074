/*
 * Paints the interface and particle pictures and queues the jobs that write them out as PNG files,
 * some with a small JSON border file beside them. The picture functions each build and return a
 * fresh canvas, and several start from another's result: the icons from RoundButton, BulbOff from
 * Bulb, the badge from Star. AddUiJobs is the sole entry point; it ties each picture to its output
 * path and also queues the logo and the backdrops. Nothing is drawn until a job is called, and no
 * job needs another's result. Within a picture the order of calls matters, as later paint covers
 * earlier paint.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/artgen/Output.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"
#include "tools/artgen/Ui.h"

namespace hr::artgen {

namespace {

const Rgba kRim = Hex(0x4a2a14);
constexpr float kBalloonW = 400, kBalloonH = 200;

// Writes the four numbers in the order they are passed, which is left, bottom, right, top and not
// the clockwise order one might expect, and ends the text with a newline.
std::string BorderJson(int l, int b, int r, int t) {
  return "{\"border\": [" + std::to_string(l) + ", " + std::to_string(b) + ", " +
         std::to_string(r) + ", " + std::to_string(t) + "]}\n";
}

Canvas Button(bool pressed) {
  Canvas c(256, 96);
  // Pressing moves rim and face down by 3 while the canvas keeps its size, so the two pictures can
  // be swapped in place. The rim then ends at 4 + 3 + 84 = 91, still inside the 96 rows. The
  // shadow and the shine are left out as well, which makes the button look sunk.
  float dy = pressed ? 3 : 0;
  if (!pressed) c.Shadow(Mask::RoundRect(8, 10, 240, 80, 34), 0, 4, 6, 0.45f);
  Mask rim = Mask::RoundRect(6, 4 + dy, 244, 84, 36);
  c.Fill(rim, Paint::Linear({0, 4}, {0, 88}, Hex(0x8a5a2a), kRim));
  Mask face = Mask::RoundRect(12, 10 + dy, 232, 72, 30);
  Rgba top = pressed ? Hex(0xd88a22) : Hex(0xffd36a),
       bottom = pressed ? Hex(0xb0601a) : Hex(0xe8901e);
  Volume(c, face, Paint::Linear({0, 10 + dy}, {0, 82 + dy}, top, bottom), 5, pressed ? 0.1f : 0.35f,
         0.35f);
  if (!pressed) {
    Mask shine = Mask::RoundRect(26, 14, 204, 26, 13);
    c.Fill(shine, Paint::Linear({0, 14}, {0, 40}, Hex(0xffffff, 0.55f), Hex(0xffffff, 0.05f)));
  }
  return c;
}

Canvas RoundButton() {
  Canvas c(112, 112);
  c.Shadow(Mask::Circle({56, 58}, 50), 0, 4, 6, 0.45f);
  // Rim and face share the centre (56, 54). The icon functions paint around that point and reuse
  // the face's radius of 43 when they recolour it, so moving or resizing the button means changing
  // them too.
  c.Fill(Mask::Circle({56, 54}, 50), Paint::Linear({0, 4}, {0, 104}, Hex(0x8a5a2a), kRim));
  Volume(c, Mask::Circle({56, 54}, 43),
         Paint::Linear({0, 11}, {0, 97}, Hex(0xffd36a), Hex(0xe8901e)), 5, 0.35f, 0.35f);
  c.Fill(Mask::Ellipse({56, 30}, 30, 14),
         Paint::Linear({0, 16}, {0, 44}, Hex(0xffffff, 0.55f), Hex(0xffffff, 0.05f)));
  return c;
}

Canvas Panel() {
  Canvas c(320, 320);
  c.Shadow(Mask::RoundRect(8, 10, 304, 304, 30), 0, 6, 10, 0.5f);
  Mask frame = Mask::RoundRect(6, 6, 308, 308, 32);
  Volume(c, frame, Paint(Hex(0x7a4a26)).Grain(0.12f, 4, 3), 6, 0.3f, 0.5f);
  Mask paper = Mask::RoundRect(26, 26, 268, 268, 16);
  c.Fill(paper, Paint::Radial({160, 160}, 200, Hex(0xfbf1d8), Hex(0xe8d2a2)));
  // The shrunken copy is blurred before it is taken away, so the brown band is darkest at the
  // paper's edge and fades out towards the middle.
  Mask inner = Difference(paper, paper.Eroded(10).Blurred(10));
  c.Fill(inner, Hex(0x8a5a2a), 0.35f);
  // The first corner is repeated at the end to close the line.
  c.Fill(Mask::Stroke({{38, 38}, {282, 38}, {282, 282}, {38, 282}, {38, 38}}, 2), Hex(0xc8963a),
         0.7f);
  // The studs sit on the paper's corners: it starts at 26 and is 268 wide, so the far side is 26 +
  // 268 = 294.
  for (V2 k : {V2{26, 26}, V2{294, 26}, V2{26, 294}, V2{294, 294}}) {
    Volume(c, Mask::Circle(k, 13), Paint::Radial(k + V2{-4, -4}, 16, Hex(0xffe08a), Hex(0xb07a1a)),
           3, 0.4f, 0.4f);
    c.Fill(Mask::Circle(k, 4), Hex(0x6a4a14));
  }
  return c;
}

// A speech balloon whose arrow tip touches the picture's edge at `tip` (fractions, y down): on
// the bottom or top edge when tip.y is 1 or 0, else on the left or right edge. Every balloon has
// the same size, so swapping pictures on one bubble never stretches it.
Canvas Balloon(V2 tip) {
  const float w = kBalloonW, h = kBalloonH, depthV = 48, depthH = 40, r = 30;
  Canvas c{int(w), int(h)};
  const V2 at{tip.x * w, tip.y * h};
  Mask body, arrow;
  // The vertical test comes first, so a tip in a corner, such as {0, 1}, gets an arrow on the
  // bottom edge and not at the side.
  if (tip.y >= 1 || tip.y <= 0) {
    const bool down = tip.y >= 1;
    const float top = down ? 3 : depthV, bottom = down ? h - depthV : h - 3;
    body = Mask::RoundRect(3, top, w - 6, bottom - top, r);
    // The base leans towards the middle, so an arrow near a corner still meets the flat edge.
    const float baseX = std::clamp(at.x, r + 34, w - r - 34);
    // For tip.x = 0.091 the point is at x = 36.4 and the base is clamped to 64, spanning 38 to 90,
    // clear of the rounded corner that ends at 33. The base also lies 8 inside the body, so the
    // two masks overlap and join without a gap.
    const float baseY = down ? bottom - 8 : top + 8;
    arrow = Mask::Polygon({{baseX - 26, baseY}, {baseX + 26, baseY}, {at.x, down ? h : 0.f}});
  } else {
    const bool toLeft = tip.x <= 0;
    const float left = toLeft ? depthH : 3, right = toLeft ? w - 3 : w - depthH;
    body = Mask::RoundRect(left, 3, right - left, h - 6, r);
    const float baseX = toLeft ? left + 8 : right - 8;
    // at.y is not clamped here, unlike the base in the other branch. Side tips are therefore meant
    // to stay near the middle: tip.y = 0.5 gives a base from 76 to 124 on a body that runs from 3
    // to 197.
    arrow = Mask::Polygon({{baseX, at.y - 24}, {baseX, at.y + 24}, {toLeft ? 0.f : w, at.y}});
  }
  // Body and arrow are joined before anything is painted, so the rim follows the whole outline and
  // no line crosses the foot of the arrow. The rim is what remains visible around the paper, which
  // is 4 smaller on every side.
  Mask shape = Union(body, arrow);
  c.Fill(shape, kRim);
  Mask paper = shape.Eroded(4);
  c.Fill(paper, Paint::Radial({w / 2, h / 2}, w * 0.6f, Hex(0xfffaea), Hex(0xf2e2bc)));
  c.Fill(Difference(paper, paper.Eroded(6).Blurred(4)), Hex(0xc8963a), 0.35f);
  return c;
}

Canvas Star(bool full) {
  Canvas c(128, 128);
  std::vector<V2> pts = StarPoints({64, 68}, 58, 25, 5);
  Mask star = Mask::Polygon(pts);
  // The empty star is a faint dark hollow with a light edge. It returns before the shadow and the
  // facets, but uses the same points as the full one, so the two line up when swapped.
  if (!full) {
    c.Fill(star, Hex(0x3a2e28), 0.55f);
    c.Fill(Difference(star, star.Eroded(4).Blurred(1)), Hex(0xd8c8a8), 0.9f);
    return c;
  }
  c.Shadow(star, 0, 4, 5, 0.4f);
  c.Fill(Difference(star.Dilated(3), star), kRim);
  for (size_t i = 0; i < pts.size(); ++i) {
    // Each outline edge forms a triangle with the centre, and the index wraps so that the last
    // point joins the first. mid is the middle of that edge measured from the centre. Its
    // coordinates shrink towards the upper left, where the light is: a mid of (-14, -21) gives 0.5
    // + 35 / 70 = 1, the brightest tone, and (14, 21) gives 0.
    V2 p = pts[i], q = pts[(i + 1) % pts.size()], mid = (p + q) * 0.5f - V2{64, 68};
    float lit = Clamp01(0.5f - (mid.x + mid.y) / 70.f);
    c.Fill(Mask::Polygon({{64, 68}, p, q}), Mix(Hex(0xd88a10), Hex(0xffe27a), lit));
  }
  c.Fill(Mask::Circle({64, 68}, 10).Blurred(6), Hex(0xfff6c8), 0.7f);
  return c;
}

Canvas Lootbox(Rgba metal, Rgba wood, bool gems) {
  Canvas c(220, 190);
  c.Shadow(Mask::Ellipse({110, 178}, 96, 10), 0, 0, 6, 0.5f);
  Mask body = Mask::RoundRect(20, 86, 180, 90, 8);
  Volume(c, body, Paint(wood).Grain(0.14f, 4, 2), 5, 0.25f, 0.45f);
  Mask lid = Mask::Polygon(Path({16, 92}).Curve({16, 20}, {204, 20}, {204, 92}).Points());
  Volume(c, lid,
         Paint::Linear({0, 30}, {0, 92}, Shade(wood, 0.2f), Shade(wood, -0.2f)).Grain(0.12f, 4, 3),
         6, 0.3f, 0.45f);
  Paint band = Paint::Linear({0, 20}, {0, 176}, Shade(metal, 0.4f), Shade(metal, -0.35f));
  // The two straps are plain upright bars cut to the joint outline of body and lid, so they follow
  // the curve of the lid without a shape of their own.
  for (float bx : {36.f, 164.f})
    Volume(c, Intersection(Mask::Rect(bx, 0, 20, 190), Union(body, lid)), band, 3, 0.45f, 0.4f);
  Volume(c, Mask::Rect(16, 86, 188, 12), band, 2, 0.4f, 0.4f);
  // Removing the shrunken lid leaves a metal edging 5 wide along its outline. The lock plate comes
  // after the bands because it has to cover them.
  Volume(c, Difference(lid, lid.Eroded(5)), band, 2, 0.4f, 0.4f);
  Mask plate = Mask::RoundRect(92, 84, 36, 44, 6);
  Volume(c, plate, band, 3, 0.45f, 0.4f);
  c.Fill(Mask::Circle({110, 100}, 5), Hex(0x1a1008));
  c.Fill(Mask::Polygon({{107, 102}, {113, 102}, {115, 116}, {105, 116}}), Hex(0x1a1008));
  if (gems) {
    for (V2 g : {V2{76, 132}, V2{144, 132}}) {
      Volume(c, Mask::Polygon(RegularPolygon(g, 11, 6, 0.5f)), Hex(0xd8243a), 3, 0.5f, 0.4f);
      c.Fill(Mask::Polygon(StarPoints(g + V2{-3, -3}, 6, 1.5f, 4, 0)), Hex(0xffffff), 0.9f);
    }
    for (V2 s : {V2{30, 30}, V2{190, 46}, V2{120, 16}})
      c.Fill(Mask::Polygon(StarPoints(s, 12, 2.5f, 4, 0)), Hex(0xfff6c0));
  }
  Gloss(c, lid, {70, 44}, 30, 8, 0.35f, -0.2f);
  return Outlined(c, kRim, 0.9f);
}

Canvas Bulb() {
  Canvas c(128, 128);
  Glow(c, {64, 52}, 62, Hex(0xfff0a0), 0.9f);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) * kPi / 4 - kPi / 2;
    // With y down, sin a = 1 means straight down, where the socket sits, so that one ray of the
    // eight (i = 4) is left out. The test has a tolerance because a is a rounded float; the
    // nearest other rays have a sine of about 0.71 and are kept.
    if (std::abs(std::sin(a) - 1) < 0.01f) continue;
    c.Fill(Mask::Line({64 + std::cos(a) * 46, 52 + std::sin(a) * 46},
                      {64 + std::cos(a) * 58, 52 + std::sin(a) * 58}, 5),
           Hex(0xffd84a));
  }
  Mask glass =
      Union(Mask::Circle({64, 50}, 30), Mask::Polygon({{46, 66}, {82, 66}, {76, 90}, {52, 90}}));
  Volume(c, glass, Paint::Radial({56, 40}, 44, Hex(0xfffbe0), Hex(0xffc42a)), 5, 0.5f, 0.35f);
  c.Fill(Mask::Stroke({{56, 80}, {58, 58}, {64, 66}, {70, 58}, {72, 80}}, 2.5f), Hex(0xc07a10));
  // The rings of the socket are 7 high at a pitch of 8, so a gap of 1 shows between them. They end
  // at 113, just above the cap at 114.
  for (int i = 0; i < 3; ++i)
    Volume(c, Mask::RoundRect(50, 90 + float(i) * 8, 28, 7, 3), Hex(0x9a9aa2), 2);
  c.Fill(Mask::RoundRect(56, 114, 16, 6, 3), Hex(0x4a4a52));
  Gloss(c, glass, {52, 38}, 8, 12, 0.7f, 0.4f);
  return Outlined(c, kRim, 0.6f);
}

Canvas Camera() {
  Canvas c(128, 128);
  Mask body = Mask::RoundRect(12, 38, 104, 70, 12);
  Mask top = Mask::RoundRect(40, 26, 40, 20, 5);
  Volume(c, Union(body, top), Paint::Linear({0, 26}, {0, 108}, Hex(0x5a6a82), Hex(0x2a3242)), 5,
         0.35f, 0.45f);
  c.Fill(Mask::Rect(12, 60, 104, 30), Hex(0x8a5a34), 0.9f);
  // The discs of the lens share one centre and shrink from 30 to 24 to 9, each leaving a ring of
  // the one below. They must follow the brown band, which runs across the whole body at the same
  // height.
  c.Fill(Mask::Circle({64, 73}, 30), Hex(0x1a1e26));
  c.Fill(Mask::Circle({64, 73}, 24), Paint::Radial({56, 64}, 30, Hex(0x7fb8e6), Hex(0x1a3a6a)));
  c.Fill(Mask::Circle({64, 73}, 9), Hex(0x0a0e16));
  c.Fill(Mask::Ellipse({56, 64}, 7, 4, -0.6f), Hex(0xffffff), 0.7f);
  Glow(c, {98, 48}, 26, Hex(0xfff6c0), 0.9f);
  c.Fill(Mask::RoundRect(90, 44, 16, 9, 2), Hex(0xfffbe0));
  return Outlined(c, kRim, 0.6f);
}

Canvas IconOnRound(int kind) {
  Canvas c = RoundButton();
  Rgba ink = Hex(0x5a2e0e);
  if (kind == 0) {
    for (float y : {38.f, 54.f, 70.f}) c.Fill(Mask::RoundRect(32, y - 5, 48, 10, 5), ink);
  } else if (kind == 2 || kind == 3) {
    // d mirrors the triangle about x = 56. For kind 2 the tip is at 38 and the back at 68; for
    // kind 3 they are at 74 and 44.
    float d = kind == 2 ? -1 : 1;  // the way the arrow points
    c.Fill(Mask::Polygon({{56 + 18 * d, 54}, {56 - 12 * d, 30}, {56 - 12 * d, 78}}), ink);
  } else {
    // Every other kind ends here and becomes the red cross; AddUiJobs passes 1. The new face
    // covers the gloss that RoundButton painted, so the gloss has to be laid on again before the
    // cross.
    c.Fill(Mask::Circle({56, 54}, 43),
           Paint::Linear({0, 11}, {0, 97}, Hex(0xf0604a), Hex(0xb0241a)));
    c.Fill(Mask::Ellipse({56, 30}, 30, 14),
           Paint::Linear({0, 16}, {0, 44}, Hex(0xffffff, 0.45f), Hex(0xffffff, 0.0f)));
    c.Fill(Mask::Line({38, 36}, {74, 72}, 12), Hex(0xffffff));
    c.Fill(Mask::Line({74, 36}, {38, 72}, 12), Hex(0xffffff));
  }
  return c;
}

// The chooser's play modes on the round button: the list, a silhouette, two pictures with a
// ringed difference, the night's moon, a puzzle piece.
Canvas ModeIcon(int kind) {
  Canvas c = RoundButton();
  Rgba ink = Hex(0x5a2e0e);
  // The numbers follow the order of the modes array in AddUiJobs, which supplies the file names.
  // Reordering one without the other puts pictures under the wrong names, and any number above 3
  // gives the puzzle piece.
  if (kind == 0) {
    for (float y : {36.f, 54.f, 72.f}) {
      c.Fill(Mask::Circle({34, y}, 5), ink);
      c.Fill(Mask::RoundRect(44, y - 4, 38, 8, 4), ink);
    }
  } else if (kind == 1) {
    Mask vase = Mask::Polygon(Path({48, 28})
                                  .Curve({30, 44}, {30, 70}, {42, 82})
                                  .To({70, 82})
                                  .Curve({82, 70}, {82, 44}, {64, 28})
                                  .Points());
    c.Fill(Union(vase, Mask::RoundRect(46, 22, 20, 10, 3)), Hex(0x2a1a10));
  } else if (kind == 2) {
    for (float x : {24.f, 58.f}) c.Fill(Mask::RoundRect(x, 34, 30, 40, 4), Hex(0xfbf1d8));
    for (float x : {24.f, 58.f}) c.Fill(Mask::Circle({x + 15, 46}, 6), Hex(0x3a7a4a));
    c.Fill(Mask::Ring({73, 60}, 10, 3), Hex(0xe8453a));
  } else if (kind == 3) {
    c.Fill(Mask::Circle({56, 54}, 43),
           Paint::Linear({0, 11}, {0, 97}, Hex(0x2a3a6a), Hex(0x101a3a)));
    // The crescent is one disc with a slightly smaller one, shifted up and to the right, cut out
    // of it.
    c.Fill(Difference(Mask::Circle({52, 56}, 24), Mask::Circle({64, 48}, 21)), Hex(0xfff2b0));
    c.Fill(Mask::Polygon(StarPoints({76, 34}, 8, 3.5f, 5)), Hex(0xfff2b0));
  } else {
    Mask piece = Union(Mask::RoundRect(32, 38, 44, 40, 4), Mask::Circle({54, 34}, 9));
    // The knobs at the top and right are added to the square, while the one on the left is cut
    // away. The cut comes last, so no later union can fill it again.
    piece = Difference(Union(piece, Mask::Circle({80, 58}, 9)), Mask::Circle({32, 58}, 8));
    Volume(c, piece, Paint::Linear({0, 24}, {0, 80}, Hex(0x6ab0e0), Hex(0x2a6aa0)), 3, 0.4f, 0.4f);
  }
  return c;
}

// A mode button's look while another is chosen, and an arrow with nowhere to go.
Canvas Dimmed(Canvas c) {
  // The canvas is passed by value, so the tint works on this function's own copy.
  c.Tint(Hex(0x9a9aa2));
  return c;
}

// The frame around the chosen mode.
Canvas SelectionRing() {
  Canvas c(128, 128);
  // The blurred ring goes first as a halo and the sharp one of the same radius lies on top. The
  // canvas is 128 wide against 112 for the round button, which leaves room for the ring around it.
  c.Fill(Mask::Ring({64, 64}, 58, 6).Blurred(3), Hex(0xfff2b0), 0.8f);
  c.Fill(Mask::Ring({64, 64}, 58, 4), Hex(0xffc83a));
  return c;
}

Canvas Padlock() {
  Canvas c(96, 112);
  // The shackle is a rounded frame 11 thick that reaches down to y = 70. The body starts at 46 and
  // is painted afterwards, so it hides the closed lower end and only the arch shows.
  Mask shackle =
      Difference(Mask::RoundRect(22, 6, 52, 64, 26), Mask::RoundRect(33, 17, 30, 50, 15));
  Volume(c, shackle, Paint::Linear({22, 0}, {74, 0}, Hex(0xd8d8e0), Hex(0x6a6a74)), 3, 0.4f, 0.4f);
  Mask body = Mask::RoundRect(12, 46, 72, 60, 12);
  Volume(c, body, Paint::Linear({0, 46}, {0, 106}, Hex(0xffd86a), Hex(0xc0801a)), 5, 0.4f, 0.45f);
  c.Fill(Mask::Circle({48, 70}, 8), Hex(0x3a2208));
  c.Fill(Mask::Polygon({{44, 72}, {52, 72}, {55, 92}, {41, 92}}), Hex(0x3a2208));
  Gloss(c, body, {30, 58}, 10, 5, 0.6f);
  return Outlined(c, kRim, 0.7f);
}

Canvas Spinner() {
  Canvas c(128, 128);
  for (int i = 0; i < 12; ++i) {
    // The dots are 30 degrees apart, starting at the top and going clockwise, since y points down.
    // Opacity climbs from 0.15 to exactly 1 at i = 11 and the radius from 6 to 10.4, which gives
    // the circle a fading tail.
    float a = float(i) * kPi / 6 - kPi / 2;
    V2 p{64 + std::cos(a) * 46, 64 + std::sin(a) * 46};
    c.Fill(Mask::Circle(p, 6 + float(i) * 0.4f), Hex(0xfff2c8), 0.15f + 0.85f * float(i) / 11.f);
  }
  return c;
}

// Particle pictures are white, so an effect's colours tint them as they will.
Canvas Spark() {
  Canvas c(64, 64);
  const V2 ctr{32, 32};
  c.Fill(Mask::Circle(ctr, 30),
         Paint::Radial(
             ctr, 30,
             {{0, Hex(0xffffff, 0.55f)}, {0.3f, Hex(0xffffff, 0.15f)}, {1, Hex(0xffffff, 0)}}));
  for (int i = 0; i < 4; ++i) {
    const float a = float(i) * kPi / 4;
    const V2 d{std::cos(a), std::sin(a)};
    // Each stroke runs through the centre and so makes two opposite rays. Even steps lie along the
    // axes and reach 30, odd ones are diagonal and reach 16, giving four long and four short rays.
    // The long ones stop 2 short of the picture's edge.
    const float reach = i % 2 ? 16 : 30;
    c.Fill(Mask::Stroke({ctr - d * reach, ctr, ctr + d * reach}, 0.5f, 0.5f).Blurred(1.2f),
           Hex(0xffffff), 0.9f);
    // The same stroke again, wider, softer and fainter, puts a halo around the thin core.
    c.Fill(Mask::Stroke({ctr - d * reach, ctr, ctr + d * reach}, 2.5f, 2.5f).Blurred(2),
           Hex(0xffffff), 0.5f);
  }
  c.Fill(Mask::Circle(ctr, 5).Blurred(2), Hex(0xffffff));
  return c;
}

// Makes a whole picture and takes no arguments, unlike the Glow used in Bulb and Camera, which
// paints onto a given canvas. The gradient reaches zero opacity at radius 64, exactly where the
// canvas ends, so no square border shows when the picture is drawn large.
Canvas Glow() {
  Canvas c(128, 128);
  c.Fill(Mask::Circle({64, 64}, 64),
         Paint::Radial(
             {64, 64}, 64,
             {{0, Hex(0xffffff, 0.9f)}, {0.35f, Hex(0xffffff, 0.45f)}, {1, Hex(0xffffff, 0)}}));
  return c;
}

Canvas Dust() {
  Canvas c(32, 32);
  c.Fill(Mask::Circle({16, 16}, 16),
         Paint::Radial({16, 16}, 16,
                       {{0, Hex(0xffffff)}, {0.4f, Hex(0xffffff, 0.6f)}, {1, Hex(0xffffff, 0)}}));
  return c;
}

// A soft puff of several overlapping blobs, so turned copies never look alike.
Canvas Smoke() {
  Canvas c(128, 128);
  const struct {
    V2 at;
    float r, a;
  } blobs[] = {{{64, 64}, 46, 0.8f},
               {{44, 72}, 30, 0.6f},
               {{84, 58}, 32, 0.6f},
               {{62, 40}, 26, 0.5f},
               {{70, 88}, 24, 0.5f}};
  // Each blob fades to nothing at its own radius. Together they stay between 14 and 116 on both
  // axes, so none is cut off by the edge of the 128 canvas; keep that margin when moving or adding
  // one.
  for (const auto& b : blobs)
    c.Fill(Mask::Circle(b.at, b.r),
           Paint::Radial(b.at, b.r, {{0, Hex(0xffffff, b.a)}, {1, Hex(0xffffff, 0)}}));
  return c;
}

// The ring drawn around a found difference.
Canvas Circle() {
  Canvas c(128, 128);
  Mask ring = Mask::Ring({64, 64}, 56, 7);
  c.Shadow(ring, 0, 2, 4, 0.5f);
  c.Fill(ring, Hex(0xe8453a));
  c.Fill(Mask::Ring({64, 64}, 58.5f, 1.5f), Hex(0xffffff), 0.7f);
  return c;
}

// A rope loop drawn twice, slightly askew, so it reads as thrown by hand.
Canvas Lasso() {
  Canvas c(160, 160);
  // Each loop is an ellipse minus a smaller one with the same centre and tilt: 70 by 62 less 62 by
  // 54 leaves a rope 8 thick. The second loop is 4 thick and tilted the other way.
  Mask rope =
      Difference(Mask::Ellipse({80, 80}, 70, 62, 0.15f), Mask::Ellipse({80, 80}, 62, 54, 0.15f));
  Mask second =
      Difference(Mask::Ellipse({80, 82}, 73, 60, -0.1f), Mask::Ellipse({80, 82}, 69, 56, -0.1f));
  c.Shadow(Union(rope, second), 0, 2, 4, 0.5f);
  Volume(c, rope, Paint::Linear({10, 10}, {150, 150}, Hex(0xffe27a), Hex(0xc8861a)), 3, 0.45f,
         0.4f);
  c.Fill(second, Hex(0xf2c24a), 0.85f);
  return c;
}

// The hint bulb while it cools down: unlit and grey.
Canvas BulbOff() {
  Canvas c = Bulb();
  c.Tint(Hex(0x8a8a92));
  return c;
}

Canvas Scope() {
  Canvas c(320, 320);
  V2 ctr{160, 160};
  // The lens is fully clear in the middle and reaches an opacity of only 0.12 at its edge, so
  // whatever lies behind the scope stays visible.
  c.Fill(Mask::Circle(ctr, 134),
         Paint::Radial(ctr, 134, Hex(0xffffff, 0.0f), Hex(0x9ac8e8, 0.12f)));
  c.Shadow(Mask::Ring(ctr, 142, 22), 0, 4, 6, 0.5f);
  Volume(c, Mask::Ring(ctr, 142, 22),
         Paint::Linear({20, 20}, {300, 300}, Hex(0xffe08a), Hex(0x8a5a14)), 4, 0.45f, 0.5f);
  c.Fill(Mask::Ring(ctr, 131, 2), Hex(0x4a2a08), 0.8f);
  // The marks stand every 15 degrees, from 146 to 152 out from the centre, and need the metal ring
  // to be painted before them.
  for (int i = 0; i < 24; ++i) {
    float a = float(i) * kPi / 12;
    V2 d{std::cos(a), std::sin(a)};
    c.Fill(Mask::Line(ctr + d * 146, ctr + d * 152, 2), Hex(0x5a3a10), 0.7f);
  }
  // With y down, angles from 1.1 to 1.45 pi lie at the upper left, matching the light on the ring,
  // whose gradient is brightest at that corner.
  Mask arc = Mask::Stroke(Arc(ctr, 112, 112, kPi * 1.1f, kPi * 1.45f, 20), 10);
  c.Fill(arc.Blurred(3), Hex(0xffffff), 0.35f);
  return c;
}

// The zoom tutorial's pictures: a mouse with its wheel, two fingers spreading, and for the
// panorama page the mouse or a finger swept sideways. Arrows show the motion.
Canvas Arrow(Canvas c, V2 from, V2 to, Rgba ink) {
  V2 d = to - from;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // u points along the arrow and n across it, both of length 1. The two ends must differ, because
  // len is the divisor.
  V2 u{d.x / len, d.y / len}, n{-u.y, u.x};
  // The shaft stops 10 short of the tip, inside the head, which is 18 long. A shaft drawn all the
  // way would stick out past the point.
  c.Fill(Mask::Line(from, to - u * 10, 7), ink);
  c.Fill(Mask::Polygon({to, to - u * 18 + n * 11, to - u * 18 - n * 11}), ink);
  return c;
}

Canvas Mouse(bool wheel) {
  Canvas c(256, 256);
  Rgba ink = Hex(0x5a2e0e);
  Mask body = Mask::RoundRect(78, 48, 100, 160, 50);
  c.Shadow(body, 0, 5, 7, 0.45f);
  Volume(c, body, Paint::Linear({78, 48}, {178, 208}, Hex(0xf4ece0), Hex(0xa89a88)), 5, 0.35f,
         0.45f);
  c.Fill(Mask::Line({128, 50}, {128, 118}, 3), Hex(0x6a5a4a), 0.8f);
  c.Fill(Mask::RoundRect(118, 70, 20, 36, 9), Hex(0x3a3a46));
  for (float y : {78.f, 88.f, 98.f}) c.Fill(Mask::Line({121, y}, {135, y}, 2), Hex(0x9a9aa8));
  if (wheel) {
    // Arrow works on a copy and returns it, so the result has to be assigned back or the arrow is
    // lost. The wheel picture gets arrows up and down at the side, the other one arrows left and
    // right underneath.
    c = Arrow(c, {206, 120}, {206, 46}, ink);
    c = Arrow(c, {206, 136}, {206, 210}, ink);
  } else {
    c = Arrow(c, {96, 232}, {24, 232}, ink);
    c = Arrow(c, {160, 232}, {232, 232}, ink);
  }
  return c;
}

Canvas Fingers(bool pinch) {
  Canvas c(256, 256);
  Rgba skin = Hex(0xf0c8a0), ink = Hex(0x5a2e0e);
  // The lambda holds c by reference. Assigning Arrow's result to c later replaces the contents but
  // not the object, so the reference stays valid throughout.
  auto tip = [&](V2 at) {
    c.Shadow(Mask::Circle(at, 22), 0, 4, 6, 0.4f);
    Volume(c, Mask::Circle(at, 22), Paint::Radial(at - V2{6, 6}, 28, skin, Hex(0xb07850)), 4, 0.35f,
           0.45f);
    c.Fill(Mask::Ellipse(at - V2{0, 6}, 10, 7), Hex(0xfff0e0), 0.6f);
  };
  if (pinch) {
    // The fingertips mirror each other across the centre on the rising diagonal, and the arrows
    // continue outwards along the same line to show them spreading.
    tip({100, 156});
    tip({156, 100});
    c = Arrow(c, {80, 176}, {30, 226}, ink);
    c = Arrow(c, {176, 80}, {226, 30}, ink);
  } else {
    tip({128, 128});
    c = Arrow(c, {96, 196}, {24, 196}, ink);
    c = Arrow(c, {160, 196}, {232, 196}, ink);
  }
  return c;
}

// The end-screen card's rate picture: a star on a golden badge.
Canvas RateBadge() {
  Canvas c(160, 160);
  c.Shadow(Mask::Circle({80, 82}, 72), 0, 4, 6, 0.4f);
  c.Fill(Mask::Circle({80, 78}, 72), Paint::Linear({0, 6}, {0, 150}, Hex(0x8a5a2a), kRim));
  Volume(c, Mask::Circle({80, 78}, 64), Paint::Radial({64, 56}, 110, Hex(0xfff1c8), Hex(0xe8c27a)),
         4, 0.3f, 0.3f);
  // Scaling 128 down to 112 is a factor of 0.875, so the star's centre (64, 68) lands on (80,
  // 79.5), close to the badge's centre at (80, 78).
  c.DrawScaled(Star(true), 24, 20, 112, 112);
  return c;
}

}  // namespace

void AddUiJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Output& out) { out.Png("Images/UI/prompt_rate.png", RateBadge()); });
  jobs.push_back([](Output& out) {
    out.Png("Images/UI/button.png", Button(false));
    out.Png("Images/UI/button_pressed.png", Button(true));
    // Both states carry the same border numbers, so swapping the pictures does not change the
    // layout. The sides of 44 take in the rounded ends of the rim, which starts at 6 and has a
    // radius of 36, so its curve is over at 42.
    out.Bytes("Images/UI/button.sprite.json", BorderJson(44, 40, 44, 40));
    out.Bytes("Images/UI/button_pressed.sprite.json", BorderJson(44, 40, 44, 40));
    out.Png("Images/UI/button_round.png", RoundButton());
    out.Png("Images/UI/panel.png", Panel());
    out.Bytes("Images/UI/panel.sprite.json", BorderJson(64, 64, 64, 64));
  });
  jobs.push_back([](Output& out) {
    out.Png("Images/UI/star_full.png", Star(true));
    out.Png("Images/UI/star_empty.png", Star(false));
    out.Png("Images/UI/lootbox_gold.png", Lootbox(Hex(0xf2c24a), Hex(0x8a3a22), true));
    out.Png("Images/UI/lootbox_silver.png", Lootbox(Hex(0xc8ccd8), Hex(0x2f4a6a), false));
    out.Png("Images/UI/lootbox_bronze.png", Lootbox(Hex(0xc07a3a), Hex(0x6a4226), false));
    // The shelf's closed boxes.
    out.Png("Images/Artefacts/lootbox.png", Lootbox(Hex(0xf2c24a), Hex(0x8a3a22), true));
    // The two shelf boxes repeat the arguments of the gold and silver ones above, so a change of
    // colour has to be made in both places.
    out.Png("Images/Artefacts/lootbox_common.png", Lootbox(Hex(0xc8ccd8), Hex(0x2f4a6a), false));
  });
  jobs.push_back([](Output& out) {
    out.Png("Images/UI/hint.png", Bulb());
    out.Png("Images/UI/photo_hint.png", Camera());
    out.Png("Images/UI/menu.png", IconOnRound(0));
    out.Png("Images/UI/close.png", IconOnRound(1));
    out.Png("Images/UI/arrow_left.png", IconOnRound(2));
    out.Png("Images/UI/arrow_right.png", IconOnRound(3));
    out.Png("Images/UI/lock.png", Padlock());
    out.Png("Images/UI/spinner.png", Spinner());
    out.Png("Images/UI/scope.png", Scope());
    out.Png("Images/UI/circle.png", Circle());
    out.Png("Images/UI/lasso.png", Lasso());
    out.Png("Images/UI/hint_empty.png", BulbOff());
  });
  jobs.push_back([](Output& out) {
    // A name's place in this array is the kind given to ModeIcon, and the loop bound of 5 must
    // grow with the list.
    const char* modes[] = {"list", "silhouettes", "differences", "night", "puzzle"};
    for (int k = 0; k < 5; ++k) {
      std::string name = std::string("Images/UI/mode_") + modes[k];
      out.Png(name + ".png", ModeIcon(k));
      // The picture is drawn afresh and then greyed, so both versions have the same size and
      // shapes and can replace each other.
      out.Png(name + "_off.png", Dimmed(ModeIcon(k)));
    }
    out.Png("Images/UI/mode_ring.png", SelectionRing());
    out.Png("Images/UI/arrow_left_off.png", Dimmed(IconOnRound(2)));
    out.Png("Images/UI/arrow_right_off.png", Dimmed(IconOnRound(3)));
  });
  jobs.push_back([](Output& out) {
    out.Png("Images/UI/zoom_wheel.png", Mouse(true));
    out.Png("Images/UI/zoom_touch.png", Fingers(true));
    out.Png("Images/UI/scroll_mouse.png", Mouse(false));
    out.Png("Images/UI/scroll_touch.png", Fingers(false));
  });
  jobs.push_back([](Output& out) {
    // Each arrow tip sits where the bubble's default pivot for that picture lies.
    const std::pair<const char*, V2> balloons[] = {
        {"centerBottom", {0.5f, 1}}, {"centerTop", {0.5f, 0}},    {"left", {0, 0.5f}},
        {"right", {1, 0.5f}},        {"leftBottom", {0.091f, 1}}, {"rightBottom", {0.909f, 1}},
        {"leftTop", {0.091f, 0}},    {"rightTop", {0.909f, 0}}};
    // The first part of each pair completes the file name, as in bubble_left.png, and the second
    // is the tip in fractions of the picture.
    for (const auto& [name, tip] : balloons)
      out.Png(std::string("Images/UI/bubble_") + name + ".png", Balloon(tip));
  });
  jobs.push_back([](Output& out) { out.Png("Images/UI/logo.png", Logo()); });
  jobs.push_back([](Output& out) {
    out.Png("Images/Particles/spark.png", Spark());
    out.Png("Images/Particles/glow.png", Glow());
    out.Png("Images/Particles/dust.png", Dust());
    out.Png("Images/Particles/smoke.png", Smoke());
  });
  jobs.push_back(
      [](Output& out) { out.Png("Images/UI/premenu_background.png", PremenuBackground()); });
  jobs.push_back(
      [](Output& out) { out.Png("Images/UI/loadscreen_background.png", LoadscreenBackground()); });
}

}  // namespace hr::artgen
