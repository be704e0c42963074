/*
 * Holds the one current repository together with a handle to its component, so Current gives null
 * once that component is gone.
 */
#include "scripting/RepositoryQueries.h"

#include "platform/scene/Component.h"

namespace hr {
namespace {

struct Entry {
  Handle<Component> owner;
  RepositoryQueries* queries = nullptr;
};

Entry& Live() {
  static Entry entry;
  return entry;
}

}  // namespace

void RepositoryQueries::Register(Component& owner, RepositoryQueries& queries) {
  Live() = Entry{Handle<Component>(&owner), &queries};
}

void RepositoryQueries::Unregister(const Component& owner) {
  // An owner that has already been replaced must not clear its successor's entry.
  if (Live().owner.get() == &owner) Live() = Entry{};
}

RepositoryQueries* RepositoryQueries::Current() {
  auto& e = Live();
  return e.owner.get() ? e.queries : nullptr;
}

}  // namespace hr
