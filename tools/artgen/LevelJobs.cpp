#include <cmath>
#include <string>

#include "tools/artgen/Levels.h"
#include "tools/artgen/Output.h"

namespace hr::artgen {

namespace {

std::string DifferencesJson(const GardenPair& g) {
  std::string s = "{\n  \"width\": " + std::to_string(kLevelW) +
                  ",\n  \"height\": " + std::to_string(kLevelH) + ",\n  \"differences\": [\n";
  for (size_t i = 0; i < g.differences.size(); ++i) {
    const PixelRect& r = g.differences[i];
    s += "    {\"x\": " + std::to_string(r.x) + ", \"y\": " + std::to_string(r.y) +
         ", \"w\": " + std::to_string(r.w) + ", \"h\": " + std::to_string(r.h) + "}" +
         (i + 1 < g.differences.size() ? ",\n" : "\n");
  }
  return s + "  ]\n}\n";
}

// The right picture inside one difference, transparent wherever the left one is the same: laid
// over the left picture it turns that spot into the right one.
Canvas DifferencePatch(const GardenPair& g, const PixelRect& r) {
  Canvas patch(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      int sx = r.x + x, sy = r.y + y;
      if (sx < 0 || sy < 0 || sx >= kLevelW || sy >= kLevelH) continue;
      Rgba p = g.left.Color(sx, sy), q = g.right.Color(sx, sy);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0)
        patch.At(x, y) = g.right.At(sx, sy);
    }
  return patch;
}

Job Single(std::string rel, Canvas (*draw)()) {
  return [rel, draw](Output& out) { out.Png(rel, draw()); };
}

}  // namespace

void AddLevelJobs(std::vector<Job>& jobs) {
  jobs.push_back(Single("Images/Levels/Market/background.png", DrawMarket));
  jobs.push_back(Single("Images/Levels/Market/parallax.png", DrawMarketParallax));
  jobs.push_back([](Output& out) {
    GardenPair g = DrawGarden();
    out.Png("Images/Levels/Garden/background_left.png", g.left);
    out.Png("Images/Levels/Garden/background_right.png", g.right);
    out.Bytes("Images/Levels/Garden/differences.json", DifferencesJson(g));
    for (size_t k = 0; k < g.differences.size(); ++k)
      out.Png("Images/Levels/Garden/difference_" + std::to_string(k) + ".png",
              DifferencePatch(g, g.differences[k]));
  });
  jobs.push_back(Single("Images/Levels/Attic/background.png", DrawAttic));
  jobs.push_back(Single("Images/Levels/Library/background.png", DrawLibrary));
  jobs.push_back(Single("Images/Levels/Kitchen/background.png", DrawKitchen));
  jobs.push_back(Single("Images/Levels/Cellar/background.png", DrawCellar));
  jobs.push_back(Single("Images/Levels/Bridge/background.png", DrawBridge));
  jobs.push_back(Single("Images/Levels/Harbour/puzzle.png", DrawHarbour));
  jobs.push_back(Single("Images/Levels/Harbour/puzzle_2.png", DrawHarbourDusk));
}

}  // namespace hr::artgen
