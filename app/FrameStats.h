#pragma once
#include <string>
#include <vector>

namespace hr {

// Per-frame timings of a run, summarised at exit for --stats.
class FrameStats {
 public:
  struct Frame {
    double updateMs = 0, drawMs = 0;
    // Processor time of the draw on every thread that drew.
    double drawCpuMs = 0;
    // Pixels written by the draw over the screen's size, 0 where not counted.
    double fillScreens = 0;
    // A finger or the mouse went down or up: the update answered a tap.
    bool tap = false;
  };
  void Record(const Frame& frame);
  long frames() const { return static_cast<long>(update_.size()); }
  Frame last() const { return last_; }
  std::string Summary() const;
  // Peak resident memory of this process since it started, -1 when the system does not say.
  static long PeakMemoryKb();

 private:
  std::vector<double> update_;
  std::vector<double> draw_;
  std::vector<double> drawCpu_;
  std::vector<double> fill_;
  std::vector<double> tapUpdate_;
  Frame last_;
};

}  // namespace hr
