#pragma once
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace hr {

class RasterPool;

// Draws into CPU images: headless runs, screenshots and golden-image tests. Large draw calls are
// shared out in bands of rows between threads; every band draws its triangles in call order, so
// the pixels do not depend on the thread count.
class SoftwareRenderer final : public Renderer {
 public:
  // threads: 0 picks from the machine (at most 8), 1 draws on the calling thread only.
  SoftwareRenderer(int width, int height, int threads = 0);
  ~SoftwareRenderer() override;

  Vec2 screenSize() const override;
  // Pixels of the screen image (as last drawn).
  const Image& screen() const { return screen_; }
  // New screen size; the contents are cleared to transparent.
  void Resize(int width, int height);

  std::unique_ptr<RenderTarget> CreateTarget(int width, int height) override;

 protected:
  void DoClear(Color32 color) override;
  void DoDraw(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
              const DrawState& state, const PixelRect& clip) override;
  void DoSetTarget(RenderTarget* target) override;
  Image DoReadPixels(const PixelRect& pixels) override;

 private:
  struct RowSpan {
    float top, bottom;
  };
  RasterPool* pool();
  void DrawBand(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
                const DrawState& state, const PixelRect& band);

  Image screen_;
  Image* current_ = &screen_;
  int threads_ = 1;
  std::unique_ptr<RasterPool> pool_;  // made on the first large call
  std::vector<RowSpan> rows_;         // per triangle of the current call
};

}  // namespace hr
