/*
 * Maps a value in a range to the anchors of a fill and a handle, and maps a press or drag on the
 * track back to a value. Pointer input goes through DragTo and setNormalizedValue to the base's
 * Set, which constrains the value and calls UpdateVisuals.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"

namespace hr {

void Slider::Fields(FieldVisitor& f) {
  SlidingSelectable::Fields(f);
  f("fillRect", fillRect);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a value written straight to the field into range and draws it, without telling
  // listeners.
  Set(value, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

float Slider::moveStep() const { return wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f; }

float Slider::Constrain(float v) const {
  // std::clamp needs its bounds in order, and minValue may be the larger.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (auto* f = fillRect.get(); f && f->rect()) {
    auto* rt = f->rect();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (reversed())
      rt->anchorMin[a] = 1 - n;
    else
      rt->anchorMax[a] = n;
  }
  if (auto* h = handleRect.get(); h && h->rect()) {
    auto* rt = h->rect();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // Both anchors meet at one point, so they add no length to the handle.
    rt->anchorMin[a] = rt->anchorMax[a] = reversed() ? 1 - n : n;
  }
}

void Slider::DragTo(const PointerEventData& e) {
  // The fill's parent serves as the track only when there is no handle.
  auto* track = handleRect.get() ? handleRect->parent()
                : fillRect.get() ? fillRect->parent()
                                 : nullptr;
  auto* rt = track ? track->rect() : nullptr;
  Vec2 local;
  if (!rt || !Canvas::ScreenPointToLocal(*track, e.position, local)) return;
  Rect r = rt->rect();
  int a = axis();
  if (r.size()[a] <= 0) return;
  float n = Clamp01((local[a] - r.min()[a]) / r.size()[a]);
  setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // Jumps to the pointer on the press itself, before a drag begins.
  if (e.button == PointerButton::Left && IsInteractable()) DragTo(e);
}

REGISTER_COMPONENT(Slider);

}  // namespace hr
