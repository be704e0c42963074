#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The one live instance of a component known here only by an interface (`T`), such as the
// in-scene panel or the end screen of a later subsystem. The component sets itself when created;
// once it is destroyed the slot reads as empty.
template <class T>
class LiveInstance {
 public:
  static void Set(Component& owner, T& target) {
    owner_ = &owner;
    target_ = &target;
  }
  static void Clear(const Component& owner) {
    if (owner_.get() == &owner) {
      owner_.reset();
      target_ = nullptr;
    }
  }
  static T* Get() { return owner_.get() ? target_ : nullptr; }

 private:
  static inline Handle<Component> owner_;
  static inline T* target_ = nullptr;
};

}  // namespace hr
