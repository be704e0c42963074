#pragma once

namespace hr {

// The one implementation of a rule-action interface `T` that the game sets for the run; tests set
// their fakes the same way.
template <class T>
class ScriptBridge {
 public:
  static void Set(T* target) { current_ = target; }
  static T* Current() { return current_; }

 private:
  static inline T* current_ = nullptr;
};

}  // namespace hr
