/*
 * Answers size queries for one object on one axis. A value set on an enabled LayoutElement wins
 * outright, even when smaller than what the other components report; otherwise the largest of
 * their values is taken, starting from 0. A group's values are totals stored by its last measuring
 * step, so nested groups must be measured before their parents ask.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace hr {
namespace {

enum class Kind { Min, Preferred, Flexible };

const LayoutElement* ElementOf(const SceneObject& obj) {
  auto* e = obj.GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}

float ElementValue(const LayoutElement& e, Kind k, int axis) {
  switch (k) {
    case Kind::Min: return axis == 0 ? e.minWidth : e.minHeight;
    case Kind::Preferred: return axis == 0 ? e.preferredWidth : e.preferredHeight;
    case Kind::Flexible: return axis == 0 ? e.flexibleWidth : e.flexibleHeight;
  }
  return -1;
}

float Get(const SceneObject& obj, Kind k, int axis) {
  if (auto* e = ElementOf(obj)) {
    float v = ElementValue(*e, k, axis);
    // Zero counts as set: a minWidth of 0 hides a layout group's minimum of 80.
    if (v >= 0) return v;
  }
  float best = 0;
  for (auto& c : obj.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) {
      float v = k == Kind::Min         ? g->totalMin(axis)
                : k == Kind::Preferred ? g->totalPreferred(axis)
                                       : g->totalFlexible(axis);
      best = std::max(best, v);
    } else if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && k == Kind::Preferred) {
      // Graphics count only towards the preferred size; minimum and flexible come from an element
      // or a group.
      Vec2 p = gr->preferredSize();
      best = std::max(best, axis == 0 ? p.x : p.y);
    }
  }
  return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const SceneObject& obj, int axis) {
  return Get(obj, Kind::Min, axis);
}

float LayoutUtility::GetPreferredSize(const SceneObject& obj, int axis) {
  // A minimum of 50 with a preferred size of 30 gives 50, even when both come from a
  // LayoutElement.
  return std::max(Get(obj, Kind::Min, axis), Get(obj, Kind::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const SceneObject& obj, int axis) {
  return Get(obj, Kind::Flexible, axis);
}

bool LayoutUtility::TakesPartInLayout(const SceneObject& obj) {
  if (!obj.activeSelf() || !obj.rect()) return false;
  // ElementOf returns null for a disabled element, so its ignoreLayout has no effect.
  auto* e = ElementOf(obj);
  return !(e && e->ignoreLayout);
}

}  // namespace hr
