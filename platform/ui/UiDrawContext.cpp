#include "platform/ui/UiDrawContext.h"

namespace hr {

MeshBuffer& UiDrawContext::Batch(const Image* texture, const DrawState& state) {
  if (texture && texture->empty()) texture = nullptr;
  if (!batch_.empty() && (texture != texture_ || !(state == state_))) Flush();
  texture_ = texture;
  state_ = state;
  return batch_;
}

MeshBuffer& UiDrawContext::Scratch() {
  scratch_.Clear();
  return scratch_;
}

void UiDrawContext::Flush() {
  if (batch_.empty()) {
    batch_.Clear();
    return;
  }
  renderer_.DrawMesh(texture_, batch_, state_);
  ++drawCalls_;
  batch_.Clear();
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
  auto base = static_cast<uint32_t>(dst.vertices.size());
  dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace hr
