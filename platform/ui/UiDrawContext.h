#pragma once
#include <vector>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hr {

// State of one canvas walk: where UI world lands in pixels, the group alpha in force, and the
// batches that merge graphics with the same texture and material into one draw call. A graphic
// joins an earlier batch of its texture when nothing drawn since overlaps it, so pictures used in
// turn still batch where the draw order allows, and the pixels come out the same.
class UiDrawContext {
 public:
  explicit UiDrawContext(Renderer& renderer) : renderer_(renderer) {}
  ~UiDrawContext() { Flush(); }
  UiDrawContext(const UiDrawContext&) = delete;
  UiDrawContext& operator=(const UiDrawContext&) = delete;

  Renderer& renderer() { return renderer_; }
  Affine worldToPixel;  // canvas UI world -> target pixels
  float alpha = 1.f;    // canvas groups multiplied so far

  // The buffer to append one graphic's triangles to, for this texture and state. The image must
  // stay alive until the next Flush.
  MeshBuffer& Batch(const Image* texture, const DrawState& state);
  // A cleared buffer for building geometry that is then edited (effects) before batching.
  MeshBuffer& Scratch();
  // Draws every batch, in order.
  void Flush();
  // Clips in pixels of the current target; both flush first.
  void PushClip(Rect pixels);
  void PopClip();

  int drawCalls() const { return drawCalls_; }

 private:
  struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  struct Pending {
    const Image* texture = nullptr;
    DrawState state{};
    MeshBuffer mesh;
    std::vector<Box> boxes;  // of each graphic in it
    Box all{};               // around every box, for a quick miss
  };
  void Place();
  void DrawOldest();

  Renderer& renderer_;
  std::vector<Pending> pending_;  // in draw order; slots past `used_` keep their buffers
  size_t used_ = 0;
  MeshBuffer staged_;  // the graphic being appended, placed at the next call
  const Image* stagedTexture_ = nullptr;
  DrawState stagedState_{};
  MeshBuffer scratch_;
  int drawCalls_ = 0;
};

// Appends `src` to `dst`.
void AppendMesh(MeshBuffer& dst, const MeshBuffer& src);

}  // namespace hr
