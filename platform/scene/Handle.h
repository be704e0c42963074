#pragma once
#include <cstddef>
#include <memory>

namespace hr {

// Shared between an object and its handles; cleared when the object is really destroyed.
struct LifeToken {
  bool alive = true;
};

// Weak reference to a component or scene object: reads as null once the target is destroyed.
// A singleton's static Instance is one of these.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}    // NOLINT
  Handle(T* p) { *this = p; }  // NOLINT: assigning `this` is the common case
  Handle& operator=(T* p) {
    ptr_ = p;
    life_ = p ? p->lifeToken() : std::weak_ptr<LifeToken>{};
    return *this;
  }
  template <class U>
  Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}  // NOLINT: upcast

  T* get() const {
    if (!ptr_) return nullptr;
    auto l = life_.lock();
    return l && l->alive ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace hr
