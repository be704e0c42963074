#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace hr {

class Component;

// Component types by name, for scene files. Each component registers itself once.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static bool Register(std::string name, std::type_index type, Factory factory);
  template <class T>
  static bool Register(std::string name) {
    return Register(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
  }
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::string NameOf(const Component& c);
  static std::vector<std::string> Names();
};

}  // namespace hr

// Registers T under its own name. Use at namespace scope in T's source file.
#define REGISTER_COMPONENT(T)                                      \
  static const bool hr_registered_component_##T [[maybe_unused]] = \
      ::hr::ComponentRegistry::Register<T>(#T)
