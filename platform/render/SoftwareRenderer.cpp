#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/JobPool.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/render/Rasterizer.h"

namespace hr {
namespace {

constexpr int kMaxSide = 16384;
// Below this many covered-box pixels a flush is cheaper to draw than to share out.
constexpr double kParallelPixels = 24000;
constexpr int kMinBandRows = 8;
// Only rectangles this large are looked for as covers, and only the largest few, so that finding
// what they hide stays cheap beside drawing it; small triangles are drawn without looking.
constexpr int64_t kMinOccluderPixels = 4096;
constexpr size_t kMaxOccluders = 64;
constexpr int64_t kMinHiddenPixels = 1024;
constexpr uint32_t kMaxHiddenPerTriangle = 16;
// Pictures drawn scaled over at least this many pixels keep their samples, a few at a time.
constexpr int64_t kMinScaledPixels = 65536;
constexpr size_t kMaxScaled = 4;
// What changed since the last frame is found in tiles of this many pixels a side.
constexpr int kTile = 16;
constexpr size_t kLookAhead = 8;

int64_t Area(const PixelRect& r) { return r.empty() ? 0 : int64_t(r.width()) * r.height(); }
bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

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
  shownValid_ = false;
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
  c.firstTriangle = triangles_.size();  // its place among the triangles, for what it hides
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
    Triangle tri{base + ia,
                 base + ib,
                 base + ic,
                 std::min({a.y, b.y, d.y}),
                 std::max({a.y, b.y, d.y}),
                 std::min({a.x, b.x, d.x}),
                 std::max({a.x, b.x, d.x})};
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

std::vector<PixelRect> SoftwareRenderer::Changed() {
  const PixelRect all{0, 0, current_->width, current_->height};
  next_.keys.clear();
  next_.corners.clear();
  for (const Command& c : commands_) {
    Key k{c.texture,
          c.texture ? c.texture->serial() : 0,
          c.texture ? c.texture->version : 0,
          c.state,
          c.clip,
          c.clear,
          c.isClear,
          next_.corners.size(),
          0};
    for (size_t t = c.firstTriangle; t < c.firstTriangle + c.triangles; ++t)
      for (uint32_t v : {triangles_[t].a, triangles_[t].b, triangles_[t].c})
        next_.corners.push_back(vertices_[v]);
    k.corners = next_.corners.size() - k.firstVertex;
    next_.keys.push_back(k);
  }
  // Only a list that starts with a clear makes every pixel from its calls alone. Against it, a
  // pixel no unmatched call touches shows what the same calls drew before.
  const bool known = commands_.front().isClear && shownValid_;
  shownValid_ = true;
  std::swap(shown_, next_);
  if (!known) return {all};
  const Drawn &before = next_, &now = shown_;
  const int columns = (all.x1 + kTile - 1) / kTile, rows = (all.y1 + kTile - 1) / kTile;
  std::vector<uint8_t> tiles(size_t(columns) * rows, 0);
  auto mark = [&](const PixelRect& r) {
    if (r.empty()) return;
    for (int ty = r.y0 / kTile; ty <= (r.y1 - 1) / kTile; ++ty)
      std::fill_n(&tiles[size_t(ty) * columns + r.x0 / kTile],
                  (r.x1 - 1) / kTile - r.x0 / kTile + 1, uint8_t(1));
  };
  // Every pixel a triangle may touch, a pixel wider; all its clip when that cannot be told.
  auto triangle = [&](const Drawn& d, const Key& k, size_t t) {
    const Vertex* v = d.corners.data() + k.firstVertex + 3 * t;
    float l = v[0].pos.x, r = l, top = v[0].pos.y, bottom = top;
    for (int i = 1; i < 3; ++i) {
      l = std::min(l, v[i].pos.x), r = std::max(r, v[i].pos.x);
      top = std::min(top, v[i].pos.y), bottom = std::max(bottom, v[i].pos.y);
    }
    PixelRect box = k.clip;
    if (std::isfinite(l) && std::isfinite(r) && std::isfinite(top) && std::isfinite(bottom)) {
      const auto side = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
      box = PixelRect{side(std::floor(l)) - 1, side(std::floor(top)) - 1, side(std::ceil(r)) + 1,
                      side(std::ceil(bottom)) + 1}
                .Intersect(k.clip);
    }
    mark(box.Intersect(all));
  };
  auto whole = [&](const Drawn& d, const Key& k) {
    if (k.isClear) return mark(k.clip.Intersect(all));
    for (size_t t = 0; t < k.corners / 3; ++t) triangle(d, k, t);
  };
  auto sameCall = [](const Key& a, const Key& b) {
    return a.texture == b.texture && a.serial == b.serial && a.version == b.version &&
           a.state == b.state && a.clip == b.clip && a.clear == b.clear && a.isClear == b.isClear &&
           a.corners == b.corners;
  };
  auto sameCorners = [&](const Key& a, const Key& b, size_t from, size_t count) {
    return std::memcmp(before.corners.data() + a.firstVertex + from,
                       now.corners.data() + b.firstVertex + from, count * sizeof(Vertex)) == 0;
  };
  auto same = [&](size_t i, size_t j) {
    const Key &a = before.keys[i], &b = now.keys[j];
    return sameCall(a, b) && sameCorners(a, b, 0, a.corners);
  };
  // Calls matched in order draw the same pixels; whatever an unmatched one touches may change.
  size_t i = 0, j = 0;
  while (i < before.keys.size() || j < now.keys.size()) {
    if (i < before.keys.size() && j < now.keys.size()) {
      const Key &a = before.keys[i], &b = now.keys[j];
      if (sameCall(a, b)) {  // only the triangles that moved
        for (size_t t = 0; t < a.corners / 3; ++t)
          if (!sameCorners(a, b, 3 * t, 3)) triangle(before, a, t), triangle(now, b, t);
        ++i, ++j;
        continue;
      }
    }
    size_t gone = 0, added = 0;
    for (size_t d = 1; d <= kLookAhead && !gone && !added; ++d) {
      if (j < now.keys.size() && i + d < before.keys.size() && same(i + d, j))
        gone = d;
      else if (i < before.keys.size() && j + d < now.keys.size() && same(i, j + d))
        added = d;
    }
    if (!gone && !added) gone = added = 1;
    for (; gone > 0 && i < before.keys.size(); --gone) whole(before, before.keys[i++]);
    for (; added > 0 && j < now.keys.size(); --added) whole(now, now.keys[j++]);
  }
  // Runs of marked tiles a row, joined with the same run of the row above.
  std::vector<PixelRect> changed;
  std::vector<std::pair<std::pair<int, int>, size_t>> open, next;  // columns, piece
  for (int ty = 0; ty < rows; ++ty) {
    next.clear();
    for (int tx = 0; tx < columns;) {
      if (!tiles[size_t(ty) * columns + tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < columns && tiles[size_t(ty) * columns + end]) ++end;
      const std::pair<int, int> run{tx, end};
      auto above =
          std::find_if(open.begin(), open.end(), [&](const auto& o) { return o.first == run; });
      const int y1 = std::min(all.y1, (ty + 1) * kTile);
      if (above != open.end()) {
        changed[above->second].y1 = y1;
        next.push_back(*above);
      } else {
        next.push_back({run, changed.size()});
        changed.push_back({tx * kTile, ty * kTile, std::min(all.x1, end * kTile), y1});
      }
      tx = end;
    }
    std::swap(open, next);
  }
  return changed;
}

uint64_t SoftwareRenderer::RunBand(const PixelRect& band) {
  const float top = float(band.y0) - 1.f, bottom = float(band.y1) + 1.f;
  const float left = float(band.x0) - 1.f, right = float(band.x1) + 1.f;
  uint64_t filled = 0;
  for (const Command& c : commands_) {
    const PixelRect clip = c.clip.Intersect(band);
    if (clip.empty() || c.covered) continue;
    if (c.isClear) {
      filled += uint64_t(Rasterizer::Fill(
          *current_, clip, c.clear,
          std::span<const PixelRect>(hidden_.data() + c.firstHidden, c.hiddenCount)));
      continue;
    }
    if (c.bottom < top || c.top > bottom) continue;
    for (size_t t = c.firstTriangle; t < c.firstTriangle + c.triangles; ++t) {
      const Triangle& tri = triangles_[t];
      if (tri.covered || tri.bottom < top || tri.top > bottom || tri.right < left ||
          tri.left > right)
        continue;  // NaN never skips
      // The band's columns limit what is written, not where a row's rounding starts.
      PixelRect rows = c.clip;
      rows.y0 = clip.y0, rows.y1 = clip.y1;
      filled += uint64_t(Rasterizer::Triangle(
          *current_, rows, band, c.texture, vertices_[tri.a], vertices_[tri.b], vertices_[tri.c],
          c.state, std::span<const PixelRect>(hidden_.data() + tri.firstHidden, tri.hiddenCount)));
    }
  }
  return filled;
}

// Whether triangles t and t + 1 of the command can only write opaque pixels.
bool SoftwareRenderer::MayHide(const Command& c, size_t t) const {
  if (c.state.blend == BlendMode::Additive) return false;
  if (c.state.blend != BlendMode::Opaque) {
    for (size_t i = t; i < t + 2; ++i)
      for (uint32_t v : {triangles_[i].a, triangles_[i].b, triangles_[i].c})
        if (vertices_[v].color.a != 255) return false;
    if (c.texture && !c.texture->FullyOpaque()) return false;
  }
  return true;
}

void SoftwareRenderer::FindHidden() {
  // Order: 2t + 1 for triangle t, 2f for a clear given before triangle f.
  occluders_.clear();
  hidden_.clear();
  for (const Command& c : commands_) {
    if (c.isClear) {
      occluders_.push_back({c.clip, 2 * c.firstTriangle});
      continue;
    }
    const size_t end = c.firstTriangle + c.triangles;
    for (size_t t = c.firstTriangle; t + 1 < end; ++t) {
      const Triangle &p = triangles_[t], &q = triangles_[t + 1];
      const Vertex* first[3] = {&vertices_[p.a], &vertices_[p.b], &vertices_[p.c]};
      const Vertex* second[3] = {&vertices_[q.a], &vertices_[q.b], &vertices_[q.c]};
      const PixelRect r = Rasterizer::QuadInterior(first, second).Intersect(c.clip);
      if (Area(r) < kMinOccluderPixels) continue;
      if (MayHide(c, t)) occluders_.push_back({r, 2 * t + 1});
      ++t;
    }
  }
  if (occluders_.empty()) return;
  if (occluders_.size() > kMaxOccluders) {
    std::nth_element(
        occluders_.begin(), occluders_.begin() + kMaxOccluders, occluders_.end(),
        [](const Occluder& a, const Occluder& b) { return Area(a.rect) > Area(b.rect); });
    occluders_.resize(kMaxOccluders);
  }
  // What the occluders after `order` hide of a box: all of it, or the rectangles appended here.
  auto hide = [&](const PixelRect& box, size_t order, bool& covered, uint32_t& first,
                  uint32_t& count) {
    first = uint32_t(hidden_.size());
    for (const Occluder& o : occluders_) {
      if (o.order <= order || !Overlap(o.rect, box)) continue;
      if (Contains(o.rect, box)) {
        covered = true;
        return;
      }
      if (count < kMaxHiddenPerTriangle) {
        hidden_.push_back(o.rect);
        ++count;
      }
    }
  };
  for (Command& c : commands_) {
    if (c.isClear) {
      hide(c.clip, 2 * c.firstTriangle, c.covered, c.firstHidden, c.hiddenCount);
      continue;
    }
    for (size_t t = c.firstTriangle; t < c.firstTriangle + c.triangles; ++t) {
      Triangle& tri = triangles_[t];
      if (!(tri.top <= tri.bottom && tri.left <= tri.right))
        continue;  // NaN: the rasteriser drops it
      const auto side = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
      const PixelRect box = PixelRect{side(std::floor(tri.left)), side(std::floor(tri.top)),
                                      side(std::ceil(tri.right)), side(std::ceil(tri.bottom))}
                                .Intersect(c.clip);
      if (Area(box) >= kMinHiddenPixels)
        hide(box, 2 * t + 1, tri.covered, tri.firstHidden, tri.hiddenCount);
    }
  }
}

template <class Draw>
void SoftwareRenderer::InBands(const PixelRect& all, double pixels, const Draw& draw) {
  const int bands = threads_ > 1 ? std::min(threads_ * 6, all.height() / kMinBandRows) : 1;
  if (pixels < kParallelPixels || bands <= 1) return draw(all);
  const int rowsPerBand = (all.height() + bands - 1) / bands;
  const auto caller = std::this_thread::get_id();
  pool()->Run(bands, [&](int i) {
    PixelRect band = all;
    band.y0 = all.y0 + i * rowsPerBand;
    band.y1 = std::min(all.y1, band.y0 + rowsPerBand);
    if (band.empty()) return;
    const bool helper = std::this_thread::get_id() != caller;
    const uint64_t start = helper ? Time::threadCpuNanoseconds() : 0;
    draw(band);
    if (helper) helperNs_ += Time::threadCpuNanoseconds() - start;
  });
}

void SoftwareRenderer::DrawPieces(const std::vector<PixelRect>& pieces) {
  int64_t area = 0, height = 0;
  for (const PixelRect& p : pieces) area += Area(p), height += p.height();
  const PixelRect all{0, 0, current_->width, current_->height};
  const double pixels = pendingPixels_ * double(area) / double(Area(all));
  if (threads_ <= 1 || pixels < kParallelPixels) {
    for (const PixelRect& p : pieces) filled_ += RunBand(p);
    return;
  }
  // Bands of about the same number of rows over all the pieces, a few for each thread.
  const int rowsPerBand = std::max<int>(kMinBandRows, int(height / (threads_ * 6)));
  std::vector<PixelRect> bands;
  for (const PixelRect& p : pieces)
    for (int y = p.y0; y < p.y1; y += rowsPerBand)
      bands.push_back({p.x0, y, p.x1, std::min(p.y1, y + rowsPerBand)});
  const auto caller = std::this_thread::get_id();
  pool()->Run(int(bands.size()), [&](int i) {
    const bool helper = std::this_thread::get_id() != caller;
    const uint64_t start = helper ? Time::threadCpuNanoseconds() : 0;
    filled_ += RunBand(bands[size_t(i)]);
    if (helper) helperNs_ += Time::threadCpuNanoseconds() - start;
  });
}

void SoftwareRenderer::UseScaled(const std::vector<PixelRect>& pieces) {
  const uint64_t frame = frameCount();
  for (Command& c : commands_) {
    if (c.isClear || !c.texture || c.triangles != 2 || c.texture == current_) continue;
    const Triangle &p = triangles_[c.firstTriangle], &q = triangles_[c.firstTriangle + 1];
    const Vertex* first[3] = {&vertices_[p.a], &vertices_[p.b], &vertices_[p.c]};
    const Vertex* second[3] = {&vertices_[q.a], &vertices_[q.b], &vertices_[q.c]};
    const PixelRect covered = Rasterizer::QuadCover(first, second).Intersect(c.clip);
    if (Area(covered) < kMinScaledPixels ||
        (covered.width() == c.texture->width && covered.height() == c.texture->height))
      continue;
    // Samples are taken white; one colour over the quad tints them as it tinted the texels.
    Vec2 pos[6], uv[6];
    bool plain = true;
    for (int i = 0; i < 6; ++i) {
      const Vertex* v = i < 3 ? first[i] : second[i - 3];
      plain = plain && v->color == first[0]->color;
      pos[i] = v->pos;
      uv[i] = v->uv;
    }
    if (!plain) continue;
    auto same = [&](const Scaled& e) {
      return e.texture == c.texture && e.serial == c.texture->serial() &&
             e.version == c.texture->version && e.clip == c.clip &&
             std::equal(pos, pos + 6, e.pos) && std::equal(uv, uv + 6, e.uv);
    };
    auto it = std::find_if(scaled_.begin(), scaled_.end(), same);
    if (it == scaled_.end()) {
      // Entries in use this frame stay, so a new one waits for room.
      std::erase_if(scaled_, [&](const Scaled& e) { return e.frame + 1 < frame; });
      if (scaled_.size() >= kMaxScaled) continue;
      Scaled e{c.texture, c.texture->serial(), c.texture->version, {}, {}, c.clip, covered};
      std::copy(pos, pos + 6, e.pos);
      std::copy(uv, uv + 6, e.uv);
      e.frame = frame;
      scaled_.push_back(std::move(e));
      continue;
    }
    // Samples of a whole picture are worth taking only for a frame that draws much of it.
    int64_t drawn = 0;
    for (const PixelRect& piece : pieces) drawn += Area(piece.Intersect(covered));
    if (!it->samples) {
      if (it->frame + 1 != frame || 2 * drawn < Area(covered)) {  // still moving, or barely drawn
        it->frame = frame;
        continue;
      }
      // The picture's own draw, white and opaque, into an image of the target's size: the same
      // samples at the same pixels, to be copied one to one from now on.
      // Opaque where nothing is read, so that the samples hide what they would have hidden.
      it->samples =
          std::make_unique<Image>(current_->width, current_->height, Color32{0, 0, 0, 255});
      Vertex white[6];
      for (int i = 0; i < 3; ++i) white[i] = *first[i], white[3 + i] = *second[i];
      for (Vertex& v : white) v.color = {255, 255, 255, 255};
      Image& out = *it->samples;
      InBands(covered, double(Area(covered)), [&](const PixelRect& band) {
        for (int t = 0; t < 2; ++t)
          Rasterizer::Triangle(out, band, c.texture, white[3 * t], white[3 * t + 1],
                               white[3 * t + 2], {BlendMode::Opaque, false});
      });
    }
    it->frame = frame;
    // One texel a pixel over the whole target, cut to the pixels the quad covered.
    const Image& from = *it->samples;
    const float w = float(from.width), h = float(from.height);
    const Color32 color = first[0]->color;
    const auto base = uint32_t(vertices_.size());
    vertices_.push_back({{0, 0}, {0, 0}, color});
    vertices_.push_back({{w, 0}, {1, 0}, color});
    vertices_.push_back({{w, h}, {1, 1}, color});
    vertices_.push_back({{0, h}, {0, 1}, color});
    triangles_[c.firstTriangle] = {base, base + 1, base + 2, 0, h, 0, w};
    triangles_[c.firstTriangle + 1] = {base + 2, base + 3, base, 0, h, 0, w};
    c.texture = &from;
    c.clip = it->covered;
  }
  // What was not seen this frame or the last is let go.
  std::erase_if(scaled_, [&](const Scaled& e) { return e.frame + 1 < frame; });
}

void SoftwareRenderer::FoldColours() {
  struct Flat {
    PixelRect cover;
    Color32 color;
  };
  std::vector<Flat> flats;  // untouched since drawn, newest last
  auto touch = [&](const Triangle& tri) {
    std::erase_if(flats, [&](const Flat& f) {
      return !(tri.right <= float(f.cover.x0) || tri.left >= float(f.cover.x1) ||
               tri.bottom <= float(f.cover.y0) || tri.top >= float(f.cover.y1));
    });
  };
  for (Command& c : commands_) {
    if (c.isClear) {
      flats.assign(1, {c.clip, c.clear});
      continue;
    }
    const size_t end = c.firstTriangle + c.triangles;
    for (size_t t = c.firstTriangle; t < end; ++t) {
      PixelRect cover;
      Color32 color{};
      bool plain = !c.texture && t + 1 < end && c.state.blend != BlendMode::Additive;
      if (plain) {
        const Triangle &p = triangles_[t], &q = triangles_[t + 1];
        const Vertex* first[3] = {&vertices_[p.a], &vertices_[p.b], &vertices_[p.c]};
        const Vertex* second[3] = {&vertices_[q.a], &vertices_[q.b], &vertices_[q.c]};
        cover = Rasterizer::QuadCover(first, second).Intersect(c.clip);
        color = first[0]->color;
        for (const Vertex* v : {first[1], first[2], second[0], second[1], second[2]})
          plain = plain && v->color == color;
        plain = plain && !cover.empty();
        if (c.state.grayscale) color = GrayOf(color);
      }
      if (!plain) {
        touch(triangles_[t]);  // anything else drawn over a flat colour makes it no longer flat
        continue;
      }
      if (c.state.blend == BlendMode::Opaque || color.a == 255) {
        flats.push_back({cover, color});
      } else {
        // Over an opaque colour the result is opaque, so the quad's own blend writes it as is.
        // The newest flat colour under all of it; a newer one over part of it hides the rest.
        const Flat* under = nullptr;
        for (auto f = flats.rbegin(); f != flats.rend() && !under; ++f) {
          if (Contains(f->cover, cover)) under = &*f;
          if (Overlap(f->cover, cover)) break;
        }
        const bool over = under != nullptr;
        const Color32 folded =
            over ? Rasterizer::Blend(BlendMode::Alpha, under->color, color) : color;
        if (over && c.state.blend == BlendMode::Alpha && !c.state.grayscale && folded.a == 255) {
          // Copies of its corners: other triangles of the call may share them.
          for (size_t i = t; i < t + 2; ++i)
            for (uint32_t* v : {&triangles_[i].a, &triangles_[i].b, &triangles_[i].c}) {
              Vertex copy = vertices_[*v];
              copy.color = folded;
              *v = uint32_t(vertices_.size());
              vertices_.push_back(copy);
            }
          flats.push_back({cover, folded});
        } else {
          touch(triangles_[t]);
          touch(triangles_[t + 1]);
        }
      }
      ++t;
    }
  }
}

void SoftwareRenderer::Flush() {
  if (commands_.empty()) return;
  const PixelRect all{0, 0, current_->width, current_->height};
  const std::vector<PixelRect> changed =
      current_ == &screen_ ? Changed() : std::vector<PixelRect>{all};
  FoldColours();
  UseScaled(changed);
  FindHidden();
  DrawPieces(changed);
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
