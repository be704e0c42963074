#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Log.h"
#include "scripting/GamePlayManager.h"

namespace hr {
namespace {

// N rules as a big location file would hold them: taps on many objects, a few scene-load and
// call rules, a tenth of them bound to route steps; half global, half for the location.
void Fill(GamePlayManager& m, int n) {
  m.rules.Clear();
  m.sceneRules.Clear();
  for (int i = 0; i < n; ++i) {
    Rule r;
    r.name = "rule" + std::to_string(i);
    r.eventType = i % 10 == 0 ? Rule::ET_callRule : Rule::ET_tapped;
    r.itemId = "item" + std::to_string(i);
    if (i % 10 == 5) r.routeStep = std::to_string(i % 7);
    if (i % 2) {
      r.sceneId = "Attic";
      m.sceneRules.Add(std::move(r));
    } else {
      r.sceneId = "Scene" + std::to_string(i % 13);
      m.rules.Add(std::move(r));
    }
  }
}

// A tap on an object that a rule near the end of the file answers.
void BM_DispatchHit(benchmark::State& state) {
  GamePlayManager m;
  int n = int(state.range(0));
  Fill(m, n);
  std::string actor = "item" + std::to_string(n - 1 - ((n - 1) % 2 == 0 ? 1 : 0));
  for (auto _ : state) benchmark::DoNotOptimize(m.RiseEvent(Rule::ET_tapped, "Attic", actor));
  state.SetLabel(std::to_string(n) + " rules");
}

// A tap no rule answers: every pass is tried and finds nothing.
void BM_DispatchMiss(benchmark::State& state) {
  GamePlayManager m;
  Fill(m, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(m.RiseEvent(Rule::ET_tapped, "Attic", "nothing"));
  state.SetLabel(std::to_string(state.range(0)) + " rules");
}

// A call by name on a route step, the longest road through the passes.
void BM_DispatchCallOnRoute(benchmark::State& state) {
  GamePlayManager::route.checkOnRoute = [] { return true; };
  GamePlayManager::route.currentStep = [] { return std::string("3"); };
  GamePlayManager m;
  int n = int(state.range(0));
  Fill(m, n);
  for (auto _ : state) benchmark::DoNotOptimize(m.RiseEvent(Rule::ET_callRule, "Attic", "rule0"));
  GamePlayManager::route = {};
  state.SetLabel(std::to_string(n) + " rules");
}

BENCHMARK(BM_DispatchHit)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DispatchMiss)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DispatchCallOnRoute)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace hr

// A release build: the trace lines are not written, as players run it.
int main(int argc, char** argv) {
  hr::Log::SetDevelopmentBuild(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
