/*
 * Registers the drawing work for the level pictures as jobs. AddLevelJobs draws nothing itself:
 * each job paints its canvases when it is run with an Output, and writes the pictures, their cut
 * pieces and a preview from them. Locations with clutter go through one shared factory, while the
 * market, garden, bridge and harbour have jobs of their own because their files differ. Among
 * themselves the jobs share only the constants here, and a job keeps its canvases until its last
 * file is written.
 */
#include <string>

#include "tools/artgen/Clutter.h"
#include "tools/artgen/Levels.h"
#include "tools/artgen/Output.h"

namespace hr::artgen {

namespace {

std::string DifferencesJson(const GardenPair& g) {
  std::string s = "{\n  \"width\": " + std::to_string(kLevelW) +
                  ",\n  \"height\": " + std::to_string(kLevelH) + ",\n  \"differences\": [\n";
  // The comma depends on the index, since JSON allows none after the last entry. Two rectangles
  // give one comma, and an empty list still gives a valid empty array. The order is that of the
  // numbered patch files.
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
  // Drawing at the negated corner moves the rectangle to the origin: for a rectangle at 100, 50
  // the picture's pixel 100, 50 lands on 0, 0 of the patch.
  Canvas patch(r.w, r.h);
  patch.Draw(g.shown, -r.x, -r.y);
  return patch;
}

Job Single(std::string rel, Canvas (*draw)()) {
  // The path is captured by value because the job runs after this function has returned. The
  // picture is drawn only then.
  return [rel, draw](Output& out) { out.Png(rel, draw()); };
}

constexpr Rgba kBrass = Hex(0xd9a441), kPorcelain = Hex(0xeef0f4), kCobalt = Hex(0x3a5fa8),
               kRed = Hex(0xb8332a), kCream = Hex(0xe8d8b0), kGlass = Hex(0x3f7a4a),
               kFelt = Hex(0x2a2a3a);

// The spots match the objects' places in the location's scene file (centres, y down).
const ClutterPlan kAtticClutter{{{{1130, 420}, 64, kRed},
                                 {{220, 530}, 64, kBrass},
                                 {{430, 420}, 64, kPorcelain},
                                 {{1050, 290}, 64, kCream},
                                 {{160, 160}, 64, kCream},
                                 {{760, 550}, 64, kRed},
                                 {{600, 200}, 64, kBrass},
                                 {{320, 270}, 64, kCream},
                                 {{900, 390}, 64, kPorcelain},
                                 {{1160, 245}, 64, kBrass},
                                 {{520, 80}, 64, kFelt},
                                 {{980, 530}, 64, kBrass},
                                 {{1180, 540}, 64, kCobalt}},
                                {"ring", "ball", "bottle", "leaf", "apple", "star"},
                                0.55f,
                                71};
const ClutterPlan kLibraryClutter{{{{300, 460}, 64, kRed},
                                   {{640, 300}, 64, kBrass},
                                   {{980, 420}, 64, kBrass},
                                   {{1120, 320}, 64, kCream},
                                   {{470, 550}, 64, kBrass},
                                   {{820, 160}, 64, kPorcelain}},
                                  {"ring", "vase", "cup", "shell", "bell", "coin"},
                                  0.5f,
                                  72};
// The centres are pixels in DrawKitchen's picture: 260, 290 lies just inside the window pane,
// which ends at y 300, and 1085, 105 is above the upper shelf at y 150. If the furniture moves
// there, the spots here do not follow.
const ClutterPlan kKitchenClutter{{{{260, 290}, 64, kPorcelain},
                                   {{1085, 105}, 64, kPorcelain},
                                   {{380, 430}, 64, kGlass},
                                   {{1225, 250}, 64, kGlass},
                                   {{120, 470}, 64, kBrass},
                                   {{880, 430}, 64, kBrass},
                                   {{540, 510}, 64, kBrass},
                                   {{1000, 520}, 64, kBrass}},
                                  {"apple", "vase", "ring", "lamp", "ball"},
                                  0.45f,
                                  73};
const ClutterPlan kCellarClutter{{{{300, 530}, 64, kBrass},
                                  {{960, 420}, 64, kGlass},
                                  {{640, 550}, 64, kBrass},
                                  {{420, 555}, 64, kBrass},
                                  {{180, 560}, 64, kRed},
                                  {{560, 250}, 64, kBrass},
                                  {{760, 560}, 64, kPorcelain},
                                  {{250, 420}, 64, kRed}},
                                 {"vase", "ball", "shell", "clock", "lamp", "star"},
                                 0.5f,
                                 74};

// The spots keep clear of the picture's edges, so no heap is cut where the strip repeats.
const ClutterPlan kMarketClutter{{{{230, 520}, 64, kRed},
                                  {{560, 330}, 64, kBrass},
                                  {{860, 600}, 64, kGlass},
                                  {{1130, 480}, 64, kBrass},
                                  {{1440, 560}, 64, kPorcelain},
                                  {{1730, 400}, 64, kFelt},
                                  {{2030, 610}, 64, kBrass},
                                  {{2330, 470}, 64, kCobalt}},
                                 {"ring", "ball", "leaf", "star", "shell", "candle"},
                                 0.3f,
                                 75,
                                 true};

// The scene shows the strips in pieces of this width, each wrapping on its own.
constexpr int kMarketPiece = 320;

// The whole picture, and its pieces from the left as `<name>_<k>.png`.
void Pieces(Output& out, const std::string& name, const Canvas& strip) {
  out.Png(name + ".png", strip);
  // A strip 2560 px wide gives pieces 0 to 7. A width that is no multiple of 320 would still get a
  // last piece, with the strip covering only part of it.
  for (int k = 0; k * kMarketPiece < strip.Width(); ++k) {
    Canvas piece(kMarketPiece, strip.Height());
    piece.Draw(strip, -k * kMarketPiece, 0);
    out.Png(name + "_" + std::to_string(k) + ".png", piece);
  }
}

// The play-mode chooser's picture of a location: its left, as high as the picture.
void Preview(Output& out, const std::string& location, const Canvas& scene,
             const Canvas* front = nullptr) {
  constexpr int kW = 384, kH = 216;
  Canvas small(kW, kH);
  // The width follows from the height, so the picture keeps its proportions. A 1280 by 720 scene
  // becomes exactly 384 wide and fits whole; the market at 2560 becomes 768, so its right half
  // falls off the canvas.
  float w = float(scene.Width()) * kH / float(scene.Height());
  small.DrawScaled(scene, 0, 0, w, kH);
  // The same size as the scene's keeps the front layer in register with it. Null means the
  // location has no such layer.
  if (front) small.DrawScaled(*front, 0, 0, w, kH);
  out.Png("Images/Map/Previews/" + location + ".png", small);
}

// A find location: its picture with the clutter the objects hide in, and what stands in front.
Job Cluttered(std::string location, Canvas (*draw)(), const ClutterPlan* plan) {
  // Only the plan's address is captured, so the plan has to outlive the job. The file-level
  // constants do; a local plan in the caller would not.
  return [location, draw, plan](Output& out) {
    // The front layer is fixed at the level size, so draw has to return a picture of that size
    // too. The wider market therefore does not use this function.
    Canvas scene = draw(), front(kLevelW, kLevelH);
    // This has to come before the files are written, since the clutter goes into both canvases.
    DrawClutter(scene, front, *plan);
    out.Png("Images/Levels/" + location + "/background.png", scene);
    out.Png("Images/Levels/" + location + "/foreground.png", front);
    Preview(out, location, scene, &front);
  };
}

}  // namespace

void AddLevelJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Output& out) {
    // The front takes its size from the scene, because the market is twice as wide as kLevelW and
    // both layers are cut into the same pieces.
    Canvas scene = DrawMarket(), front(scene.Width(), scene.Height());
    DrawClutter(scene, front, kMarketClutter);
    Pieces(out, "Images/Levels/Market/background", scene);
    Pieces(out, "Images/Levels/Market/foreground", front);
    Preview(out, "Market", scene, &front);
  });
  jobs.push_back(
      [](Output& out) { Pieces(out, "Images/Levels/Market/parallax", DrawMarketParallax()); });
  jobs.push_back([](Output& out) {
    // One call supplies both pictures and the list, so the rectangles, the patches and the
    // pictures are sure to belong together.
    GardenPair g = DrawGarden();
    out.Png("Images/Levels/Garden/background.png", g.plain);
    // The preview uses the plain picture, so it does not give the differences away.
    Preview(out, "Garden", g.plain);
    out.Png("Images/Levels/Garden/background_differences.png", g.shown);
    out.Bytes("Images/Levels/Garden/differences.json", DifferencesJson(g));
    // The number in the file name is the index in the JSON list, so entry 3 there describes
    // difference_3.png.
    for (size_t k = 0; k < g.differences.size(); ++k)
      out.Png("Images/Levels/Garden/difference_" + std::to_string(k) + ".png",
              DifferencePatch(g, g.differences[k]));
  });
  jobs.push_back(Cluttered("Attic", DrawAttic, &kAtticClutter));
  jobs.push_back(Cluttered("Library", DrawLibrary, &kLibraryClutter));
  jobs.push_back(Cluttered("Kitchen", DrawKitchen, &kKitchenClutter));
  jobs.push_back(Cluttered("Cellar", DrawCellar, &kCellarClutter));
  jobs.push_back([](Output& out) {
    Canvas bridge = DrawBridge();
    out.Png("Images/Levels/Bridge/background.png", bridge);
    Preview(out, "Bridge", bridge);
  });
  jobs.push_back([](Output& out) {
    Canvas harbour = DrawHarbour();
    out.Png("Images/Levels/Harbour/puzzle.png", harbour);
    Preview(out, "Harbour", harbour);
  });
  // The preview comes from the first harbour picture, so this one needs only its own file.
  jobs.push_back(Single("Images/Levels/Harbour/puzzle_2.png", DrawHarbourDusk));
}

}  // namespace hr::artgen
