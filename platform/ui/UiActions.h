#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// One call a scene file wires to a widget event: on `target`, call `method` of its `component`
// (a registered component type name, or "SceneObject"), with an optional text argument.
struct UiActionCall {
  Handle<SceneObject> target;
  std::string component;
  std::string method;
  std::string argument;
  void Fields(FieldVisitor& f) {
    f("target", target);
    f("component", component);
    f("method", method);
    f("argument", argument);
  }
};

// The methods scene files may name, by component type and method. Game code registers its own at
// start-up; "SceneObject.SetActive" (argument true/false) is built in.
class UiActions {
 public:
  using Action = std::function<void(SceneObject& target, std::string_view argument)>;

  static void Register(std::string component, std::string method, Action action);
  // For a component type: the call finds T on the target object.
  template <class T>
  static void Register(std::string component, std::string method, void (T::*fn)()) {
    Register(std::move(component), std::move(method), [fn](SceneObject& o, std::string_view) {
      if (auto* t = o.GetComponent<T>())
        (t->*fn)();
      else
        Log::Warning("UI action: '" + o.path() + "' has no such component");
    });
  }
  static bool Has(std::string_view component, std::string_view method);

  // Runs each call in order; a dangling target or unknown method is logged and skipped. A call
  // without its own argument gets `value` (a toggle's new state, a field's text).
  static void InvokeAll(const std::vector<UiActionCall>& calls, std::string_view where,
                        std::string_view value = {});
  static bool Invoke(const UiActionCall& call, std::string_view where, std::string_view value = {});
};

}  // namespace hr
