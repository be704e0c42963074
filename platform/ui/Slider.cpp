#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"

namespace hr {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Slider::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  f("direction", direction);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("value", value);
  f("onValueChanged", onValueChangedCalls);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value, false);
}

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

float Slider::step() const { return wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f; }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  onValueChanged.Invoke(value);
  UiActions::InvokeAll(onValueChangedCalls, gameObject().path() + " onValueChanged", std::to_string(value));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (auto* f = fillRect.get(); f && f->rect()) {
    auto* rt = f->rect();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    if (reversed())
      At(rt->anchorMin, a) = 1 - n;
    else
      At(rt->anchorMax, a) = n;
  }
  if (auto* h = handleRect.get(); h && h->rect()) {
    auto* rt = h->rect();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    At(rt->anchorMin, a) = At(rt->anchorMax, a) = reversed() ? 1 - n : n;
  }
}

void Slider::DragTo(const PointerEventData& e) {
  auto* track = handleRect.get() ? handleRect->parent() : fillRect.get() ? fillRect->parent() : nullptr;
  auto* rt = track ? track->rect() : nullptr;
  Vec2 local;
  if (!rt || !Canvas::ScreenPointToLocal(*track, e.position, local)) return;
  Rect r = rt->rect();
  int a = axis();
  if (At(r.size(), a) <= 0) return;
  float n = Clamp01((At(local, a) - At(r.min(), a)) / At(r.size(), a));
  setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) DragTo(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) DragTo(e);
}

void Slider::OnMove(AxisEventData& e) {
  bool along = (axis() == 0) == (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right);
  if (!along || !IsInteractable() || e.moveDir == MoveDirection::None) return Selectable::OnMove(e);
  bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  SetValue(value + (up != reversed() ? step() : -step()));
}

REGISTER_COMPONENT(Slider);

}  // namespace hr
