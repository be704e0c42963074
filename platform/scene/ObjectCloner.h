#pragma once
#include <memory>

namespace hr {

class SceneObject;

// Copies a live object with its children and components. Component fields go through each
// component's reflection table; references into the copied tree point at the copies, others
// stay where they were. The copy's root is named "<name>(Clone)".
class ObjectCloner {
 public:
  // Under the parent, or as a root of the active scene; woken when its place is active. Null
  // (and logged) for an object that is being destroyed.
  static SceneObject* Clone(const SceneObject& original, SceneObject* parent);

  struct Job;  // one copy under way

 private:
  static std::unique_ptr<SceneObject> Copy(const SceneObject& from, SceneObject* parent, Job& job);
};

}  // namespace hr
