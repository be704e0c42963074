#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace hr {

class Scene;

// A named node of a scene tree. Owned by its parent (or its scene when a root); never deleted by
// hand: Destroy() marks it and the frame's end frees it.
class SceneObject {
 public:
  SceneObject(std::string name, bool rectTransform);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Creates an object under the parent, or as a root of the active scene. Active by default.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr,
                             bool rectTransform = false);
  // Active objects only, in the active scene and the kept-across-loads scene. A name with '/' is a
  // path; a leading '/' anchors it at a root.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (auto* r : LoadedRoots())
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* r : LoadedRoots()) r->CollectInChildren(out, includeInactive, false);
    return out;
  }
  // A copy of a live object with its children and components, named "<name>(Clone)", under the
  // parent or as a root of the active scene (see ObjectCloner).
  static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Roots of the active scene, then of the kept-across-loads scene.
  static std::vector<SceneObject*> LoadedRoots();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  std::string path() const;  // "Root/Child/Me"

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  Scene* scene() const;
  SceneObject* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int i) const { return children_.at(size_t(i)).get(); }
  std::vector<SceneObject*> children() const;
  // Direct children by path relative to this object; inactive ones included.
  SceneObject* FindChild(std::string_view path) const;
  bool IsChildOf(const SceneObject* ancestor) const;

  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  // Counts every placement of an object under a parent or as a root, for caches of what lies
  // above an object.
  static uint64_t ParentChanges() { return parentChanges_; }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  RectTransform* rect() {
    return transform_->isRect() ? static_cast<RectTransform*>(transform_.get()) : nullptr;
  }
  const RectTransform* rect() const {
    return transform_->isRect() ? static_cast<const RectTransform*>(transform_.get()) : nullptr;
  }
  void MakeRectTransform();

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks the object (and so its children) destroyed at once; the frame's end frees it.
  void Destroy();
  bool destroyed() const { return destroyedInHierarchy_; }
  bool destroyPending() const { return destroyed(); }
  // Keeps a root and its tree across scene loads; a child is moved out to be a root of its own.
  void DontDestroyOnLoad();

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class SceneLoader;
  friend class Component;
  friend class ObjectCloner;

  void UpdateHierarchyActive(bool wasActive);
  // Recomputes the flags kept from the parent chain, here and below where they change.
  void RefreshHierarchy();
  // Being torn down, or in a scene that is unloading: gets no more creation or enable calls.
  bool dying() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  std::unique_ptr<SceneObject> Detach();
  void Attach(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene, int index = -1);

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroyMarked_ = false;   // Destroy() was called
  bool destroyPending_ = false;  // its teardown has begun
  // Kept from the parent chain so the per-frame walk reads them without climbing it.
  bool activeInHierarchy_ = true;      // this object and every parent active
  bool destroyedInHierarchy_ = false;  // this object or a parent marked or being torn down
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  static inline uint64_t parentChanges_ = 0;
};

// A loaded scene: its root objects in draw order.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::vector<SceneObject*> roots() const;
  size_t rootCount() const { return roots_.size(); }

 private:
  friend class SceneObject;
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool unloading_ = false;
};

// ---- templates ----

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& ch : children_) {
    ch->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace hr
