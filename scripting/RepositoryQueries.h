#pragma once
#include <string>
#include <string_view>

namespace hr {

class Component;

// What the rule conditions ask of the scene's repository. The repository component implements it
// and registers itself while it runs; a destroyed one drops out by itself.
class RepositoryQueries {
 public:
  virtual ~RepositoryQueries() = default;
  // The name of the entry held by the first slot of that name that holds one; "" when none.
  virtual std::string GetObjectInSlotName(std::string_view slotName) const = 0;
  virtual bool IsObjectInRepo(std::string_view objectName) const = 0;

  static void Register(Component& owner, RepositoryQueries& queries);
  static void Unregister(const Component& owner);
  static RepositoryQueries* Current();
};

}  // namespace hr
