#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GameLogicRegistry.h"
#include "platform/base/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"

namespace hr {
namespace {

// A location of n findable objects after many plays, so the choice is the random fill: a fifth
// of the pool to find, every tenth object in a group of three, a few twins, half of the pool
// played before, a quarter out of play by its pass window.
struct Location {
  explicit Location(int n) {
    SceneManager::SetCurrent(&scenes);
    Engine::scenes = &scenes;
    Engine::prefs = &prefs;
    scenes.LoadEmptyScene("Attic", 2);
    auto* root = SceneObject::Create("Items", nullptr, true);
    auto* controller = SceneObject::Create("GameController");
    logic = controller->AddComponent<GameLogicFind>();
    auto picture = std::make_shared<Image>(2, 2);
    std::string played;
    for (int i = 0; i < n; ++i) {
      std::string name = "o" + std::to_string(i);
      auto* o = SceneObject::Create(name, root, true);
      o->AddComponent<UIImage>()->sprite.sprite = Sprite::FromImage(picture, "Images/" + name);
      o->AddComponent<Button>();
      auto* pick = o->AddComponent<PickItem>();
      pick->itemName = i % 50 == 0 ? "twin" : name;
      if (i % 4 == 3) pick->untilPass = 2;  // out of play after the second pass
      logic->allActiveItems.push_back(o);
      if (i % 2) played += name + ",";
    }
    for (int i = 0; i + 2 < n; i += 30)
      logic->exclusiveGroups.emplace_back(
          "g" + std::to_string(i),
          ObjectList{logic->allActiveItems[size_t(i)], logic->allActiveItems[size_t(i + 1)],
                     logic->allActiveItems[size_t(i + 2)]},
          false);
    prefs.SetInt("FindGameAttic", 9);
    prefs.SetString("PlayedItems_Attic", played);
    logic->itemsToFind = n / 5;
    logic->drawInactiveLimit = n / 10;
  }
  SceneManager scenes{{}, nullptr};
  MemoryPreferences prefs;
  GameLogicFind* logic = nullptr;
};

void BM_ObjectListBuild(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  SceneManager::SetCurrent(nullptr);
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto location = std::make_unique<Location>(n);
    state.ResumeTiming();
    location->logic->InitGameLogic();
    state.PauseTiming();
    benchmark::DoNotOptimize(location->logic->selectedItems.size());
    location.reset();
    GameLogicRegistry::Clear();
    SceneManager::SetCurrent(nullptr);
    Engine::scenes = nullptr;
    Engine::prefs = nullptr;
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetLabel(std::to_string(n) + " objects");
}
BENCHMARK(BM_ObjectListBuild)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
