/*
 * Queues one job that paints a cover picture for each promo title and writes it out as a PNG.
 * Nothing is drawn while queuing; the object list is fetched when the job runs. A cover is built
 * back to front: shadow, frame, tinted face, rings, then an object drawn at its own size and
 * scaled onto the card.
 */
#include <cmath>
#include <string>

#include "core/PromoTitles.h"
#include "tools/artgen/Objects.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

constexpr int kWidth = 240, kHeight = 300;

// A hue around the colour wheel per title, so that neighbours in the carousel differ.
Rgba Hue(int index, float light) {
  // Each index moves 0.381966 of a turn, and h counts sixths of the wheel: index 1 gives h = 2.29,
  // so case 2 sets green to 1 and blue to 0.29.
  float h = std::fmod(index * 0.381966f, 1.0f) * 6.0f;
  float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  // Mutes the pure hue: at light 0.9 a channel runs from 0.37 to 0.775, at 0.2 from 0.16 to 0.25.
  auto mix = [light](float c) { return 0.25f + c * 0.45f * light + 0.3f * (light - 0.5f); };
  return {mix(r), mix(g), mix(b), 1};
}

// The cover of one of our titles: a framed card in its colour with an object of the demo as
// its emblem.
Canvas Cover(int index, const ObjectArt& emblem) {
  Canvas c(kWidth, kHeight);
  c.Shadow(Mask::RoundRect(8, 10, kWidth - 16, kHeight - 16, 22), 0, 4, 6, 0.45f);
  Mask frame = Mask::RoundRect(6, 6, kWidth - 12, kHeight - 12, 24);
  Volume(c, frame, Paint(Hex(0x7a4a26)).Grain(0.1f, 4, uint32_t(index)), 5, 0.3f, 0.5f);
  Mask face = Mask::RoundRect(18, 18, kWidth - 36, kHeight - 36, 14);
  c.Fill(face, Paint::Radial({kWidth / 2.0f, kHeight * 0.4f}, kHeight * 0.7f, Hue(index, 0.9f),
                             Hue(index, 0.2f)));
  for (int ring = 0; ring < 3; ++ring)
    c.Fill(Mask::Ring({kWidth / 2.0f, kHeight * 0.46f}, 52.0f + ring * 22, 3), Hex(0xffffff),
           0.18f - ring * 0.05f);
  Canvas art(emblem.width, emblem.height);
  emblem.draw(art);
  // The longer side becomes 130 pixels and the shorter keeps its proportion: 190 by 104 lands as
  // 130 by 71.
  float side = 130, scale = side / float(std::max(emblem.width, emblem.height));
  float w = emblem.width * scale, h = emblem.height * scale;
  c.DrawScaled(art, (kWidth - w) / 2, kHeight * 0.46f - h / 2, w, h);
  return c;
}

}  // namespace

void AddGalleryJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Output& out) {
    auto objects = AllObjects();
    for (size_t i = 0; i < kPromoTitles.size(); ++i)
      out.Png("Images/Gallery/" + std::string(kPromoTitles[i].picture) + ".png",
              Cover(int(i), objects[(i * 7) % objects.size()]));
  });
}

}  // namespace hr::artgen
