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

// One difference drawn in, opaque over its whole rectangle: cutting it out where the pictures
// agree would leave soft alpha edges that a scaled draw turns into an outline of the object.
// The rectangle's margin matches the plain picture, so a shown twin has no seam either.
Canvas DifferencePatch(const GardenPair& g, const PixelRect& r) {
  Canvas patch(r.w, r.h);
  patch.Draw(g.shown, -r.x, -r.y);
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
    out.Png("Images/Levels/Garden/background.png", g.plain);
    out.Png("Images/Levels/Garden/background_differences.png", g.shown);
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
