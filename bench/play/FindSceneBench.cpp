// A find scene's frame with its play code, at the size of a location and far beyond it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/GameLogicRegistry.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "play/RaycastMask.h"

namespace hr {
namespace {

using Clock = std::chrono::steady_clock;

// n findable objects on a canvas, each a picture, a button, a findable item and a tap mask, and
// the find controller that chose a fifth of them and hid most of the rest.
void FindSceneFrame(benchmark::State& state) {
  bench::BenchWorld world;
  MemoryPreferences prefs;
  Engine::prefs = &prefs;
  const int n = int(state.range(0));
  world.scenes.LoadEmptyScene("Attic", 2);
  auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
  canvas->AddComponent<Canvas>();
  auto* items = SceneObject::Create("Items", canvas, true);
  auto* controller = SceneObject::Create("GameController");
  auto* logic = controller->AddComponent<GameLogicFind>();
  auto picture = std::make_shared<Image>(64, 64, Color32{200, 120, 40, 255});
  for (int i = 0; i < n; ++i) {
    std::string name = "o" + std::to_string(i);
    auto* o = SceneObject::Create(name, items, true);
    o->rect()->sizeDelta = {48, 48};
    o->rect()->anchoredPosition = {float(i % 25) * 50 - 600, float(i / 25 % 14) * 50 - 340};
    o->AddComponent<UIImage>()->sprite.sprite = Sprite::FromImage(picture, "Images/" + name);
    o->AddComponent<Button>();
    o->AddComponent<PickItem>()->itemName = name;
    o->AddComponent<RaycastMask>();
    logic->allActiveItems.push_back(o);
  }
  logic->itemsToFind = std::max(1, n / 5);
  logic->drawInactiveLimit = n / 10;
  logic->InitGameLogic();
  for (int i = 0; i < 3; ++i) world.Update();  // first-frame calls

  std::vector<double> frames;
  for (auto _ : state) {
    auto start = Clock::now();
    world.Update();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frames.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty())
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.SetLabel(std::to_string(n) + " objects, " + std::to_string(logic->selectedItems.size()) +
                 " to find");
  world.scenes.LoadEmptyScene("Empty");
  GameLogicRegistry::Clear();
  Engine::prefs = nullptr;
}
BENCHMARK(FindSceneFrame)
    ->Arg(13)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
