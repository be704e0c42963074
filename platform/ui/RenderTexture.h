#pragma once
#include <memory>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/RenderTarget.h"

namespace hr {

class Renderer;

// An off-screen picture a camera draws into. The render target is made on first use by the
// renderer drawing the frame; after every draw the camera copies the pixels back so a RawImage
// (or a test) can show them.
class RenderTexture {
 public:
  RenderTexture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The target on this renderer, made (or remade for a new renderer) as needed.
  RenderTarget* TargetFor(Renderer& renderer);
  // Copies the target's pixels into image(); the camera calls it after drawing.
  void CaptureFrom(Renderer& renderer);
  // The last captured pixels (transparent before the first draw).
  const std::shared_ptr<Image>& image() const { return image_; }
  // The current pixels (all, or a rectangle y down), read from the renderer.
  Image ReadPixels(Renderer& renderer);
  Image ReadPixels(Renderer& renderer, Rect pixels);
  // Through the engine's renderer; the last captured pixels when there is none.
  Image ReadPixels(Rect pixels);

 private:
  int width_, height_;
  Renderer* owner_ = nullptr;
  std::unique_ptr<RenderTarget> target_;
  std::shared_ptr<Image> image_;
};

}  // namespace hr
