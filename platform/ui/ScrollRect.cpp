/*
 * Moves a content rect behind a viewport by drag, wheel, scrollbar or leftover speed. Limits are
 * worked out in the viewport's local space, while anchoredPosition lives in the content parent's
 * space, so distances pass through ViewToContent and ContentToView. CalculateOffset is the shared
 * limit rule: it says how far content must move back to cover the view. Input handlers move the
 * content at once; LateUpdate then coasts, estimates drag speed, and reports any change to the
 * scrollbars and onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Scrollbar.h"

namespace hr {
namespace {

// Gaps up to this size count as touching, so rounding noise does not start a correction.
constexpr float kEdgeTolerance = 0.001f;

}  // namespace

void ScrollRect::Fields(FieldVisitor& f) {
  f("content", content);
  f("viewport", viewport);
  f("horizontal", horizontal);
  f("vertical", vertical);
  f("movementType", movementType);
  f("elasticity", elasticity);
  f("inertia", inertia);
  f("decelerationRate", decelerationRate);
  f("scrollSensitivity", scrollSensitivity);
  f("horizontalScrollbar", horizontalScrollbar);
  f("verticalScrollbar", verticalScrollbar);
  f("onBeginDrag", onBeginDragCalls);
  f("onEndDrag", onEndDragCalls);
}

void ScrollRect::OnEnable() {
  if (auto* bar = horizontalScrollbar.get())
    hBar_ = bar->onValueChanged.Subscribe([this](float v) { setHorizontalNormalizedPosition(v); });
  if (auto* bar = verticalScrollbar.get())
    vBar_ = bar->onValueChanged.Subscribe([this](float v) { setVerticalNormalizedPosition(v); });
  // Makes the next LateUpdate count as a move, so scrollbars and listeners get the starting
  // position, and keeps an old position out of the speed estimate.
  hasPrev_ = false;
}

void ScrollRect::OnDisable() {
  hBar_.Reset();
  vBar_.Reset();
  // A drag cut short here raises no onEndDrag, because OnEndDrag returns when dragging_ is false.
  dragging_ = false;
  velocity = {};
}

// A viewport that is unset or has no RectTransform is replaced by this object itself.
SceneObject* ScrollRect::viewObject() const {
  auto* v = viewport.get();
  return v && v->rect() ? v : &gameObject();
}

RectTransform* ScrollRect::contentRect() const {
  auto* c = content.get();
  return c ? c->rect() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  auto* rt = viewObject()->rect();
  if (!rt) return {};
  Rect r = rt->rect();
  return {r.min(), r.max()};
}

// The content's box in the viewport's local space. All four corners are mapped, so a rotated or
// scaled content still gives a straight enclosing box.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  auto* c = contentRect();
  auto* view = viewObject()->rect();
  if (!c || !view) return {};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Affine toView = view->worldToLocal();
  Bounds b{toView.Apply(corners[0]), toView.Apply(corners[0])};
  for (auto& w : corners) {
    Vec2 p = toView.Apply(w);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content shorter than the view rests where its pivot puts it, as if it filled the view.
  Vec2 excess = ViewBounds().size() - b.size();
  // For a view 100 high and content 60 high with pivot y 1, the excess of 40 all goes below, so
  // the content rests at the top. Afterwards the box is at least as long as the view on both axes.
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] <= 0) continue;
    b.min[axis] -= excess[axis] * c->pivot[axis];
    b.max[axis] += excess[axis] * (1 - c->pivot[axis]);
  }
  return b;
}

// Returns the correction needed if the content were first moved by delta, both in view space. With
// a view of 0..100, content at 30..230 gives -30 and content at -150..50 gives 50. Axes that do
// not scroll, and unrestricted movement, give zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds c = ContentBounds(), v = ViewBounds();
  bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    float minOffset = v.min[axis] - (c.min[axis] + delta[axis]);
    float maxOffset = v.max[axis] - (c.max[axis] + delta[axis]);
    if (minOffset < -kEdgeTolerance)
      offset[axis] = minOffset;
    else if (maxOffset > kEdgeTolerance)
      offset[axis] = maxOffset;
  }
  return offset;
}

// The content usually sits straight in the viewport, but either may be scaled or nested.
Vec2 ScrollRect::ViewToContent(Vec2 v) const {
  auto* c = content.get();
  // Without a parent there is no other space to convert to, so the distance is used as it is.
  if (!c || !c->parent()) return v;
  Vec2 world = viewObject()->transform().localToWorld().ApplyVector(v);
  return c->parent()->transform().worldToLocal().ApplyVector(world);
}

Vec2 ScrollRect::ContentToView(Vec2 v) const {
  auto* c = content.get();
  if (!c || !c->parent()) return v;
  Vec2 world = c->parent()->transform().localToWorld().ApplyVector(v);
  return viewObject()->transform().worldToLocal().ApplyVector(world);
}

void ScrollRect::SetContentPosition(Vec2 p) {
  auto* c = contentRect();
  if (!c) return;
  // An axis that does not scroll keeps its present value, whatever the caller worked out.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

// Turns distance pulled past an edge into distance shown, which grows ever more slowly and stays
// below viewSize. Pulling 100 past the edge of a 200 view shows (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  float shown = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -shown : shown;
}

// One step of a damped spring towards target. speed is read and written, so the caller must keep
// it between frames for the motion to stay smooth.
float ScrollRect::SmoothDamp(float current, float target, float& speed, float smoothTime,
                             float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    speed = 0;
  }
  return out;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // Pressing on coasting content stops it, even if no drag follows.
  if (e.button == PointerButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  auto* c = contentRect();
  if (e.button != PointerButton::Left || !c || !isActiveAndEnabled()) return;
  // The cursor and content positions are stored together as the base for OnDrag. If the point
  // cannot be mapped, no drag begins.
  if (!Canvas::ScreenPointToLocal(*viewObject(), e.position, pointerStart_)) return;
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
  onBeginDrag.Invoke(e);
  UiActions::InvokeAll(onBeginDragCalls, gameObject().path() + " onBeginDrag");
}

void ScrollRect::OnDrag(PointerEventData& e) {
  auto* c = contentRect();
  Vec2 cursor;
  if (!dragging_ || e.button != PointerButton::Left || !c) return;
  if (!Canvas::ScreenPointToLocal(*viewObject(), e.position, cursor)) return;
  // Measured from the start of the drag rather than added up per event, so resistance at an edge
  // does not build up and pulling back retraces the same path.
  Vec2 pos = contentStart_ + ViewToContent(cursor - pointerStart_);
  // Bounds are read at the content's present place, so the limit check needs the step from there
  // to pos.
  Vec2 offset = CalculateOffset(ContentToView(pos - c->anchoredPosition));
  if (movementType == MovementType::Elastic) {
    Vec2 view = ViewBounds().size();
    // Keeps part of the overshoot: 100 past the edge of a 200 view has offset -100 and RubberDelta
    // -43, so 57 is taken back and 43 stays visible.
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) offset[axis] -= RubberDelta(offset[axis], view[axis]);
  }
  SetContentPosition(pos + ViewToContent(offset));
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !dragging_) return;
  // velocity is left as it is, so Coast can carry the content on from the next LateUpdate.
  dragging_ = false;
  onEndDrag.Invoke(e);
  UiActions::InvokeAll(onEndDragCalls, gameObject().path() + " onEndDrag");
}

void ScrollRect::OnScroll(PointerEventData& e) {
  auto* c = contentRect();
  if (!c || !isActiveAndEnabled()) return;
  // The wheel turned away shows what is above: the content moves down.
  Vec2 delta{-e.scrollDelta.x, -e.scrollDelta.y};
  // A list that scrolls one way also accepts the other wheel axis when that is the stronger one.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta = {0, delta.x};
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta = {delta.y, 0};
  Vec2 pos = c->anchoredPosition + delta * scrollSensitivity;
  // Elastic content may be wheeled past its edge here; Coast then springs it back.
  if (movementType == MovementType::Clamped)
    pos += ViewToContent(CalculateOffset(ContentToView(pos - c->anchoredPosition)));
  SetContentPosition(pos);
}

void ScrollRect::Coast(float dt) {
  auto* c = contentRect();
  Vec2 offset = ViewToContent(CalculateOffset({}));
  if (dragging_ || (offset == Vec2{} && velocity == Vec2{})) return;
  Vec2 pos = c->anchoredPosition;
  for (int axis = 0; axis < 2; ++axis) {
    float& v = velocity[axis];
    // Past an edge the spring takes over the axis and uses the leftover speed as its own, so flung
    // content runs on a little and returns.
    if (movementType == MovementType::Elastic && offset[axis] != 0) {
      pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], v, elasticity, dt);
      if (std::fabs(v) < 1) v = 0;
    } else if (inertia) {
      // decelerationRate is the share of speed kept after one second, whatever the frame rate:
      // 0.25 over half a second leaves 0.5. Below one unit per second the axis stops.
      v *= std::pow(decelerationRate, dt);
      if (std::fabs(v) < 1) v = 0;
      pos[axis] += v * dt;
    } else {
      v = 0;
    }
  }
  if (movementType == MovementType::Clamped)
    pos += ViewToContent(CalculateOffset(ContentToView(pos - c->anchoredPosition)));
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  auto* c = contentRect();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    Coast(dt);
    // Must run before prevPosition_ is overwritten below, since the speed is the distance moved
    // since the last frame.
    if (dragging_ && inertia && hasPrev_) {
      Vec2 now = (c->anchoredPosition - prevPosition_) / dt;
      // Blending evens out jerky drags: a frame of 0.02 s takes 20% of the new speed, and one of
      // 0.1 s or longer takes all of it.
      velocity = Vec2::Lerp(velocity, now, std::min(1.f, dt * 10));
    }
  }
  bool moved = !hasPrev_ || c->anchoredPosition != prevPosition_;
  prevPosition_ = c->anchoredPosition;
  hasPrev_ = true;
  if (!moved) return;
  UpdateScrollbars();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
  Bounds cb = ContentBounds(), vb = ViewBounds();
  Vec2 offset = CalculateOffset({});
  Handle<Scrollbar> bars[2] = {horizontalScrollbar, verticalScrollbar};
  for (int axis = 0; axis < 2; ++axis) {
    auto* bar = bars[axis].get();
    float cs = cb.size()[axis];
    if (!bar || cs <= 0) continue;
    // The handle shows the visible share, shrinking with overshoot: a 100 view on 400 of content
    // gives 0.25, and 20 past the edge gives 0.2.
    bar->SetSize(Clamp01((vb.size()[axis] - std::fabs(offset[axis])) / cs));
    // Notifying here would call back into the setters subscribed in OnEnable and move the content
    // again.
    bar->SetValueWithoutNotify(NormalizedAxis(axis));
  }
}

// 0 means the content's low edge meets the view's, and 1 means the high edges meet. A view of
// 0..100 over content -150..150 hides 200 and gives 0.75. Overshoot gives values outside 0..1.
float ScrollRect::NormalizedAxis(int axis) const {
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = c.size()[axis] - v.size()[axis];
  // With nothing hidden the division would be by about zero, so the answer is one end or the
  // other.
  if (hidden <= kEdgeTolerance) return v.min[axis] > c.min[axis] + kEdgeTolerance ? 1.f : 0.f;
  return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  auto* c = contentRect();
  if (!c) return;
  Bounds cb = ContentBounds(), vb = ViewBounds();
  float hidden = cb.size()[axis] - vb.size()[axis];
  // The reverse of NormalizedAxis: 0.75 with 200 hidden and a view starting at 0 puts the
  // content's low edge at -150. value is not limited here.
  float target = vb.min[axis] - value * hidden;
  Vec2 delta;
  delta[axis] = target - cb.min[axis];
  if (std::fabs(delta[axis]) <= 0.01f) return;
  c->anchoredPosition += ViewToContent(delta);
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  SetNormalizedAxis(p.x, 0);
  // Bounds are measured again for this axis, after the first has already moved the content.
  SetNormalizedAxis(p.y, 1);
}

REGISTER_COMPONENT(ScrollRect);

}  // namespace hr
