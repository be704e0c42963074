#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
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

// A rules file of n rules as the locations write them: an event on an object, a condition and a
// few actions with their settings.
std::string RulesXml(int n) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gameplay>\n";
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    xml += "  <rule event=\"" + std::string(i % 3 ? "tapped" : "found") + "\" item=\"item" + id +
           "\"" + (i % 10 == 5 ? " routestep=\"" + std::to_string(i % 7) + "\"" : "") + ">\n";
    xml += "    <condition type=\"isFlag\" param1=\"flag" + id + "\" inverse=\"yes\"/>\n";
    xml += "    <action type=\"setflag\" actor=\"flag" + id + "\"/>\n";
    xml += "    <action type=\"show\" actor=\"glint" + id + "\" duration=\"1\"/>\n";
    xml += "    <action type=\"moveby\" actor=\"glint" + id +
           "\" y=\"-60\" delay=\"1\" duration=\"2\"/>\n";
    xml += "  </rule>\n";
  }
  return xml + "</gameplay>\n";
}

// Rules read from an XML file: the file read, parsed and each rule built and indexed, as a
// location's rules are at its start.
void BM_RulesFromXml(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto root = std::filesystem::temp_directory_path() / "hr-bench-rules";
  std::filesystem::create_directories(root / "Resources/Rules");
  const std::string text = RulesXml(n);
  std::ofstream(root / "Resources/Rules/bench.xml", std::ios::binary) << text;
  Resources resources(root);
  Engine::resources = &resources;
  GamePlayManager m;
  for (auto _ : state) {
    m.LoadRules("Rules/bench");
    benchmark::DoNotOptimize(m.rules.size());
    m.rules.Clear();
  }
  Engine::resources = nullptr;
  std::filesystem::remove_all(root);
  state.SetLabel(std::to_string(n) + " rules, " + std::to_string(text.size() / 1024) + " KB");
}

BENCHMARK(BM_RulesFromXml)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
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
