#pragma once
#include <vector>

#include "tools/artgen/Canvas.h"

namespace hr::artgen {

constexpr int kLevelW = 1280, kLevelH = 720;

Canvas DrawAttic();
Canvas DrawLibrary();
Canvas DrawKitchen();
Canvas DrawCellar();
Canvas DrawBridge();
Canvas DrawHarbour();
Canvas DrawHarbourDusk();     // the second pass picture
Canvas DrawMarket();          // 2 * kLevelW wide, tiles left to right
Canvas DrawMarketParallax();  // same size, transparent between its props

struct PixelRect {
  int x, y, w, h;
};

// The garden without its differences (taken-away objects absent, recoloured things in their
// other colour) and with every difference drawn in; the two differ only inside `differences`
// (pixels, y from the top).
struct GardenPair {
  Canvas plain{kLevelW, kLevelH}, shown{kLevelW, kLevelH};
  std::vector<PixelRect> differences;
};
GardenPair DrawGarden();

}  // namespace hr::artgen
