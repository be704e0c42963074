#include "platform/ui/CanvasGroup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldVisitor& f) {
  f("alpha", alpha);
  f("interactable", interactable);
  f("blocksRaycasts", blocksRaycasts);
  f("ignoreParentGroups", ignoreParentGroups);
}

namespace {

// Visits enabled groups from the object up, stopping after one that ignores its parents.
template <class Fn>
void ForEachGroup(const SceneObject& obj, Fn&& fn) {
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& obj) {
  float a = 1.f;
  ForEachGroup(obj, [&a](CanvasGroup& g) {
    a *= Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::Interactable(const SceneObject& obj) {
  bool ok = true;
  ForEachGroup(obj, [&ok](CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& obj) {
  bool ok = true;
  ForEachGroup(obj, [&ok](CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace hr
