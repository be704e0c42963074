#pragma once
#include <memory>
#include <vector>

namespace hr {

class Renderer;

// Integer pixel rectangle [x0, x1) x [y0, y1), y down.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr bool operator==(const PixelRect&) const = default;
  constexpr int width() const { return x1 - x0; }
  constexpr int height() const { return y1 - y0; }
  constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
  constexpr PixelRect Intersect(const PixelRect& o) const {
    PixelRect r{x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1,
                y1 < o.y1 ? y1 : o.y1};
    if (r.empty()) return {r.x0, r.y0, r.x0, r.y0};
    return r;
  }
};

// An off-screen surface made by Renderer::CreateTarget. It may outlive its renderer (it then
// holds nothing); while it is the current target, destroying it sends drawing back to the screen.
class RenderTarget {
 public:
  virtual ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  RenderTarget(Renderer& owner, int width, int height);
  // False once the renderer that made this target is gone.
  bool ownerAlive() const { return !owner_.expired(); }

 private:
  friend class Renderer;
  std::weak_ptr<Renderer*> owner_;
  int width_ = 0;
  int height_ = 0;
  std::vector<PixelRect> clips_;  // each target keeps its own clip stack
};

}  // namespace hr
