#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/AnimatorController.h"

namespace hr {

// A controller written inline in a scene file, in the controller file's format; none when null.
struct AnimatorControllerData {
  std::shared_ptr<const nlohmann::json> doc;
};

template <>
struct FieldCodec<AnimatorControllerData> {
  static void Read(const nlohmann::json& j, AnimatorControllerData& v, FieldContext&);
  static void Write(const AnimatorControllerData& v, nlohmann::json& out);
};

// Plays the clips of a state machine on its object and children. Triggers and bools drive the
// transitions; time advances with Time::deltaTime (or unscaled) in Update.
class Animator : public Component {
 public:
  std::string controllerPath;  // resource path, e.g. "Animations/Door"
  AnimatorControllerData controllerData;
  float speed = 1;
  bool unscaledTime = false;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  // Replaces the controller and enters its default state.
  void SetController(AnimatorController controller);
  const AnimatorController& controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) > 0; }
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Enters a state at its start; an unknown name is logged and ignored.
  void Play(std::string_view state);
  const std::string& GetCurrentState() const { return state_; }
  bool IsPlaying() const;  // the state's clip has time left, or loops
  float stateTime() const { return time_; }
  const std::vector<std::string>& triggerLog() const { return triggerLog_; }

 private:
  void Enter(const AnimatorState& state);
  bool TryTransitions();
  bool Allows(const AnimatorTransition& t, const AnimatorState& current) const;
  void Sample();
  void ApplyTrack(const AnimatorTrack& track, float t);
  SceneObject* TrackTarget(const std::string& path) const;

  AnimatorController controller_;
  std::string state_;
  float time_ = 0;
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> triggerLog_;
};

}  // namespace hr
