#pragma once
#include <string>
#include <vector>

namespace hr {

// Per-frame timings of a run, summarised at exit for --stats.
class FrameStats {
 public:
  // drawCpuMs: processor time of the draw on every thread that drew;
  // fillScreens: pixels written by the draw over the screen's size, 0 where not counted.
  void Record(double updateMs, double drawMs, double drawCpuMs = 0, double fillScreens = 0);
  long frames() const { return static_cast<long>(update_.size()); }
  std::string Summary() const;
  // Peak resident memory of this process since it started, -1 when the system does not say.
  static long PeakMemoryKb();

 private:
  std::vector<double> update_;
  std::vector<double> draw_;
  std::vector<double> drawCpu_;
  std::vector<double> fill_;
};

}  // namespace hr
