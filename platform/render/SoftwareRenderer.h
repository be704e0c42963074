#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace hr {

class JobPool;

// Draws into CPU images: headless runs, screenshots and golden-image tests. Clears and draws are
// kept until the target changes, pixels are read or the frame ends, then the target is shared out
// in bands of rows between threads: one hand-over a frame instead of one a call, and small calls
// run in parallel too. Every band draws in call order, so the pixels do not depend on the thread
// count. The images drawn with must stay alive and unchanged until then.
class SoftwareRenderer final : public Renderer {
 public:
  // threads: 0 picks from the machine (at most 8), 1 draws on the calling thread only.
  SoftwareRenderer(int width, int height, int threads = 0);
  ~SoftwareRenderer() override;

  Vec2 screenSize() const override;
  // Pixels of the screen image, with every draw so far.
  const Image& screen();
  // New screen size; the contents are cleared to transparent.
  void Resize(int width, int height);

  std::unique_ptr<RenderTarget> CreateTarget(int width, int height) override;
  // Pixels written so far, clears included; what a later opaque draw covers is not drawn, nor
  // what comes out as the screen already shows it from the last frame.
  uint64_t filledPixels() const { return filled_.load(std::memory_order_relaxed); }
  // Processor time the other threads have spent drawing for this renderer so far, in ns; with
  // the calling thread's own time that is all the drawing costs.
  uint64_t helperDrawNs() const { return helperNs_.load(std::memory_order_relaxed); }

 protected:
  void DoClear(Color32 color) override;
  void DoDraw(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
              const DrawState& state, const PixelRect& clip) override;
  void DoSetTarget(RenderTarget* target) override;
  Image DoReadPixels(const PixelRect& pixels) override;
  void DoEndFrame() override { Flush(); }

 private:
  friend class SoftwareTarget;
  struct Triangle {
    uint32_t a, b, c;  // into vertices_
    float top, bottom, left, right;
    // Later opaque rectangles over it: all of it, or these entries of hidden_.
    bool covered = false;
    uint32_t firstHidden = 0, hiddenCount = 0;
  };
  // A rectangle that a clear or an opaque quad fills; it hides what comes before `order`.
  struct Occluder {
    PixelRect rect;
    size_t order;
  };
  // A clear (no triangles) or one draw call, waiting for the next flush.
  struct Command {
    const Image* texture = nullptr;
    DrawState state;
    PixelRect clip;  // the whole target for a clear
    Color32 clear{};
    bool isClear = false;
    size_t firstTriangle = 0, triangles = 0;
    float top = 0, bottom = 0;
    // A clear's part that later opaque draws fill: all of it, or these entries of hidden_.
    bool covered = false;
    uint32_t firstHidden = 0, hiddenCount = 0;
  };
  JobPool* pool();
  void Flush();
  // Marks what later opaque rectangles cover, so that no band draws it.
  void FindHidden();
  // A translucent colour quad over one opaque colour that nothing touched since is drawn opaque
  // in the colour that blending gives, so that it hides that colour's quad.
  void FoldColours();
  // Big pictures drawn scaled the same way as in the last frame are drawn from their samples,
  // taken once most of the picture is among the pieces drawn.
  void UseScaled(const std::vector<PixelRect>& pieces);
  // Disjoint parts of the screen outside which this flush gives the pixels the screen shows; all
  // of it when that cannot be told. Remembers this flush's calls for the next frame's.
  std::vector<PixelRect> Changed();
  // Runs the flush over each piece, in bands shared out between threads when worth it.
  void DrawPieces(const std::vector<PixelRect>& pieces);
  // Runs draw(band) over bands of rows of `all`, in parallel when `pixels` make it worth it.
  template <class Draw>
  void InBands(const PixelRect& all, double pixels, const Draw& draw);
  bool MayHide(const Command& c, size_t t) const;
  // Forgets what waits for the current target; it is going away.
  void DropPending();
  uint64_t RunBand(const PixelRect& band);

  Image screen_;
  Image* current_ = &screen_;
  int threads_ = 1;
  std::unique_ptr<JobPool> pool_;  // made on the first large flush
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<Triangle> triangles_;
  std::vector<std::unique_ptr<Image>> copies_;  // of the target, for draws that read it
  double pendingPixels_ = 0;
  // The samples a big picture's quad took, by the exact draw they came from.
  struct Scaled {
    const Image* texture = nullptr;
    uint64_t serial = 0, version = 0;
    Vec2 pos[6], uv[6];  // both triangles' corners as given
    PixelRect clip, covered;
    uint64_t frame = 0;              // last seen
    std::unique_ptr<Image> samples;  // from the second frame in a row; the target's size
  };
  std::vector<Scaled> scaled_;
  // A call as the screen was last drawn with it: equal keys and corners draw equal pixels.
  struct Key {
    const Image* texture = nullptr;
    uint64_t serial = 0, version = 0;
    DrawState state;
    PixelRect clip;
    Color32 clear{};
    bool isClear = false;
    size_t firstVertex = 0, corners = 0;  // into the key's vertex list, three a triangle
  };
  struct Drawn {
    std::vector<Key> keys;
    std::vector<Vertex> corners;
  };
  Drawn shown_, next_;  // what the screen shows; this flush's
  bool shownValid_ = false;
  std::vector<Occluder> occluders_;
  std::vector<PixelRect> hidden_;
  std::atomic<uint64_t> filled_{0};
  std::atomic<uint64_t> helperNs_{0};
};

}  // namespace hr
