#include "platform/ui/Scrollbar.h"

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

void Scrollbar::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("handleRect", handleRect);
  f("direction", direction);
  f("value", value);
  f("size", size);
  f("numberOfSteps", numberOfSteps);
  f("onValueChanged", onValueChangedCalls);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

int Scrollbar::axis() const {
  return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::reversed() const {
  return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float v, bool notify) {
  v = Clamp01(v);
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  onValueChanged.Invoke(value);
  UiActions::InvokeAll(onValueChangedCalls, gameObject().path() + " onValueChanged", std::to_string(value));
}

void Scrollbar::SetSize(float s) {
  size = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  auto* h = handleRect.get();
  auto* rt = h ? h->rect() : nullptr;
  if (!rt) return;
  float place = reversed() ? 1 - value : value;
  float start = place * (1 - size);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  At(rt->anchorMin, axis()) = start;
  At(rt->anchorMax, axis()) = start + size;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  grabOffset_ = {};
  auto* h = handleRect.get();
  auto* container = h ? h->parent() : nullptr;
  if (e.button != PointerButton::Left || !IsInteractable() || !container || !h->rect()) return;
  // Measured where the press was: the pointer has already moved by the time a drag begins.
  Vec2 inHandle, inContainer;
  if (!Canvas::ScreenPointToLocal(*h, e.pressPosition, inHandle) || !h->rect()->rect().Contains(inHandle)) return;
  if (!Canvas::ScreenPointToLocal(*container, e.pressPosition, inContainer)) return;
  Vec2 centre = container->transform().InverseTransformPoint(h->transform().TransformPoint(h->rect()->rect().center()));
  grabOffset_ = inContainer - centre;
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) DragTo(e);
}

bool Scrollbar::DragTo(const PointerEventData& e) {
  auto* h = handleRect.get();
  auto* container = h ? h->parent() : nullptr;
  auto* crt = container ? container->rect() : nullptr;
  Vec2 local;
  if (!crt || !Canvas::ScreenPointToLocal(*container, e.position, local)) return false;
  Rect r = crt->rect();
  int a = axis();
  float handleLength = At(r.size(), a) * size;
  float travel = At(r.size(), a) - handleLength;
  if (travel <= 0) return false;
  float place = (At(local - grabOffset_, a) - handleLength / 2 - At(r.min(), a)) / travel;
  SetValue(reversed() ? 1 - place : place);
  return true;
}

void Scrollbar::OnMove(AxisEventData& e) {
  bool along = (axis() == 0) == (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right);
  if (!along || !IsInteractable() || e.moveDir == MoveDirection::None) return Selectable::OnMove(e);
  float step = numberOfSteps > 1 ? 1.f / float(numberOfSteps - 1) : 0.1f;
  bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  SetValue(value + (up != reversed() ? step : -step));
}

REGISTER_COMPONENT(Scrollbar);

}  // namespace hr
