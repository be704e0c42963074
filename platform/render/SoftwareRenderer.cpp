#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/JobPool.h"
#include "platform/base/Log.h"
#include "platform/render/Rasterizer.h"

namespace hr {
namespace {

constexpr int kMaxSide = 16384;
// Below this many covered-box pixels a flush is cheaper to draw than to share out.
constexpr double kParallelPixels = 24000;
constexpr int kMinBandRows = 8;

int PickThreads(int requested) {
  if (requested > 0) return std::min(requested, 64);
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

int SaneSide(int v, const char* what) {
  int s = std::clamp(v, 1, kMaxSide);
  if (s != v)
    Log::Warning(std::string("SoftwareRenderer: ") + what + " size " + std::to_string(v) +
                 " clamped to " + std::to_string(s));
  return s;
}

}  // namespace

class SoftwareTarget final : public RenderTarget {
 public:
  SoftwareTarget(SoftwareRenderer& owner, int w, int h)
      : RenderTarget(owner, w, h), image(w, h), owner_(owner) {}
  ~SoftwareTarget() override {
    if (ownerAlive() && owner_.current_ == &image) owner_.DropPending();
  }
  Image image;

 private:
  SoftwareRenderer& owner_;
};

SoftwareRenderer::SoftwareRenderer(int width, int height, int threads)
    : screen_(SaneSide(width, "screen"), SaneSide(height, "screen")),
      threads_(PickThreads(threads)) {}

JobPool* SoftwareRenderer::pool() {
  if (!pool_ && threads_ > 1) pool_ = std::make_unique<JobPool>(threads_ - 1);
  return pool_.get();
}

SoftwareRenderer::~SoftwareRenderer() { DetachTargets(); }

Vec2 SoftwareRenderer::screenSize() const { return {float(screen_.width), float(screen_.height)}; }

void SoftwareRenderer::Resize(int width, int height) {
  if (current_ == &screen_) DropPending();  // the pixels they would land on are cleared
  screen_ = Image(SaneSide(width, "screen"), SaneSide(height, "screen"));
}

std::unique_ptr<RenderTarget> SoftwareRenderer::CreateTarget(int width, int height) {
  return std::make_unique<SoftwareTarget>(*this, SaneSide(width, "target"),
                                          SaneSide(height, "target"));
}

void SoftwareRenderer::DoClear(Color32 color) {
  ++current_->version;
  Command c;
  c.isClear = true;
  c.clear = color;
  c.clip = {0, 0, current_->width, current_->height};
  commands_.push_back(c);
  pendingPixels_ += double(current_->width) * current_->height;
}

void SoftwareRenderer::DoDraw(const Image* texture, std::span<const Vertex> vertices,
                              const IndexList& indices, const DrawState& state,
                              const PixelRect& clip) {
  ++current_->version;
  if (texture == current_) {  // drawing the target into itself: read a still copy
    Flush();
    copies_.push_back(std::make_unique<Image>(*texture));
    texture = copies_.back().get();
  }
  Command c;
  c.texture = texture;
  c.state = state;
  c.clip = clip;
  c.firstTriangle = triangles_.size();
  c.top = float(clip.y1);
  c.bottom = float(clip.y0);
  const auto base = uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  const size_t count = indices.count / 3;
  for (size_t t = 0; t < count; ++t) {
    const uint32_t ia = indices[3 * t], ib = indices[3 * t + 1], ic = indices[3 * t + 2];
    const Vec2 a = vertices[ia].pos, b = vertices[ib].pos, d = vertices[ic].pos;
    Triangle tri{base + ia, base + ib, base + ic, std::min({a.y, b.y, d.y}),
                 std::max({a.y, b.y, d.y})};
    float w = std::min(std::max({a.x, b.x, d.x}), float(clip.x1)) -
              std::max(std::min({a.x, b.x, d.x}), float(clip.x0));
    float h = std::min(tri.bottom, float(clip.y1)) - std::max(tri.top, float(clip.y0));
    if (w > 0 && h > 0) pendingPixels_ += double(w) * h;
    // A NaN triangle widens nothing (its comparisons are false); the rasteriser drops it anyway.
    c.top = std::min(c.top, tri.top);
    c.bottom = std::max(c.bottom, tri.bottom);
    triangles_.push_back(tri);
  }
  c.triangles = count;
  commands_.push_back(c);
}

void SoftwareRenderer::RunBand(const PixelRect& band) {
  const float top = float(band.y0) - 1.f, bottom = float(band.y1) + 1.f;
  for (const Command& c : commands_) {
    const PixelRect clip = c.clip.Intersect(band);
    if (clip.empty()) continue;
    if (c.isClear) {
      for (int y = clip.y0; y < clip.y1; ++y)
        std::fill_n(&current_->at(clip.x0, y), clip.width(), c.clear);
      continue;
    }
    if (c.bottom < top || c.top > bottom) continue;
    for (size_t t = c.firstTriangle; t < c.firstTriangle + c.triangles; ++t) {
      const Triangle& tri = triangles_[t];
      if (tri.bottom < top || tri.top > bottom) continue;  // NaN never skips
      Rasterizer::Triangle(*current_, clip, c.texture, vertices_[tri.a], vertices_[tri.b],
                           vertices_[tri.c], c.state);
    }
  }
}

void SoftwareRenderer::Flush() {
  if (commands_.empty()) return;
  const PixelRect all{0, 0, current_->width, current_->height};
  const int bands = threads_ > 1 ? std::min(threads_ * 6, all.height() / kMinBandRows) : 1;
  if (pendingPixels_ < kParallelPixels || bands <= 1) {
    RunBand(all);
  } else {
    const int rowsPerBand = (all.height() + bands - 1) / bands;
    pool()->Run(bands, [&](int i) {
      PixelRect band = all;
      band.y0 = i * rowsPerBand;
      band.y1 = std::min(all.y1, band.y0 + rowsPerBand);
      if (!band.empty()) RunBand(band);
    });
  }
  DropPending();
}

void SoftwareRenderer::DropPending() {
  commands_.clear();
  vertices_.clear();
  triangles_.clear();
  copies_.clear();
  pendingPixels_ = 0;
}

const Image& SoftwareRenderer::screen() {
  if (current_ == &screen_) Flush();
  return screen_;
}

void SoftwareRenderer::DoSetTarget(RenderTarget* target) {
  Flush();
  current_ = target ? &static_cast<SoftwareTarget*>(target)->image : &screen_;
}

Image SoftwareRenderer::DoReadPixels(const PixelRect& r) {
  Flush();
  Image out(r.width(), r.height());
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(&out.at(0, y), &current_->at(r.x0, r.y0 + y), size_t(r.width()) * sizeof(Color32));
  return out;
}

}  // namespace hr
