// Engine figures: scene load and activation, unload, drawing, outlined text, the update pass.
// Run by hand: `make bench` (or build/bin/hr-bench --benchmark_filter=Draw).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "platform/base/Background.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Text.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Background load of a scene until its first frame has run: total time and the worst frame, with
// every picture decoded afresh. Timed as in a window: slices by time, no waits for the worker.
// The second argument gives each image a button that names a sibling by path.
void SceneLoadAndActivate(benchmark::State& state) {
  BenchWorld world;
  Background::SetWaitsForWork(false);
  const std::string name = (state.range(1) ? "Buttons" : "Load") + std::to_string(state.range(0));
  double worst = 0, worstUpdate = 0, frames = 0;
  auto frame = [&] {
    worst = std::max(worst, world.FrameMs());
    worstUpdate = std::max(worstUpdate, world.lastUpdateMs);
  };
  for (auto _ : state) {
    world.scenes.LoadScene("Empty");
    world.Update();
    world.resources.ClearCache();
    auto start = Clock::now();
    auto op = world.scenes.LoadSceneAsync(name);
    int n = 0;
    while (op && !op->isDone && n < 100000) {
      frame();
      ++n;
    }
    frame();  // the scene's first frame: first-frame calls, draw
    frames += n + 1;
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["worst_update_ms"] = worstUpdate;  // the load's own work, without drawing
  state.counters["frames"] = frames / double(state.iterations());
  Background::SetWaitsForWork(true);
}
BENCHMARK(SceneLoadAndActivate)
    ->ArgsProduct({{200, 1000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A scene document built into objects at once, references by path included: each image's button
// names the next image.
void ReferenceResolution(benchmark::State& state) {
  BenchWorld world;
  const int n = int(state.range(0));
  const auto doc = nlohmann::json::parse(GridSceneJson(n, false, false, true));
  for (auto _ : state) {
    auto start = Clock::now();
    auto roots = world.scenes.loader().BuildScene(doc, "bench");
    state.SetIterationTime(MsSince(start) / 1000.0);
    state.PauseTiming();
    roots.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(ReferenceResolution)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Where a pointer lands among 200 buttons on a canvas: the ray cast each pointer event makes.
void RaycastPointerOverButtons(benchmark::State& state) {
  BenchWorld world;
  world.scenes.LoadSceneFromJson("Buttons", -1,
                                 GridSceneJson(int(state.range(0)), true, false, true));
  world.Update();
  long i = 0, hits = 0;
  for (auto _ : state) {
    // A walk over the screen in steps that never repeat a grid cell in a row.
    Vec2 p{float((i * 97) % 1280), float((i * 61) % 720)};
    ++i;
    hits += long(Raycaster::RaycastAll(p).size());
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(RaycastPointerOverButtons)->Arg(200)->Unit(benchmark::kMicrosecond);

void SceneUnload(benchmark::State& state) {
  BenchWorld world;
  const std::string json = GridSceneJson(int(state.range(0)), false, false);
  for (auto _ : state) {
    world.scenes.LoadSceneFromJson("Unload", -1, json);
    world.Update();
    auto start = Clock::now();
    world.scenes.LoadEmptyScene("Empty");
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
}
BENCHMARK(SceneUnload)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Objects using eight pictures in turn, so consecutive draws never share a picture.
void DrawObjects(benchmark::State& state) {
  BenchWorld world;
  world.scenes.LoadSceneFromJson("Draw", -1, GridSceneJson(int(state.range(0)), false, false));
  world.Update();
  world.Draw();
  for (auto _ : state) {
    auto start = Clock::now();
    world.Draw();
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
}
BENCHMARK(DrawObjects)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A label whose string changes every frame, with an outline (0) or a drop shadow (1).
void TextChangingEachFrame(benchmark::State& state) {
  BenchWorld world(640, 360);
  std::string effect = state.range(0) == 0 ? "Outline" : "Shadow";
  world.scenes.LoadSceneFromJson("Text", -1, R"({"objects": [{"name": "Canvas",
    "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]}, "components": [{"type": "Canvas"}],
    "children": [{"name": "Label", "rect": {"sizeDelta": [560, 90]},
      "components": [{"type": "Text", "text": "Score 0", "fontSize": 48, "alignment": "MiddleCenter"},
                     {"type": ")" + effect + R"(", "effectDistance": [3, -3],
                      "effectColor": [0, 0, 0, 1]}]}]}]})");
  world.Update();
  auto* label = SceneObject::Find("Canvas/Label");
  Text* text = label ? label->GetComponent<Text>() : nullptr;
  if (!text) return state.SkipWithError("no label");
  long i = 0;
  for (auto _ : state) {
    text->text = "Score " + std::to_string(1000 + i++);
    auto start = Clock::now();
    world.Draw();
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
}
BENCHMARK(TextChangingEachFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame loop without drawing: 200 images, each with a component moving it every frame.
void UpdateObjects(benchmark::State& state) {
  BenchWorld world;
  world.scenes.LoadSceneFromJson("Update", -1, GridSceneJson(int(state.range(0)), true, true));
  world.Update();
  for (auto _ : state) {
    auto start = Clock::now();
    world.Update();
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
}
BENCHMARK(UpdateObjects)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Many siblings destroyed in one frame, oldest first, as a cleared list or board does.
void DestroySiblings(benchmark::State& state) {
  BenchWorld world;
  world.scenes.LoadEmptyScene("Siblings");
  const int n = int(state.range(0));
  for (auto _ : state) {
    auto* root = SceneObject::Create("Root");
    std::vector<SceneObject*> children;
    for (int i = 0; i < n; ++i) children.push_back(SceneObject::Create("c", root));
    world.Update();
    auto start = Clock::now();
    for (auto* c : children) c->Destroy();
    world.Update();
    state.SetIterationTime(MsSince(start) / 1000.0);
    root->Destroy();
    world.Update();
  }
  state.SetComplexityN(n);
}
BENCHMARK(DestroySiblings)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace hr::bench

BENCHMARK_MAIN();
