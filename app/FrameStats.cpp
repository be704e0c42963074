#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace hr {
namespace {

struct Summary3 {
  double median = 0, p99 = 0, worst = 0;
};

Summary3 Summarise(std::vector<double> v) {
  Summary3 s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(v.size() * 0.99))];
  s.worst = v.back();
  return s;
}

}  // namespace

void FrameStats::Record(const Frame& frame) {
  update_.push_back(frame.updateMs);
  draw_.push_back(frame.drawMs);
  drawCpu_.push_back(frame.drawCpuMs);
  fill_.push_back(frame.fillScreens);
  if (frame.tap) tapUpdate_.push_back(frame.updateMs);
  last_ = frame;
}

// The high-water mark of this process's own memory. getrusage's maxrss would not do: the kernel
// carries it across exec, so it includes whatever the starting process had resident.
long FrameStats::PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

std::string FrameStats::Summary() const {
  auto u = Summarise(update_);
  auto d = Summarise(draw_);
  auto dc = Summarise(drawCpu_);
  auto fill = Summarise(fill_);
  auto tap = Summarise(tapUpdate_);
  long peak = PeakMemoryKb();
  std::string memory = peak >= 0 ? std::to_string(peak) + " KB" : "unknown";
  std::vector<double> whole(update_.size());
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = update_[i] + draw_[i];
  // The first frame builds the first scene at once; every later one is held to the budget.
  double first = whole.empty() ? 0 : whole.front();
  auto later =
      Summarise(whole.empty() ? whole : std::vector<double>(whole.begin() + 1, whole.end()));
  auto f = Summarise(std::move(whole));
  char buf[896];
  std::snprintf(
      buf, sizeof buf,
      "frames: %ld\n"
      "update ms: median %.3f, p99 %.3f, worst %.3f\n"
      "update ms on a tap: median %.3f, worst %.3f over %zu taps\n"
      "draw ms: median %.3f, p99 %.3f, worst %.3f\n"
      "draw cpu ms: median %.3f, p99 %.3f, worst %.3f\n"
      "fill screens: median %.2f, p99 %.2f, worst %.2f\n"
      "frame ms: median %.3f, p99 %.3f, worst %.3f, first %.3f, worst after the first %.3f\n"
      "peak memory: %s\n",
      frames(), u.median, u.p99, u.worst, tap.median, tap.worst, tapUpdate_.size(), d.median, d.p99,
      d.worst, dc.median, dc.p99, dc.worst, fill.median, fill.p99, fill.worst, f.median, f.p99,
      f.worst, first, later.worst, memory.c_str());
  return buf;
}

}  // namespace hr
