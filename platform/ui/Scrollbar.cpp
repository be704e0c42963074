/*
 * Places the handle from value and size by moving its anchors, and turns a drag back into a value.
 * OnBeginDrag records how far from the handle's centre it was taken; DragTo subtracts that and
 * passes the result to SetValue, which constrains it and redraws through UpdateVisuals.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"

namespace hr {

void Scrollbar::Fields(FieldVisitor& f) {
  SlidingSelectable::Fields(f);
  f("size", size);
  f("numberOfSteps", numberOfSteps);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

float Scrollbar::Constrain(float v) const {
  v = Clamp01(v);
  // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. Needing more than one step also keeps the
  // divisor above zero.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  return v;
}

float Scrollbar::moveStep() const {
  return numberOfSteps > 1 ? 1.f / float(numberOfSteps - 1) : 0.1f;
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
  // The start runs over the length the handle leaves free: size 0.2 at place 0.5 spans 0.4 to 0.6.
  float start = place * (1 - size);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->anchorMin[axis()] = start;
  rt->anchorMax[axis()] = start + size;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // Cleared before the checks, so a press outside the handle centres it on the pointer.
  grabOffset_ = {};
  auto* h = handleRect.get();
  auto* container = h ? h->parent() : nullptr;
  if (e.button != PointerButton::Left || !IsInteractable() || !container || !h->rect()) return;
  // Measured where the press was: the pointer has already moved by the time a drag begins.
  Vec2 inHandle, inContainer;
  if (!Canvas::ScreenPointToLocal(*h, e.pressPosition, inHandle) ||
      !h->rect()->rect().Contains(inHandle))
    return;
  if (!Canvas::ScreenPointToLocal(*container, e.pressPosition, inContainer)) return;
  Vec2 centre = container->transform().InverseTransformPoint(
      h->transform().TransformPoint(h->rect()->rect().center()));
  grabOffset_ = inContainer - centre;
}

void Scrollbar::DragTo(const PointerEventData& e) {
  auto* h = handleRect.get();
  auto* container = h ? h->parent() : nullptr;
  auto* crt = container ? container->rect() : nullptr;
  Vec2 local;
  if (!crt || !Canvas::ScreenPointToLocal(*container, e.position, local)) return;
  Rect r = crt->rect();
  int a = axis();
  float handleLength = r.size()[a] * size;
  float travel = r.size()[a] - handleLength;
  if (travel <= 0) return;
  // Half the handle is taken off because place describes its start: on a track from 0 to 100 with
  // size 0.2, a centre at 50 gives (50 - 10) / 80 = 0.5.
  float place = ((local - grabOffset_)[a] - handleLength / 2 - r.min()[a]) / travel;
  SetValue(reversed() ? 1 - place : place);
}

REGISTER_COMPONENT(Scrollbar);

}  // namespace hr
