#pragma once
#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hr {

// State of one canvas walk: where UI world lands in pixels, the group alpha in force, and a batch
// that merges consecutive graphics with the same texture and material into one draw call.
class UiDrawContext {
 public:
  explicit UiDrawContext(Renderer& renderer) : renderer_(renderer) {}
  ~UiDrawContext() { Flush(); }
  UiDrawContext(const UiDrawContext&) = delete;
  UiDrawContext& operator=(const UiDrawContext&) = delete;

  Renderer& renderer() { return renderer_; }
  Affine worldToPixel;  // canvas UI world -> target pixels
  float alpha = 1.f;    // canvas groups multiplied so far

  // The batch to append triangles to for this texture and state (flushing the previous batch
  // when either differs). The image must stay alive until the next Flush.
  MeshBuffer& Batch(const Image* texture, const DrawState& state);
  // A cleared buffer for building geometry that is then edited (effects) before batching.
  MeshBuffer& Scratch();
  void Flush();
  // Clips in pixels of the current target; both flush first.
  void PushClip(Rect pixels);
  void PopClip();

  int drawCalls() const { return drawCalls_; }

 private:
  Renderer& renderer_;
  MeshBuffer batch_;
  MeshBuffer scratch_;
  const Image* texture_ = nullptr;
  DrawState state_{};
  int drawCalls_ = 0;
};

// Appends `src` to `dst`.
void AppendMesh(MeshBuffer& dst, const MeshBuffer& src);

}  // namespace hr
