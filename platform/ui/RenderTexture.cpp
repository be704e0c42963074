#include "platform/ui/RenderTexture.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace hr {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      image_(std::make_shared<Image>(width_, height_)) {}

RenderTarget* RenderTexture::TargetFor(Renderer& renderer) {
  if (!target_ || owner_ != &renderer) {
    target_ = renderer.CreateTarget(width_, height_);
    owner_ = &renderer;
  }
  return target_.get();
}

void RenderTexture::CaptureFrom(Renderer& renderer) {
  Image pixels = ReadPixels(renderer);
  if (pixels.empty()) return;
  uint64_t version = image_->version + 1;
  *image_ = std::move(pixels);
  image_->version = version;
}

Image RenderTexture::ReadPixels(Renderer& renderer) {
  RenderTarget* previous = renderer.target();
  RenderTarget* mine = TargetFor(renderer);
  renderer.SetTarget(mine);
  Image out = renderer.ReadPixels({0, 0, float(width_), float(height_)});
  renderer.SetTarget(previous);
  return out;
}

}  // namespace hr
