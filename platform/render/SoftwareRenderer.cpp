#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "platform/render/RasterPool.h"
#include "platform/render/Rasterizer.h"

namespace hr {
namespace {

constexpr int kMaxSide = 16384;
// Below this many covered-box pixels a call is cheaper to draw than to share out.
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

class SoftwareTarget final : public RenderTarget {
 public:
  SoftwareTarget(Renderer& owner, int w, int h) : RenderTarget(owner, w, h), image(w, h) {}
  Image image;
};

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, int threads)
    : screen_(SaneSide(width, "screen"), SaneSide(height, "screen")),
      threads_(PickThreads(threads)) {}

RasterPool* SoftwareRenderer::pool() {
  if (!pool_ && threads_ > 1) pool_ = std::make_unique<RasterPool>(threads_ - 1);
  return pool_.get();
}

SoftwareRenderer::~SoftwareRenderer() { DetachTargets(); }

Vec2 SoftwareRenderer::screenSize() const { return {float(screen_.width), float(screen_.height)}; }

void SoftwareRenderer::Resize(int width, int height) {
  screen_ = Image(SaneSide(width, "screen"), SaneSide(height, "screen"));
}

std::unique_ptr<RenderTarget> SoftwareRenderer::CreateTarget(int width, int height) {
  return std::make_unique<SoftwareTarget>(*this, SaneSide(width, "target"),
                                          SaneSide(height, "target"));
}

void SoftwareRenderer::DoClear(Color32 color) {
  ++current_->version;
  Color32* px = current_->pixels.data();
  const size_t total = current_->pixels.size();
  const int jobs = total > size_t(1) << 16 ? threads_ : 1;
  const size_t chunk = (total + size_t(jobs) - 1) / size_t(jobs);
  auto fill = [&](int i) {
    size_t begin = std::min(total, chunk * size_t(i)), end = std::min(total, begin + chunk);
    std::fill(px + begin, px + end, color);
  };
  if (jobs == 1) return fill(0);
  pool()->Run(jobs, fill);
}

void SoftwareRenderer::DoDraw(const Image* texture, std::span<const Vertex> vertices,
                              const IndexList& indices, const DrawState& state,
                              const PixelRect& clip) {
  ++current_->version;
  Image copy;
  if (texture == current_) {  // drawing the target into itself: read a still copy
    copy = *texture;
    texture = &copy;
  }
  const size_t triangles = indices.count / 3;
  double pixels = 0;
  rows_.resize(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    const Vec2 a = vertices[indices[3 * t]].pos, b = vertices[indices[3 * t + 1]].pos,
               c = vertices[indices[3 * t + 2]].pos;
    rows_[t] = {std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y})};
    float w = std::min(std::max({a.x, b.x, c.x}), float(clip.x1)) -
              std::max(std::min({a.x, b.x, c.x}), float(clip.x0));
    float h = std::min(rows_[t].bottom, float(clip.y1)) - std::max(rows_[t].top, float(clip.y0));
    if (w > 0 && h > 0) pixels += double(w) * h;
  }
  const int bands = threads_ > 1 ? std::min(threads_ * 3, clip.height() / kMinBandRows) : 1;
  if (pixels < kParallelPixels || bands <= 1)
    return DrawBand(texture, vertices, indices, state, clip);
  const int rowsPerBand = (clip.height() + bands - 1) / bands;
  pool()->Run(bands, [&](int i) {
    PixelRect band = clip;
    band.y0 = clip.y0 + i * rowsPerBand;
    band.y1 = std::min(clip.y1, band.y0 + rowsPerBand);
    if (!band.empty()) DrawBand(texture, vertices, indices, state, band);
  });
}

void SoftwareRenderer::DrawBand(const Image* texture, std::span<const Vertex> vertices,
                                const IndexList& indices, const DrawState& state,
                                const PixelRect& band) {
  const float top = float(band.y0) - 1.f, bottom = float(band.y1) + 1.f;
  for (size_t t = 0; t < rows_.size(); ++t) {
    if (rows_[t].bottom < top || rows_[t].top > bottom)
      continue;  // NaN never skips: the rasteriser drops it
    Rasterizer::Triangle(*current_, band, texture, vertices[indices[3 * t]],
                         vertices[indices[3 * t + 1]], vertices[indices[3 * t + 2]], state);
  }
}

void SoftwareRenderer::DoSetTarget(RenderTarget* target) {
  current_ = target ? &static_cast<SoftwareTarget*>(target)->image : &screen_;
}

Image SoftwareRenderer::DoReadPixels(const PixelRect& r) {
  Image out(r.width(), r.height());
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(&out.at(0, y), &current_->at(r.x0, r.y0 + y), size_t(r.width()) * sizeof(Color32));
  return out;
}

}  // namespace hr
