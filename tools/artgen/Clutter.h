#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace hr::artgen {

// Where a findable object lies in its location (centre and box side, level pixels, y down) and
// the colour it is mostly painted in.
struct HidingSpot {
  V2 at;
  float size;
  Rgba tone;
};

struct ClutterPlan {
  std::vector<HidingSpot> spots;
  // Drawn objects that never appear in this location's lists, so a decoy is never mistaken for a
  // listed object's twin.
  std::vector<std::string> decoys;
  // The location picture's vignette, matched by everything drawn over it.
  float vignette;
  uint32_t seed;
  // The picture repeats sideways, so its vignette darkens only towards the top and bottom.
  bool tiles = false;
};

// Props of an object's size, some in its colour, heaped around every spot in the location
// picture; a few more, on the transparent `front`, hide a corner of every third spot.
void DrawClutter(Canvas& scene, Canvas& front, const ClutterPlan& plan);

}  // namespace hr::artgen
