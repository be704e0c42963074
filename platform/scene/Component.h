#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

class FieldVisitor;
class SceneObject;
class Transform;
class RectTransform;

// A behaviour attached to a scene object. The engine calls, on the game thread and in this order:
// Awake when the object is first active in the hierarchy, OnEnable on every change to active and
// enabled, Start before the first Update, Update and LateUpdate every frame, OnDisable, and
// OnDestroy at the end of the frame in which it was destroyed (only if Awake ran). From the
// Destroy() call on it gets no more creation, first-frame or per-frame calls.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Names -> members, for scene files and debug dumps.
  virtual void Fields(FieldVisitor&) {}

  SceneObject& gameObject() const { return *object_; }
  Transform& transform() const;
  RectTransform* rect() const;
  const std::string& name() const;
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True from the Destroy() call on (of the component or of its object) until it is freed.
  bool destroyed() const;

  // Sequences and delayed calls are owned by the component: deactivating its object stops the
  // sequences, destroying it stops both, and nothing calls back into a dead component.
  SequenceHandle StartSequence(Sequence seq, std::string tag = {});
  void StopSequences(std::string_view tag = {});
  void PauseSequences(bool paused);
  int runningSequences() const;
  void Invoke(std::string name, std::function<void()> call, float seconds);
  void CancelInvoke(std::string_view name = {});
  bool IsInvoking(std::string_view name = {}) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  void Destroy();  // this component only, at the end of the frame

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class SceneLoader;
  friend class ObjectCloner;

  SceneObject* object_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  std::size_t startSlot_ = 0;    // where it waits in the manager's start queue, if it does
  bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not
  bool destroyMarked_ = false;   // Destroy() was called
  bool destroyPending_ = false;  // its teardown has begun
  char invokeOwner_ = 0;         // its address keys delayed calls apart from sequences
};

}  // namespace hr
