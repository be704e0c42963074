#pragma once
#include <string>
#include <vector>

namespace hr {

// Per-frame timings of a run, summarised at exit for --stats.
class FrameStats {
 public:
  void Record(double updateMs, double drawMs);
  long frames() const { return static_cast<long>(update_.size()); }
  std::string Summary() const;
  // Peak resident memory of this process since it started, -1 when the system does not say.
  static long PeakMemoryKb();

 private:
  std::vector<double> update_;
  std::vector<double> draw_;
};

}  // namespace hr
