/*
 * Keeps two process-wide maps, from name to factory and from C++ type to name, filled by Register.
 * Create and Has look names up, and NameOf goes the other way.
 */
#include "platform/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <map>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"

namespace hr {
namespace {
struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::map<std::type_index, std::string> names;
};
Registry& R() {
  // Built on first call, so registrations run by static initialisers in other sources find the
  // maps ready whatever their order.
  static Registry r;
  return r;
}
}  // namespace

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
  auto& r = R();
  if (r.byName.count(name)) {
    Log::Error("ComponentRegistry: '" + name + "' registered twice");
    return false;
  }
  // Copies the name, so this must precede the move below. A type already present keeps its first
  // name.
  r.names.emplace(type, name);
  r.byName.emplace(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& r = R();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
  return R().byName.find(name) != R().byName.end();
}

std::string ComponentRegistry::NameOf(const Component& c) {
  auto& r = R();
  auto it = r.names.find(typeid(c));
  if (it != r.names.end()) return it->second;
  int status = 0;
  char* dm = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  // An unregistered type falls back to its demangled name, cut after the last "::".
  std::string out = status == 0 && dm ? dm : typeid(c).name();
  std::free(dm);
  if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  return out;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, f] : R().byName) out.push_back(n);
  return out;
}

}  // namespace hr
