/*
 * Answers the renderer interface with plain fields and empty hooks: a pixel read gives an empty
 * image, and CreateTarget gives null, which callers must accept.
 */
#pragma once
#include <memory>

#include "platform/render/Renderer.h"

namespace hr::test {

// A screen whose size and full-screen state the test sets; it draws nothing.
class TestScreen final : public Renderer {
 public:
  ~TestScreen() override { DetachTargets(); }
  Vec2 screenSize() const override { return pixels; }
  bool fullscreen() const override { return full; }
  void SetFullscreen(bool value) override { full = value; }
  std::unique_ptr<RenderTarget> CreateTarget(int, int) override { return nullptr; }
  // Tests write these fields directly; SetFullscreen changes the flag and leaves the size as it
  // was.
  Vec2 pixels{1280, 720};
  bool full = false;

 protected:
  void DoClear(Color32) override {}
  void DoDraw(const Image*, std::span<const Vertex>, const IndexList&, const DrawState&,
              const PixelRect&) override {}
  void DoSetTarget(RenderTarget*) override {}
  Image DoReadPixels(const PixelRect&) override { return {}; }
};

}  // namespace hr::test
