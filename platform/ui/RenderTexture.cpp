/*
 * Pairs a renderer's off-screen target with a CPU copy of its pixels. TargetFor creates the
 * target, CaptureFrom refreshes the copy after drawing, and the ReadPixels overloads read the
 * target directly or fall back to the copy.
 */
#include "platform/ui/RenderTexture.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

namespace hr {

// Sizes below 1 become 1. image_ is declared after the sizes, so it is built from the corrected
// values.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      image_(std::make_shared<Image>(width_, height_)) {}

RenderTarget* RenderTexture::TargetFor(Renderer& renderer) {
  // A target belongs to the renderer that made it, so a different renderer gets a new one.
  if (!target_ || owner_ != &renderer) {
    target_ = renderer.CreateTarget(width_, height_);
    owner_ = &renderer;
  }
  return target_.get();
}

void RenderTexture::CaptureFrom(Renderer& renderer) {
  Image pixels = ReadPixels(renderer);
  if (pixels.empty()) return;
  // The pixels are moved into the existing Image, so holders of the shared pointer see them. The
  // move overwrites version, so the next number is worked out first and put back afterwards.
  uint64_t version = image_->version + 1;
  *image_ = std::move(pixels);
  image_->version = version;
}

Image RenderTexture::ReadPixels(Renderer& renderer) {
  return ReadPixels(renderer, {0, 0, float(width_), float(height_)});
}

Image RenderTexture::ReadPixels(Renderer& renderer, Rect pixels) {
  // The caller's target is put back afterwards, so reading in mid-frame does not redirect later
  // drawing.
  RenderTarget* previous = renderer.target();
  renderer.SetTarget(TargetFor(renderer));
  Image out = renderer.ReadPixels(pixels);
  renderer.SetTarget(previous);
  return out;
}

Image RenderTexture::ReadPixels(Rect pixels) {
  if (Engine::renderer) return ReadPixels(*Engine::renderer, pixels);
  // Clipped to the stored image, so the result may be smaller than the rectangle asked for.
  PixelRect r = ToPixelRect(pixels).Intersect({0, 0, image_->width, image_->height});
  Image out(r.width(), r.height());
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) out.at(x, y) = image_->at(r.x0 + x, r.y0 + y);
  return out;
}

}  // namespace hr
