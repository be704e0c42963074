/*
 * Queues the jobs that paint a flickering candle, a cloud and the title picture for the story and
 * map image folders. AddStoryJobs only appends closures; the drawing happens when a job is called
 * with an Output, and each job builds its own canvas.
 */
#include <cmath>

#include "tools/artgen/Output.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Ui.h"

namespace hr::artgen {

namespace {

constexpr int kFlameFrames = 4;

// A candle whose flame leans and stretches a little differently in each frame.
Canvas CandleFrame(int frame) {
  Canvas c(96, 192);
  // t covers one full turn over the frames, so lean runs 0, 4, 0, -4 and stretch 1.12, 0.88, 1.12,
  // 0.88, and frame 3 leads back into frame 0.
  const float t = float(frame) / float(kFlameFrames) * 2 * kPi;
  const float lean = 4 * std::sin(t), stretch = 1 + 0.12f * std::cos(t * 2);
  Glow(c, {48, 70}, 44, Hex(0xffb060), 0.45f);
  c.Fill(Mask::RoundRect(30, 96, 36, 90, 6),
         Paint::Linear({30, 0}, {66, 0}, Hex(0xf6ecd8), Hex(0xc8b896)));
  c.Fill(Mask::Line({48, 96}, {48, 86}, 3), Hex(0x2a2018));
  c.Fill(Mask::Ellipse({48 + lean, 70}, 11, 20 * stretch, lean * 0.02f),
         Paint::Radial({48 + lean, 76}, 22, Hex(0xfff6c0), Hex(0xff8a20)));
  c.Fill(Mask::Ellipse({48 + lean * 0.6f, 76}, 5, 9 * stretch), Hex(0xffffff), 0.8f);
  return c;
}

Canvas Cloud() {
  Canvas c(260, 120);
  Mask puff = Mask::Ellipse({130, 74}, 110, 34);
  // The puffs join one mask first, so the shadow and the 0.92 opacity apply once and the overlaps
  // leave no seams.
  for (V2 p : {V2{80, 60}, V2{130, 46}, V2{180, 58}}) puff.Unite(Mask::Circle(p, 36));
  c.Shadow(puff, 0, 6, 10, 0.25f);
  c.Fill(puff, Paint::Linear({0, 10}, {0, 110}, Hex(0xffffff), Hex(0xdfe6ee)), 0.92f);
  return c;
}

}  // namespace

void AddStoryJobs(std::vector<Job>& jobs) {
  // The game's name as the story scripts show it: built from the name-picture template.
  jobs.push_back([](Output& out) { out.Png("Images/Story/title_lcl.png", Logo()); });
  for (int i = 0; i < kFlameFrames; ++i)
    jobs.push_back([i](Output& out) {
      out.Png("Images/Story/Candle/flame_" + std::to_string(i) + ".png", CandleFrame(i));
    });
  jobs.push_back([](Output& out) { out.Png("Images/Map/cloud.png", Cloud()); });
}

}  // namespace hr::artgen
