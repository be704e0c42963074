#pragma once
#include <exception>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// Delivers an event to the handler components of an object. A handler is any enabled component on
// an active object that inherits the handler interface H.
class Handlers {
 public:
  template <class H>
  static bool Has(const SceneObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return false;
    for (auto& c : obj->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
  }

  // Calls fn(handler) on every handler of obj; true when there was one. Handlers are gathered
  // first so one that adds or disables components does not upset the walk.
  template <class H, class Fn>
  static bool Execute(SceneObject* obj, Fn&& fn) {
    if (!obj || !obj->activeInHierarchy()) return false;
    std::vector<Component*> targets;
    for (auto& c : obj->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.push_back(c.get());
    for (auto* c : targets) {
      if (!c->isActiveAndEnabled()) continue;
      // A failing handler must not leave the pointer half-processed for the others.
      try {
        fn(*dynamic_cast<H*>(c));
      } catch (const std::exception& e) {
        Log::Error("UI event handler on '" + obj->path() + "' failed: " + e.what());
      }
    }
    return !targets.empty();
  }

  // The nearest object from obj up through its parents that has a handler.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* obj) {
    for (auto* o = obj; o; o = o->parent())
      if (Has<H>(o)) return o;
    return nullptr;
  }

  // Sends the event to the nearest handler in obj and its parents; returns that object or null.
  template <class H, class Fn>
  static SceneObject* ExecuteHierarchy(SceneObject* obj, Fn&& fn) {
    auto* target = GetEventHandler<H>(obj);
    if (target) Execute<H>(target, fn);
    return target;
  }
};

}  // namespace hr
