#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"

namespace hr {

enum class BlendMode : uint8_t {
  Alpha,          // rgb = src*a + dst*(1-a), alpha = a + dstA*(1-a)
  Additive,       // rgb = dst + src*a, destination alpha kept
  Premultiplied,  // rgb = src + dst*(1-a), alpha as Alpha; texels already carry their alpha
  Opaque,         // the source replaces the destination
};

struct DrawState {
  BlendMode blend = BlendMode::Alpha;
  // Texel and vertex colour are both reduced to luma before they multiply, so the result is grey.
  bool grayscale = false;
  constexpr bool operator==(const DrawState&) const = default;
};

// Luma (0.299, 0.587, 0.114) in 8-bit fixed point; both backends use exactly this.
inline Color32 GrayOf(Color32 c) {
  auto y = static_cast<uint8_t>((77u * c.r + 150u * c.g + 29u * c.b + 128u) >> 8);
  return {y, y, y, c.a};
}

// Pixel centre rule shared by clips and read-back: a pixel belongs to a rectangle when its centre does.
PixelRect ToPixelRect(const Rect& r);

// Indices as the backends read them: 16 or 32 bits, or none (vertices taken three at a time).
struct IndexList {
  const uint16_t* i16 = nullptr;
  const uint32_t* i32 = nullptr;
  size_t count = 0;
  uint32_t operator[](size_t i) const {
    return i16 ? i16[i] : i32 ? i32[i] : static_cast<uint32_t>(i);
  }
};

// Draws triangles into the screen or an off-screen target. Frame: BeginFrame, draws, EndFrame.
// Every call happens on the game thread.
class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Size of the current target in pixels.
  Vec2 size() const;
  virtual Vec2 screenSize() const = 0;
  // Whether the screen fills the display; only a window can, so elsewhere asking changes nothing.
  virtual bool fullscreen() const { return false; }
  virtual void SetFullscreen(bool /*fullscreen*/) {}

  // Makes the screen current, drops every clip and clears the screen.
  void BeginFrame(Color clear);
  // Presents the screen (window) and ends the frame.
  void EndFrame();
  // Clears all of the current target, ignoring clips.
  void Clear(Color color);

  // texture nullptr (or an empty image) draws vertex colour only. Empty indices: vertices three at
  // a time. Indices out of range, or an image whose pixels do not match its size, drop the whole
  // call with a warning. The image is read during the call only.
  void DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                     std::span<const uint16_t> indices, const DrawState& state = {});
  void DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                     std::span<const uint32_t> indices, const DrawState& state = {});
  void DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                     const DrawState& state = {});
  void DrawMesh(const Image* texture, const MeshBuffer& mesh, const DrawState& state = {});

  // Clips are in pixels of the current target; a pushed clip intersects the one below it.
  void PushClip(Rect pixels);
  void PopClip();
  // The effective clip: the current target's bounds when nothing is pushed.
  PixelRect clip() const;

  // Starts transparent. nullptr (logged) when the backend cannot make one.
  virtual std::unique_ptr<RenderTarget> CreateTarget(int width, int height) = 0;
  // nullptr makes the screen current. A target keeps its own clip stack across switches.
  void SetTarget(RenderTarget* target);
  RenderTarget* target() const { return target_; }

  // RGBA8 pixels of the current target, row 0 at the top, cut to the target's bounds.
  // On the screen of a window, read before EndFrame.
  Image ReadPixels(Rect pixels);

  uint64_t frameCount() const { return frame_; }
  // Readies an image for drawing (a GPU copy) a part at a time, before the deadline; true once it
  // is ready and `didWork` tells whether this call did anything. Drawing works without it.
  virtual bool Prepare(const Image& /*image*/, std::chrono::steady_clock::time_point /*deadline*/,
                       bool& didWork) {
    didWork = false;
    return true;
  }
  // Lets go of what the backend keeps for images that are gone (their GPU copies) at once rather
  // than after they idle; the addresses are only compared.
  virtual void ForgetImages(std::span<const Image* const> /*gone*/) {}

 protected:
  virtual void DoClear(Color32 color) = 0;
  virtual void DoDraw(const Image* texture, std::span<const Vertex> vertices,
                      const IndexList& indices, const DrawState& state, const PixelRect& clip) = 0;
  virtual void DoSetTarget(RenderTarget* target) = 0;
  virtual Image DoReadPixels(const PixelRect& pixels) = 0;
  virtual void DoEndFrame() {}
  // Derived destructors call this first so that targets outliving the backend let go quietly.
  void DetachTargets();

 private:
  friend class RenderTarget;
  void Draw(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
            const DrawState& state);
  void ForgetTarget(RenderTarget* target);
  void WarnBadDraw(const char* why);
  std::vector<PixelRect>& clips();
  const std::vector<PixelRect>& clips() const;
  PixelRect bounds() const;

  std::shared_ptr<Renderer*> self_;
  RenderTarget* target_ = nullptr;
  std::vector<PixelRect> screenClips_;
  uint64_t frame_ = 0;
  bool warnedBadDraw_ = false;
};

}  // namespace hr
