// Frames of the demo game at 1280x720, headless as the tests and the bot run it: a story script
// (the start screen's) and the puzzle (the harbour's), each frame's update and software draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "play/GameLogicPuzzle.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, size_t percent) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * percent / 100)];
}

// One timed game frame per iteration; the counters split it into update and draw.
void MeasureFrames(benchmark::State& state, test::GameHarness& h) {
  std::vector<double> frames, updates, drawCpu, fill;
  for (auto _ : state) {
    const auto start = Clock::now();
    h.Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    frames.push_back(ms);
    const auto f = h.game().stats().last();
    updates.push_back(f.updateMs);
    drawCpu.push_back(f.drawCpuMs);
    fill.push_back(f.fillScreens);
  }
  state.counters["frame_p99_ms"] = Percentile(frames, 99);
  state.counters["update_p99_ms"] = Percentile(updates, 99);
  state.counters["draw_cpu_median_ms"] = Percentile(drawCpu, 50);
  state.counters["draw_cpu_worst_ms"] = Percentile(drawCpu, 100);
  state.counters["fill_screens_median"] = Percentile(fill, 50);
  state.counters["fill_screens_worst"] = Percentile(fill, 100);
  state.SetLabel(h.sceneName());
}

// The start screen's story as it plays, from its first frames on.
void StoryFrame(benchmark::State& state) {
  test::GameHarness h({}, {"--window", "1280x720"});
  if (!h.ok() || !h.StepUntilScene("PreMenu")) {
    state.SkipWithError("the game did not start");
    return;
  }
  h.Step(10);
  MeasureFrames(state, h);
  if (h.sceneName() != "PreMenu") state.SkipWithError("the story ended before the last frame");
}
// The story plays for longer than this; the frames after it would be the map's.
BENCHMARK(StoryFrame)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The harbour puzzle waiting for the player's next move, its pieces laid out and its clock on.
void PuzzleFrame(benchmark::State& state) {
  test::GameHarness h({}, {"--window", "1280x720"});
  if (!h.ok() || !h.JumpToLocation("Harbour", "harbour")) {
    state.SkipWithError("the harbour did not start");
    return;
  }
  h.Step(30);
  if (!GameLogicPuzzle::Instance) {
    state.SkipWithError("no puzzle in the harbour");
    return;
  }
  MeasureFrames(state, h);
}
BENCHMARK(PuzzleFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr

// The terminal keeps the figures; the game's log lines would bury them.
int main(int argc, char** argv) {
  hr::Log::SetMinimumLevel(hr::LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
