// The crash reporter's share of a frame with an analytics event in it, writing its report file
// into a folder of its own. Run by hand: build/bin/hr-bench --benchmark_filter=CrashReport.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/services/Services.h"

namespace hr::bench {
namespace {

// One event sets seven custom keys, refreshes a metadata section and leaves a breadcrumb; the
// frame then ends. One event or four in the frame, as a scene change or an end screen has.
void CrashReportEventsInAFrame(benchmark::State& state) {
  auto dir =
      std::filesystem::temp_directory_path() / ("hr-bench-crash-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    ServicesConfig config;
    config.dataDir = dir;
    auto services = MakeLocalServices(config);
    auto& crash = *services->crashReporter;
    crash.Start();
    services->EndFrame();
    const char* keys[] = {"currentSceneName",        "currentRouteName", "levelToLoad",
                          "loadSceneInProgress",     "adsInProcess",     "requestIntInProcess",
                          "requestRewVideoInProcess"};
    long n = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      for (int e = 0; e < state.range(0); ++e, ++n) {
        for (const char* key : keys) crash.SetCustomKey(key, std::to_string(n));
        crash.ReplaceSection("GameStats",
                             {{"currentSceneName", "Attic"}, {"levelToLoad", std::to_string(n)}});
        crash.LeaveBreadcrumb("Log Event EventLevelStart with parameters:\n{LevelName, Attic}\n");
      }
      services->EndFrame();
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(CrashReportEventsInAFrame)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr::bench
