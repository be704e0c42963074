#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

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

void FrameStats::Record(double updateMs, double drawMs) {
  update_.push_back(updateMs);
  draw_.push_back(drawMs);
}

long FrameStats::PeakMemoryKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::string FrameStats::Summary() const {
  auto u = Summarise(update_);
  auto d = Summarise(draw_);
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "frames: %ld\n"
                "update ms: median %.3f, p99 %.3f, worst %.3f\n"
                "draw ms: median %.3f, p99 %.3f, worst %.3f\n"
                "peak memory: %ld KB\n",
                frames(), u.median, u.p99, u.worst, d.median, d.p99, d.worst, PeakMemoryKb());
  return buf;
}

}  // namespace hr
