/*
 * Finds screen points where a tap really lands on a given object, by ray-casting trial points
 * inside its rectangle. Nothing is kept between calls, so a point describes the scene only as it
 * stood when asked.
 */
#include "app/AutoplayTargets.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace hr {
namespace {

// Climbs from the hit to its ancestors, so hitting a label inside a button counts as hitting the
// button.
bool IsSelfOrBelow(const SceneObject* hit, const SceneObject& object) {
  for (; hit; hit = hit->parent())
    if (hit == &object) return true;
  return false;
}

}  // namespace

std::optional<Vec2> AutoplayTargets::TapPoint(const SceneObject& object) {
  auto* events = EventSystem::current();
  Rect r;
  if (!events || !object.activeInHierarchy() || !Canvas::ScreenRectOf(object, r) || r.width <= 0 ||
      r.height <= 0)
    return std::nullopt;
  Rect screen{0, 0, 1e9f, 1e9f};
  if (Engine::renderer) {
    Vec2 size = Engine::renderer->screenSize();
    screen = {0, 0, size.x, size.y};
  }
  // The centre first, then a widening grid: a finger aims at the middle of what it sees.
  constexpr int kSteps = 5;
  // Ring 0 is the centre and ring 5 reaches 5% and 95% of each side: for x 0 and width 100, from 5
  // to 95.
  for (int ring = 0; ring <= kSteps; ++ring)
    for (int i = -ring; i <= ring; ++i)
      for (int j = -ring; j <= ring; ++j) {
        // Inner points were already tried by the smaller rings.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        Vec2 p{r.x + r.width * (0.5f + 0.45f * float(i) / kSteps),
               r.y + r.height * (0.5f + 0.45f * float(j) / kSteps)};
        if (p.x < screen.x || p.y < screen.y || p.x >= screen.x + screen.width ||
            p.y >= screen.y + screen.height)
          continue;
        auto hits = events->RaycastAll(p);
        if (!hits.empty() && IsSelfOrBelow(hits.front().gameObject.get(), object)) return p;
      }
  return std::nullopt;
}

std::optional<Vec2> AutoplayTargets::ButtonPoint(const SceneObject& button) {
  auto* b = button.GetComponent<Button>();
  if (!b || !b->IsInteractable()) return std::nullopt;
  return TapPoint(button);
}

std::string AutoplayTargets::Describe(const SceneObject& object) {
  return "'" + object.path() + "'";
}

}  // namespace hr
