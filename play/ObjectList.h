/*
 * Small helpers over lists of scene object handles, which let callers skip destroyed or hidden
 * objects without checking each handle themselves.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// Scene objects the game-mode controllers choose from. A destroyed object reads as absent.
using ObjectList = std::vector<Handle<SceneObject>>;

namespace objects {

inline SceneObject* Present(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o && !o->destroyed() ? o : nullptr;
}

inline bool Visible(const Handle<SceneObject>& h) {
  auto* o = Present(h);
  return o && o->activeInHierarchy();
}

inline bool Contains(const ObjectList& list, const SceneObject* o) {
  return o && std::any_of(list.begin(), list.end(), [o](const auto& h) { return h.get() == o; });
}

// Compares the handles' targets, destroyed or not. A null object matches handles that point at
// nothing, so passing null sweeps those entries out.
inline void Remove(ObjectList& list, const SceneObject* o) {
  std::erase_if(list, [o](const auto& h) { return h.get() == o; });
}

inline std::vector<SceneObject*> Raw(const ObjectList& list) {
  std::vector<SceneObject*> out;
  for (const auto& h : list)
    if (auto* o = Present(h)) out.push_back(o);
  return out;
}

}  // namespace objects
}  // namespace hr
