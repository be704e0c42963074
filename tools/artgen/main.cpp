// Draws the demo game's pictures and sounds into a Resources folder, the same bytes every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/artgen/Output.h"

int main(int argc, char** argv) {
  using namespace hr::artgen;
  if (argc < 2) {
    std::fprintf(stderr, "usage: artgen <Resources folder> [--contact-sheet]\n");
    return 2;
  }
  bool sheet = argc > 2 && std::strcmp(argv[2], "--contact-sheet") == 0;
  auto start = std::chrono::steady_clock::now();
  Output out(argv[1]);
  std::vector<Job> jobs;
  AddLevelJobs(jobs);
  AddMapJobs(jobs);
  AddObjectJobs(jobs, sheet);
  AddUiJobs(jobs);
  AddSoundJobs(jobs);
  AddStoryJobs(jobs);
  AddGalleryJobs(jobs);

  // Jobs share nothing but the output folder, so a plain work queue is enough.
  std::atomic<size_t> next{0};
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < n; ++i)
    workers.emplace_back([&] {
      for (size_t j = next++; j < jobs.size(); j = next++) jobs[j](out);
    });
  for (auto& w : workers) w.join();

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("artgen: %d files in %.1f s -> %s\n", out.Written(), secs, argv[1]);
  return out.Ok() ? 0 : 1;
}
