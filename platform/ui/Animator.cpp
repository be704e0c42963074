/*
 * Plays keyframed states on an object and its children. Awake parses a controller, inline or from
 * resources, and SetController enters its default state; each Update then advances the clock and
 * either takes one transition or samples the current state's tracks. Enter is the single way into
 * a state, and it resets the clock and samples at once. The current state is held by name and
 * looked up in the controller on each use, so an empty or unknown name means nothing plays.
 */
#include "platform/ui/Animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace hr {
namespace {

// One name for three types, so that Interpolate can blend whichever the getter returns.
float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }

// The value of one property at time t, interpolated between the keys that name it.
template <class Get>
auto Interpolate(const std::vector<AnimatorKey>& keys, float t, Get get)
    -> decltype(get(keys.front())) {
  // The last key before t that names the property. Keys with alpha 0 at time 0 and alpha 1 at time
  // 2 give 0.25 at t 0.5.
  const AnimatorKey* prev = nullptr;
  for (const auto& k : keys) {
    if (!get(k)) continue;
    if (k.time >= t) {
      if (!prev || k.time <= prev->time) return get(k);
      return Mix(*get(*prev), *get(k), (t - prev->time) / (k.time - prev->time));
    }
    prev = &k;
  }
  // Past the last key its value holds. If no key names the property the result is empty, and the
  // caller leaves that property alone.
  return prev ? get(*prev) : decltype(get(keys.front())){};
}

// Holds the latest value set at or before t, without blending: false at 0 and true at 1 gives
// false at 0.9 and true at 1. Before the first such key, that key's value already applies.
std::optional<bool> Step(const std::vector<AnimatorKey>& keys, float t) {
  std::optional<bool> value;
  for (const auto& k : keys) {
    if (!k.active) continue;
    if (k.time > t && value) break;
    value = k.active;
  }
  return value;
}

Resources* ContentResources() {
  return Engine::resources ? Engine::resources : Resources::Current();
}

}  // namespace

// Keeps its own copy of the JSON; copies of the struct then share that one immutable document.
void FieldCodec<AnimatorControllerData>::Read(const nlohmann::json& j, AnimatorControllerData& v,
                                              FieldContext&) {
  if (j.is_null())
    v.doc.reset();
  else
    v.doc = std::make_shared<const nlohmann::json>(j);
}

void FieldCodec<AnimatorControllerData>::Write(const AnimatorControllerData& v,
                                               nlohmann::json& out) {
  if (v.doc)
    out = *v.doc;
  else
    out = nullptr;
}

void Animator::Fields(FieldVisitor& f) {
  f("controller", controllerPath);
  f("controllerData", controllerData);
  f("speed", speed);
  f("unscaledTime", unscaledTime);
}

// Inline data wins over the path, which is then not read. With neither, the animator stays without
// a state.
void Animator::Awake() {
  std::string where = "'" + gameObject().path() + "'";
  if (controllerData.doc)
    return SetController(AnimatorController::Parse(*controllerData.doc, where));
  if (controllerPath.empty()) return;
  auto* res = ContentResources();
  // Resource paths carry no extension; scene files often write one anyway.
  std::string path = controllerPath;
  if (path.ends_with(".json")) path.resize(path.size() - 5);
  auto doc = res ? res->LoadJson(path) : std::nullopt;
  if (!doc) {
    Log::Warning("Animator " + where + ": cannot read controller '" + controllerPath + "'");
    return;
  }
  SetController(AnimatorController::Parse(*doc, controllerPath));
}

// The old state name is cleared first, so a controller with no states leaves nothing playing.
// Triggers and bools carry over to the new controller.
void Animator::SetController(AnimatorController controller) {
  controller_ = std::move(controller);
  state_.clear();
  if (auto* s = controller_.FindState(controller_.defaultState)) Enter(*s);
}

