#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace hr {

// CPU-side RGBA8 pixels, row 0 at the top. Pixels stay readable after loading (the game samples
// them for ray-cast filters and outlines).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  Image() = default;
  Image(int w, int h, Color32 fill = {0, 0, 0, 0})
      : width(w), height(h), pixels(size_t(w) * h, fill) {}
  bool empty() const { return width <= 0 || height <= 0; }
  Color32& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Color32& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // Bumped whenever pixels change after creation, so GPU copies know to refresh.
  uint64_t version = 0;
  // Never the same for two images, nor for one image before and after it is assigned: with the
  // version it tells a picture drawn last frame from a new one made where a freed one was.
  uint64_t serial() const { return serial_.value; }

  // Whether no texel lets anything show through. Worked out once per version.
  bool FullyOpaque() const {
    if (opacity_.version != version || !opacity_.known) {
      opacity_.opaque =
          std::all_of(pixels.begin(), pixels.end(), [](const Color32& c) { return c.a == 255; });
      opacity_.version = version;
      opacity_.known = true;
    }
    return opacity_.opaque;
  }

 private:
  // Forgotten on copy: a copy's pixels may be changed before its first bump.
  struct Opacity {
    uint64_t version = 0;
    bool known = false, opaque = false;
    Opacity() = default;
    Opacity(const Opacity&) {}
    Opacity& operator=(const Opacity&) {
      known = false;
      return *this;
    }
  };
  mutable Opacity opacity_;
  struct Serial {
    uint64_t value = Next();
    Serial() = default;
    Serial(const Serial&) {}
    Serial& operator=(const Serial&) {
      value = Next();
      return *this;
    }
    static uint64_t Next() {
      static std::atomic<uint64_t> last{0};
      return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
  };
  Serial serial_;
};

// A picture: a rectangle of an image with a pivot (0..1 in the rectangle, 0,0 bottom-left as the
// engine model uses) and optional nine-slice borders in pixels (left, bottom, right, top).
struct Sprite {
  std::string name;  // resource path it was loaded from
  std::shared_ptr<Image> texture;
  Rect rect;  // in texture pixels, y from the top of the image
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.f;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  bool valid() const { return texture && !texture->empty() && rect.width > 0 && rect.height > 0; }
  bool hasBorder() const {
    return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
  }
  // Whole-image sprite with a centred pivot.
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Image> img, std::string name = {}) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0, 0, float(img->width), float(img->height)};
    s->texture = std::move(img);
    return s;
  }
};

}  // namespace hr
