/*
 * Builds the content and the engine set-up that the benchmarks measure. Pictures and scene files
 * are generated into a temporary folder on first use, and a BenchWorld then loads from it and
 * steps or draws frames on request. The world publishes its own members through process-wide
 * pointers, so only one should be alive at a time. Pictures and layouts come from fixed formulas,
 * which keeps the workload the same from run to run.
 */
#include "bench/BenchWorld.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DrawScene.h"

namespace hr::bench {
namespace {

namespace fs = std::filesystem;

// Something for the update pass to do on every object, as a game's own components would.
class BenchMover : public Component {
 public:
  // Moves right while the phase is at most 0.5 and left after that, about 25 updates each way, so
  // the image sways by some six units instead of leaving the screen.
  void Update() override {
    if (auto* rt = gameObject().rect()) rt->anchoredPosition.x += phase_ > 0.5f ? -0.25f : 0.25f;
    phase_ = phase_ > 1.f ? 0.f : phase_ + 0.02f;
  }

 private:
  float phase_ = 0;
};
// GridSceneJson writes this class name into the scene text, so the two must change together.
REGISTER_COMPONENT(BenchMover);

Image Picture(int w, int h, uint32_t seed) {
  Image img(w, h);
  // The added 1 matters for seed 0: the xorshift steps below would stay at zero for ever if they
  // started there.
  uint32_t x = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w; ++i) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      uint8_t n = uint8_t(x & 31);
      // Small pictures get a disc with transparent corners (radius about 28 for a width of 64);
      // those 256 or wider are opaque throughout.
      bool inside =
          w < 256 ? (i - w / 2) * (i - w / 2) + (y - h / 2) * (y - h / 2) < w * w / 5 : true;
      img.at(i, y) = {uint8_t(((i * 255 / w + seed * 40) & 255) ^ n), uint8_t(y * 255 / h ^ n),
                      uint8_t(seed * 30 + n), uint8_t(inside ? 255 : 0)};
    }
  return img;
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

std::string GridSceneJson(int objects, bool background, bool mover, bool buttons) {
  std::string s =
      R"({"objects": [{"name": "Canvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
 "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
   "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
 "children": [)";
  if (background)
    s += R"({"name": "Background", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Image", "sprite": "Images/Bench/background"}]},)";
  const int columns = objects <= 200 ? 20 : 50;
  const float cellW = 1280.f / float(columns);
  // Rounds up so a partly filled last row still gets its space: 200 objects make 10 rows of 20,
  // each cell 64 by 72.
  const int rows = (objects + columns - 1) / columns;
  const float cellH = 720.f / float(rows);
  for (int i = 0; i < objects; ++i) {
    // Positions are cell centres measured from the middle of the 1280x720 canvas, so Item0 of 200
    // sits at -608, -324.
    float x = cellW * (float(i % columns) + 0.5f) - 640.f;
    float y = cellH * (float(i / columns) + 0.5f) - 360.f;
    char button[96] = "";
    // The modulo makes the last button refer back to Item0, so every path names an existing image.
    if (buttons)
      std::snprintf(button, sizeof button,
                    R"(, {"type": "Button", "targetGraphic": "Canvas/Item%d"})", (i + 1) % objects);
    // snprintf cuts off text that does not fit, which would leave broken JSON, so enlarge these
    // buffers if the templates grow.
    char item[640];
    std::snprintf(
        item, sizeof item,
        R"(%s{"name": "Item%d", "rect": {"anchoredPosition": [%.1f, %.1f], "sizeDelta": [%.1f, %.1f]},
  "components": [{"type": "Image", "sprite": "Images/Bench/p%d"}%s%s]})",
        i ? "," : "", i, x, y, cellW * 0.8f, cellH * 0.8f, i % 8,
        mover ? R"(, {"type": "BenchMover"})" : "", button);
    s += item;
  }
  if (background && objects == 0) s.pop_back();  // the trailing comma
  s += "]}]}";
  return s;
}

const fs::path& BenchContent() {
  // The static runs this once per process, on the first call; later calls return the same path.
  // The folder is cleared first so nothing from an earlier run remains.
  static const fs::path root = [] {
    fs::path dir = fs::temp_directory_path() / "hr-bench-content";
    fs::remove_all(dir);
    auto images = dir / "Resources" / "Images" / "Bench";
    fs::create_directories(images);
    // The names p0 to p7 match the i % 8 in GridSceneJson.
    for (int i = 0; i < 8; ++i)
      Resources::SavePng(Picture(64, 64, uint32_t(i)), images / ("p" + std::to_string(i) + ".png"));
    Resources::SavePng(Picture(2400, 1350, 9), images / "background.png");
    std::string list = R"({"scenes": ["Empty")";
    WriteFile(dir / "Scenes" / "Empty.json", R"({"objects": []})");
    // The benchmarks ask for these scenes by name, such as Load200 or Buttons5000, so a new size
    // there must be added here.
    for (int n : {200, 1000, 5000}) {
      std::string name = "Load" + std::to_string(n);
      WriteFile(dir / "Scenes" / (name + ".json"), GridSceneJson(n, true, false));
      list += ", \"" + name + "\"";
      name = "Buttons" + std::to_string(n);
      WriteFile(dir / "Scenes" / (name + ".json"), GridSceneJson(n, true, false, true));
      list += ", \"" + name + "\"";
    }
    WriteFile(dir / "Scenes" / "BuildList.json", list + "]}");
    return dir;
  }();
  return root;
}

// HR_BENCH_THREADS=1 draws on one thread: steadier figures on a busy machine.
int DrawThreads() {
  // An unset variable, or one that is not a number, gives 0.
  const char* v = std::getenv("HR_BENCH_THREADS");
  return v ? std::atoi(v) : 0;
}

BenchWorld::BenchWorld(int width, int height)
    : resources(BenchContent()),
      scenes(BenchContent(), &resources),
      renderer(width, height, DrawThreads()) {
  Log::SetEchoToStderr(false);
  Time::Reset();
  SceneManager::SetCurrent(&scenes);
  SequenceRunner::SetCurrent(&sequences);
  TweenManager::SetCurrent(&tweens);
  Resources::SetCurrent(&resources);
  // Advances the tweens inside each loop step, once the sequences have run.
  loop.afterSequences = [this] { tweens.Update(); };
  Engine::scenes = &scenes;
  Engine::sequences = &sequences;
  Engine::resources = &resources;
  Engine::renderer = &renderer;
  scenes.LoadBuildList();
}

BenchWorld::~BenchWorld() {
  // Unloads the scene's objects first, while the engine pointers cleared below still lead to live
  // parts.
  scenes.LoadEmptyScene("");
  Engine::scenes = nullptr;
  Engine::sequences = nullptr;
  Engine::resources = nullptr;
  Engine::renderer = nullptr;
  TweenManager::SetCurrent(nullptr);
  Resources::SetCurrent(nullptr);
}

// Passes the same time step whatever the real frame took, so the simulated work does not depend on
// machine speed.
void BenchWorld::Update() { loop.Step(Time::kDefaultFixedStep); }

void BenchWorld::Draw() {
  renderer.BeginFrame(Color::Black());
  DrawScene(renderer);
  renderer.EndFrame();
}

// Both readings share one start: an update of 2 ms and a draw of 5 ms store 2 in lastUpdateMs and
// return 7.
double BenchWorld::FrameMs() {
  auto start = std::chrono::steady_clock::now();
  Update();
  lastUpdateMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Draw();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace hr::bench
