/*
 * Maps pairs of component and method names to callables and runs the ones wired to widget events.
 * Register fills the table, and InvokeAll passes its calls to Invoke in order. A call that can't
 * run or that throws is logged and reported as false, so those after it still run.
 */
#include "platform/ui/UiActions.h"

#include <exception>
#include <map>

#include "platform/base/Log.h"

namespace hr {
namespace {

using Key = std::pair<std::string, std::string>;

std::map<Key, UiActions::Action, std::less<>>& Table() {
  // Built on first use, so code that registers during static initialisation finds the table ready
  // with the built-in entries in it.
  static std::map<Key, UiActions::Action, std::less<>> table = [] {
    std::map<Key, UiActions::Action, std::less<>> t;
    t[{"SceneObject", "SetActive"}] = [](SceneObject& o, std::string_view arg) {
      // Anything but the exact text "false" activates the object, an empty argument included.
      o.SetActive(arg != "false");
    };
    t[{"SceneObject", "Destroy"}] = [](SceneObject& o, std::string_view) { o.Destroy(); };
    return t;
  }();
  return table;
}

const UiActions::Action* Find(std::string_view component, std::string_view method) {
  auto& t = Table();
  auto it = t.find(Key{std::string(component), std::string(method)});
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace

void UiActions::Register(std::string component, std::string method, Action action) {
  // Registering a pair again replaces the earlier action, built-in ones included.
  Table()[{std::move(component), std::move(method)}] = std::move(action);
}

bool UiActions::Has(std::string_view component, std::string_view method) {
  return Find(component, method);
}

bool UiActions::Invoke(const UiActionCall& call, std::string_view where, std::string_view value) {
  auto* target = call.target.get();
  std::string label = std::string(where) + ": " + call.component + "." + call.method;
  if (!target) {
    Log::Warning("UI action " + label + ": no target object");
    return false;
  }
  auto* action = Find(call.component, call.method);
  if (!action) {
    Log::Warning("UI action " + label + ": no such method registered");
    return false;
  }
  // Exceptions stop here so that a failing action can't unwind through the widget that raised the
  // event.
  try {
    (*action)(*target, call.argument.empty() ? value : std::string_view(call.argument));
  } catch (const std::exception& e) {
    Log::Error("UI action " + label + " failed: " + e.what());
    return false;
  } catch (...) {
    Log::Error("UI action " + label + " failed: it threw something other than a std::exception");
    return false;
  }
  return true;
}

void UiActions::InvokeAll(const std::vector<UiActionCall>& calls, std::string_view where,
                          std::string_view value) {
  auto copy = calls;  // a call may change the widget that owns the list
  // The value is copied as well, since it may view text that one of the calls changes.
  std::string v(value);
  for (const auto& c : copy) Invoke(c, where, v);
}

}  // namespace hr
