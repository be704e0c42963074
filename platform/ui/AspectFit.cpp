/*
 * Picks one scale for both axes from the parent's size, the area fractions and the rectangle's own
 * size, and writes it as local scale.
 */
#include "platform/ui/AspectFit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

REGISTER_COMPONENT(AspectFit);

void AspectFit::Fields(FieldVisitor& f) {
  f("mode", mode);
  f("areaMin", areaMin);
  f("areaMax", areaMax);
}

float AspectFit::Factor(Mode mode, Vec2 own, Vec2 area) {
  // Negated so that NaN sizes also give 1.
  if (!(own.x > 0 && own.y > 0 && area.x > 0 && area.y > 0)) return 1;
  const float kx = area.x / own.x, ky = area.y / own.y;
  // Own 200x100 in 400x400 gives ratios 2 and 4: Letterbox takes 2 to stay inside, Cover takes 4
  // to leave no gap.
  const float k = mode == Mode::Cover ? std::max(kx, ky) : std::min(kx, ky);
  return std::isfinite(k) ? k : 1;
}

void AspectFit::Fit() {
  auto* rt = gameObject().rect();
  auto* parent = gameObject().parent();
  auto* pr = parent ? parent->rect() : nullptr;
  if (!rt || !pr) return;
  const Vec2 area = Vec2::Scale(pr->size(), areaMax - areaMin);
  const float k = Factor(mode, rt->size(), area);
  const Vec3 s = rt->localScale();
  if (s.x != k || s.y != k) rt->setLocalScale({k, k, s.z});
}

}  // namespace hr
