/*
 * Holds the part of drawing that does not depend on a backend: it keeps the current target, its
 * clip stack and the frame count, and checks each draw before a backend sees it. The public draw
 * calls turn their indices into one IndexList and meet in Draw, which hands DoDraw the clip in
 * force. Targets hold a weak pointer to self_, so either side may be destroyed first.
 */
#include "platform/render/Renderer.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace {

// Gives the first pixel whose centre is at or past v: 2.5 gives 2, 2.6 gives 3. The same rounding
// serves left and right edges, so rectangles sharing an edge neither overlap nor leave a gap.
int PixelEdge(float v) {
  if (!(v == v)) return 0;  // NaN
  float e = std::ceil(v - 0.5f);
  // The clamp comes before the cast because converting an out-of-range float to int is undefined;
  // widths still fit an int.
  return static_cast<int>(std::clamp(e, -1.0e9f, 1.0e9f));
}

}  // namespace

PixelRect ToPixelRect(const Rect& r) {
  PixelRect p{PixelEdge(r.x), PixelEdge(r.y), PixelEdge(r.x + r.width), PixelEdge(r.y + r.height)};
  if (p.empty()) return {p.x0, p.y0, p.x0, p.y0};
  return p;
}

RenderTarget::RenderTarget(Renderer& owner, int width, int height)
    : owner_(owner.self_), width_(width), height_(height) {}

RenderTarget::~RenderTarget() {
  if (auto owner = owner_.lock()) (*owner)->ForgetTarget(this);
}

Renderer::Renderer() : self_(std::make_shared<Renderer*>(this)) {}

Renderer::~Renderer() = default;

void Renderer::DetachTargets() {
  // Expires every target's owner_, so their destructors no longer reach this object.
  self_.reset();
  target_ = nullptr;
}

Vec2 Renderer::size() const {
  if (target_) return {float(target_->width()), float(target_->height())};
  return screenSize();
}

PixelRect Renderer::bounds() const {
  Vec2 s = size();
  return {0, 0, static_cast<int>(s.x), static_cast<int>(s.y)};
}

std::vector<PixelRect>& Renderer::clips() { return target_ ? target_->clips_ : screenClips_; }
const std::vector<PixelRect>& Renderer::clips() const {
  return target_ ? target_->clips_ : screenClips_;
}

void Renderer::BeginFrame(Color clear) {
  SetTarget(nullptr);
  // Only the screen's stack is emptied; off-screen targets keep theirs.
  screenClips_.clear();
  Clear(clear);
}

void Renderer::EndFrame() {
  SetTarget(nullptr);
  DoEndFrame();
  // Counted last, so DoEndFrame still sees the number of the frame it ends.
  ++frame_;
}

void Renderer::Clear(Color color) { DoClear(Color32::From(color)); }

void Renderer::DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                             std::span<const uint16_t> indices, const DrawState& state) {
  IndexList list;
  list.i16 = indices.empty() ? nullptr : indices.data();
  // Without indices both pointers stay null and the list yields 0, 1, 2 and so on.
  list.count = indices.empty() ? vertices.size() : indices.size();
  Draw(texture, vertices, list, state);
}

void Renderer::DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                             std::span<const uint32_t> indices, const DrawState& state) {
  IndexList list;
  list.i32 = indices.empty() ? nullptr : indices.data();
  list.count = indices.empty() ? vertices.size() : indices.size();
  Draw(texture, vertices, list, state);
}

void Renderer::DrawTriangles(const Image* texture, std::span<const Vertex> vertices,
                             const DrawState& state) {
  DrawTriangles(texture, vertices, std::span<const uint32_t>(), state);
}

void Renderer::DrawMesh(const Image* texture, const MeshBuffer& mesh, const DrawState& state) {
  if (mesh.empty()) return;
  DrawTriangles(texture, mesh.vertices, std::span<const uint32_t>(mesh.indices), state);
}

void Renderer::WarnBadDraw(const char* why) {
  if (!warnedBadDraw_) Log::Warning(std::string("Renderer: ") + why + ", draw call dropped");
  warnedBadDraw_ = true;
}

void Renderer::Draw(const Image* texture, std::span<const Vertex> vertices,
                    const IndexList& indices, const DrawState& state) {
  IndexList list = indices;
  // Leftover indices are cut before the range check: of 8 indices 6 are drawn and the last two
  // never looked at.
  list.count -= list.count % 3;
  if (vertices.empty() || list.count == 0) return;
  for (size_t i = 0; i < list.count; ++i)
    if (list[i] >= vertices.size()) return WarnBadDraw("triangle index out of range");
  if (texture && texture->empty()) texture = nullptr;
  if (texture && texture->pixels.size() != size_t(texture->width) * size_t(texture->height))
    return WarnBadDraw("image pixels do not match its size");
  PixelRect c = clip();
  if (c.empty()) return;
  DoDraw(texture, vertices, list, state, c);
}

void Renderer::PushClip(Rect pixels) {
  auto& stack = clips();
  // Each entry is already cut by the one below, so the top alone is the clip in force: 50..150
  // pushed on 0..100 stores 50..100.
  PixelRect below = stack.empty() ? bounds() : stack.back();
  stack.push_back(below.Intersect(ToPixelRect(pixels)));
}

void Renderer::PopClip() {
  auto& stack = clips();
  if (stack.empty()) {
    Log::Warning("Renderer: PopClip without a matching PushClip");
    return;
  }
  stack.pop_back();
}

PixelRect Renderer::clip() const {
  const auto& stack = clips();
  // The bounds are read again, since the size may have changed after the push.
  return stack.empty() ? bounds() : stack.back().Intersect(bounds());
}

void Renderer::SetTarget(RenderTarget* target) {
  if (target && target->owner_.lock() != self_) {
    Log::Error("Renderer: target belongs to another renderer");
    return;
  }
  if (target == target_) return;
  // Set before the hook runs, so size() and clip() already describe the new target there.
  target_ = target;
  DoSetTarget(target);
}

void Renderer::ForgetTarget(RenderTarget* target) {
  if (target_ == target) SetTarget(nullptr);
}

Image Renderer::ReadPixels(Rect pixels) {
  PixelRect r = ToPixelRect(pixels).Intersect(bounds());
  if (r.empty()) return {};
  return DoReadPixels(r);
}

}  // namespace hr
