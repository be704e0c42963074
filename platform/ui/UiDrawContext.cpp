/*
 * Gathers UI graphics into pending batches and hands them to the renderer in few draw calls. Batch
 * returns a staging buffer that the caller fills after the call, so a graphic joins a batch only
 * at the next Batch or Flush, once its vertices are complete. Clip changes flush first, so each
 * graphic is drawn under the clip in force when it was appended.
 */
#include "platform/ui/UiDrawContext.h"

#include <algorithm>

namespace hr {
namespace {

// Batches kept open at once; the oldest is drawn when one more is needed.
constexpr size_t kMaxPending = 32;

}  // namespace

MeshBuffer& UiDrawContext::Batch(const Image* texture, const DrawState& state) {
  // Must come before the two assignments below, which overwrite the texture and state of the
  // graphic still staged.
  Place();
  stagedTexture_ = texture && texture->empty() ? nullptr : texture;
  stagedState_ = state;
  return staged_;
}

MeshBuffer& UiDrawContext::Scratch() {
  scratch_.Clear();
  return scratch_;
}

void UiDrawContext::Place() {
  if (staged_.empty()) {
    staged_.Clear();
    return;
  }
  Box box{staged_.vertices[0].pos.x, staged_.vertices[0].pos.y, staged_.vertices[0].pos.x,
          staged_.vertices[0].pos.y};
  for (const Vertex& v : staged_.vertices) {
    box.x0 = std::min(box.x0, v.pos.x), box.x1 = std::max(box.x1, v.pos.x);
    box.y0 = std::min(box.y0, v.pos.y), box.y1 = std::max(box.y1, v.pos.y);
  }
  // Nearest batch of the same texture and state with nothing overlapping drawn after it.
  Pending* target = nullptr;
  // Searches from the newest batch back. With A then B pending, a new graphic of A's texture joins
  // A only if it touches no box in B; otherwise it would end up beneath B.
  for (size_t i = used_; i-- > 0;) {
    Pending& p = pending_[i];
    if (p.texture == stagedTexture_ && p.state == stagedState_) {
      target = &p;
      break;
    }
    if (p.all.Overlaps(box) &&
        std::any_of(p.boxes.begin(), p.boxes.end(), [&](const Box& b) { return b.Overlaps(box); }))
      break;
  }
  if (!target) {
    // Drawing the oldest keeps the order, as everything still pending comes after it.
    if (used_ == kMaxPending) DrawOldest();
    if (used_ == pending_.size()) pending_.emplace_back();
    target = &pending_[used_++];
    target->texture = stagedTexture_;
    target->state = stagedState_;
    target->mesh.Clear();
    target->boxes.clear();
    target->all = box;
  }
  AppendMesh(target->mesh, staged_);
  target->boxes.push_back(box);
  target->all = {std::min(target->all.x0, box.x0), std::min(target->all.y0, box.y0),
                 std::max(target->all.x1, box.x1), std::max(target->all.y1, box.y1)};
  staged_.Clear();
}

void UiDrawContext::DrawOldest() {
  Pending& p = pending_.front();
  renderer_.DrawMesh(p.texture, p.mesh, p.state);
  ++drawCalls_;
  // Rotate the drawn slot to the back so its buffers are reused.
  std::rotate(pending_.begin(), pending_.begin() + 1, pending_.begin() + std::ptrdiff_t(used_));
  --used_;
}

void UiDrawContext::Flush() {
  Place();
  for (size_t i = 0; i < used_; ++i) {
    renderer_.DrawMesh(pending_[i].texture, pending_[i].mesh, pending_[i].state);
    ++drawCalls_;
  }
  used_ = 0;
}

void UiDrawContext::PushClip(Rect pixels) {
  Flush();
  renderer_.PushClip(pixels);
}

void UiDrawContext::PopClip() {
  Flush();
  renderer_.PopClip();
}

void AppendMesh(MeshBuffer& dst, const MeshBuffer& src) {
  // Taken before the insert. With 4 vertices already in dst, index 2 of src becomes 6.
  auto base = static_cast<uint32_t>(dst.vertices.size());
  dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace hr
