/*
 * Works out alpha, interaction and ray cast blocking for an object by visiting the groups on it
 * and its parents. A shared registry, kept up to date by the constructor and destructor, lets
 * widgets compare one revision number instead of making that walk.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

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

// Every group in existence: there are a handful, so checking them all is cheaper than a walk up
// the parents of every widget.
struct GroupRegistry {
  std::vector<CanvasGroup*> groups;
  uint64_t revision = 0;
};
GroupRegistry& Groups() {
  static GroupRegistry r;
  return r;
}

// Visits enabled groups from the object up, stopping after one that ignores its parents.
template <class Fn>
void ForEachGroup(const SceneObject& obj, Fn&& fn) {
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      // The stop takes effect after the object's remaining groups, so groups side by side on one
      // object still count.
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

CanvasGroup::CanvasGroup() {
  Groups().groups.push_back(this);
  ++Groups().revision;
}

CanvasGroup::~CanvasGroup() {
  std::erase(Groups().groups, this);
  ++Groups().revision;
}

uint64_t CanvasGroup::InteractionRevision() {
  auto& r = Groups();
  for (auto* g : r.groups) {
    // Packs the state that Interactable() depends on into bits: an enabled, interactable group
    // gives 1 + 4 = 5. alpha and blocksRaycasts are left out, as they do not change its answer.
    const unsigned now = unsigned(g->enabled()) | unsigned(g->destroyed()) << 1 |
                         unsigned(g->interactable) << 2 | unsigned(g->ignoreParentGroups) << 3;
    if (now != g->seen_) {
      g->seen_ = now;
      ++r.revision;
    }
  }
  // Moving an object changes which groups apply to it without touching any group, so that counter
  // is added.
  return r.revision + SceneObject::ParentChanges();
}

bool CanvasGroup::Interactable(const SceneObject& obj) {
  bool ok = true;
  // The assigned value is also the go-on flag, so the walk ends at the first group that says no.
  ForEachGroup(obj, [&ok](CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& obj) {
  bool ok = true;
  ForEachGroup(obj, [&ok](CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace hr