// A trigger set twice before it is used still counts once, while the log records each call.
void Animator::SetTrigger(std::string_view name) {
  triggers_.emplace(name);
  triggerLog_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Playing the state that is already current restarts it.
void Animator::Play(std::string_view name) {
  auto* s = controller_.FindState(name);
  if (!s) {
    Log::Warning("Animator '" + gameObject().path() + "': no state '" + std::string(name) + "'");
    return;
  }
  Enter(*s);
}

bool Animator::IsPlaying() const {
  auto* s = controller_.FindState(state_);
  return s && (s->loop || time_ < s->length);
}

void Animator::Update() {
  auto* s = controller_.FindState(state_);
  if (!s) return;
  // Both speeds multiply the frame time: a 0.1 s frame with speed 2 and state speed 0.5 adds 0.1.
  time_ += (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed * s->speed;
  // A transition has already sampled the new state in Enter, so sampling again is needed only when
  // none was taken.
  if (!TryTransitions()) Sample();
}

void Animator::Enter(const AnimatorState& state) {
  state_ = state.name;
  time_ = 0;
  Sample();
}

bool Animator::Allows(const AnimatorTransition& t, const AnimatorState& current) const {
  if (!t.from.empty() && t.from != current.name) return false;
  // An any-state transition without a trigger would re-enter its target every frame.
  if (t.from.empty() && t.trigger.empty() && t.to == current.name) return false;
  // Only tests the trigger; it is used up in TryTransitions, once every other condition has passed
  // too.
  if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
  // Holds back non-looping clips only; a looping state can leave at any time.
  if (t.exitTime && !current.loop && time_ < current.length) return false;
  for (const auto& c : t.conditions)
    if (GetBool(c.parameter) != c.value) return false;
  return true;
}

bool Animator::TryTransitions() {
  auto* current = controller_.FindState(state_);
  if (!current) return false;
  // List order is priority, and at most one transition is taken per call.
  for (const auto& t : controller_.transitions) {
    if (!Allows(t, *current)) continue;
    // Only the chosen transition's trigger is consumed; others stay set and can fire in a later
    // frame.
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    // Relies on `to` naming an existing state. Parse drops transitions that don't, and a
    // controller built by hand must keep to the same rule.
    Enter(*controller_.FindState(t.to));
    return true;
  }
  return false;
}

void Animator::Sample() {
  auto* s = controller_.FindState(state_);
  if (!s) return;
  float t = time_;
  // Wraps without touching time_: at time 5 a loop of length 2 samples at 1. A zero length must
  // not reach fmod, which would return NaN.
  if (s->loop && s->length > 0)
    t = std::fmod(t, s->length);
  else
    t = std::min(t, s->length);
  for (const auto& track : s->tracks) ApplyTrack(track, t);
}

SceneObject* Animator::TrackTarget(const std::string& path) const {
  return path.empty() ? &gameObject() : gameObject().FindChild(path);
}

// A missing child or an empty track is skipped silently. Properties that no key names keep the
// value they have.
void Animator::ApplyTrack(const AnimatorTrack& track, float t) {
  auto* target = TrackTarget(track.path);
  if (!target || track.keys.empty()) return;
  auto& tr = target->transform();
  if (auto p =
          Interpolate(track.keys, t, [](const AnimatorKey& k) { return k.anchoredPosition; })) {
    // Without a rect the same key drives the local x and y, and z is preserved.
    if (auto* r = target->rect())
      r->anchoredPosition = *p;
    else
      tr.setLocalPosition({p->x, p->y, tr.localPosition().z});
  }
  if (auto s = Interpolate(track.keys, t, [](const AnimatorKey& k) { return k.localScale; }))
    tr.setLocalScale(*s);
  if (auto r = Interpolate(track.keys, t, [](const AnimatorKey& k) { return k.rotation; }))
    tr.setLocalRotation(*r);
  if (auto a = Interpolate(track.keys, t, [](const AnimatorKey& k) { return k.alpha; })) {
    // The group is added on first need, so objects whose tracks never name alpha don't get one
    // from here.
    auto* group = target->GetComponent<CanvasGroup>();
    if (!group) group = target->AddComponent<CanvasGroup>();
    group->alpha = *a;
  }
  // Called only on a change, so an unchanged state doesn't trigger activation again every frame.
  if (auto on = Step(track.keys, t); on && *on != target->activeSelf()) target->SetActive(*on);
}

REGISTER_COMPONENT(Animator);

}  // namespace hr
