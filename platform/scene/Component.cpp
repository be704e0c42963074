/*
 * Connects a component to the scene manager, which runs its enable and destroy steps, and to the
 * sequence runner, which runs its timed work. Sequences are filed under the component's own
 * address and delayed calls under that of invokeOwner_, so stopping or pausing one group leaves
 * the other alone.
 */
#include "platform/scene/Component.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/sequence/Wait.h"

namespace hr {

// The token is shared and can outlive the component, so whoever holds it can still read that the
// component is gone.
Component::~Component() { life_->alive = false; }

// These accessors dereference object_ unchecked, so the component must already be attached.
Transform& Component::transform() const { return object_->transform(); }
RectTransform* Component::rect() const { return object_->rect(); }
const std::string& Component::name() const { return object_->name(); }
std::string Component::typeName() const { return ComponentRegistry::NameOf(*this); }

bool Component::destroyed() const {
  return destroyMarked_ || destroyPending_ || !life_->alive || (object_ && object_->destroyed());
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored even when the manager is not told: before Awake or under an inactive object only the
  // flag changes.
  enabled_ = enabled;
  auto* m = SceneManager::Current();
  if (!m || !awoken_ || !object_->activeInHierarchy()) return;
  if (enabled)
    m->ActivateComponent(*this);
  else
    m->DeactivateComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && !destroyed() && object_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence seq, std::string tag) {
  // A dead, hidden or never-woken owner (one made while its place is torn down) runs nothing.
  if (destroyed() || !awoken_ || !object_->activeInHierarchy()) return {};
  return SequenceRunner::Current().Start(std::move(seq), this, std::move(tag));
}

void Component::StopSequences(std::string_view tag) {
  SequenceRunner::Current().StopOwned(this, tag);
}
void Component::PauseSequences(bool paused) { SequenceRunner::Current().PauseOwned(this, paused); }
int Component::runningSequences() const { return SequenceRunner::Current().RunningCount(this); }

namespace {
// Both parameters are taken by value because the coroutine frame must own them across the wait,
// after Invoke has returned.
Sequence DelayedCall(std::function<void()> call, float seconds) {
  co_await Wait::Seconds(seconds);
  call();
}
}  // namespace

void Component::Invoke(std::string name, std::function<void()> call, float seconds) {
  // Unlike StartSequence, this needs neither Awake nor an active object. The name becomes the tag
  // that CancelInvoke and IsInvoking match.
  if (destroyed() || (object_ && object_->dying())) return;
  SequenceRunner::Current().Start(DelayedCall(std::move(call), seconds), &invokeOwner_,
                                  std::move(name));
}

void Component::CancelInvoke(std::string_view name) {
  SequenceRunner::Current().StopOwned(&invokeOwner_, name);
}

bool Component::IsInvoking(std::string_view name) const {
  // An empty name asks about all delayed calls of this component.
  if (name.empty()) return SequenceRunner::Current().RunningCount(&invokeOwner_) > 0;
  return SequenceRunner::Current().RunningCount(&invokeOwner_, name) > 0;
}

void Component::Destroy() {
  // A repeated call queues nothing more, and without a current manager the call has no effect.
  if (destroyed()) return;
  if (auto* m = SceneManager::Current()) m->QueueDestroy(*this);
}

}  // namespace hr
