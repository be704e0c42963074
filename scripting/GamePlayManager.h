#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/GPAct.h"
#include "scripting/Rule.h"
#include "scripting/RuleList.h"

namespace hr {

class SceneObject;
struct SceneInfo;

// The rule engine, one for the whole run: the global rules, the current location's rules and the
// script flags. Every subsystem raises script events through RiseEvent; a true answer means a rule
// took the event over and the raiser skips its standard step.
class GamePlayManager : public Component {
 public:
  static inline Handle<GamePlayManager> Instance;
  static constexpr std::string_view kGlobalRulesPath = "Images/Map/gameplay.xml";
  // Calls between rules ("runrule") that one event may set off, in depth and in all; a rule that
  // calls itself would otherwise double its work every frame.
  static constexpr int kMaxCallDepth = 32;
  static constexpr int kMaxCallsPerEvent = 256;

  // The story route as the application controller knows it. Until it says otherwise the game is
  // off the route.
  struct RouteQueries {
    std::function<bool()> checkOnRoute;
    std::function<std::string()> currentStep;
  };
  static inline RouteQueries route;
  static bool CheckOnRoute();
  static std::string CurrentStep();

  void Awake() override;

  // An empty actor: the event names no object.
  bool RiseEvent(Rule::EventType eventType, const SceneInfo& scene, std::string_view actorId = {});
  bool RiseEvent(Rule::EventType eventType, std::string_view sceneName,
                 std::string_view actorId = {});

  // Replaces the location rules by those of "Images/" + sceneFolder + "/gameplay.xml"; true when
  // any was loaded.
  bool LoadRulesForScene(std::string_view sceneMapName, std::string_view sceneFolder);
  // Empties the location rules and appends the file's rules to the global ones.
  void LoadRules(std::string_view path);
  void DoLoadRules(std::string_view path);
  void ClearSceneData();

  const Rule* FindRuleFor(Rule::EventType eventType, std::string_view actorId,
                          std::string_view sceneId) const;
  const Rule* FindRuleOnRoute(Rule::EventType eventType, std::string_view actorId,
                              std::string_view sceneId) const;
  const Rule* FindRuleOffRoute(Rule::EventType eventType, std::string_view actorId,
                               std::string_view sceneId) const;
  std::vector<Rule> FindRulesAtScene(std::string_view sceneId) const;
  bool IsTapRuleFor(std::string_view actorId, std::string_view sceneId) const;

  void SetFlag(const std::string& tag);
  void SetPersistentFlag(const std::string& tag);
  void ClearFlag(const std::string& tag);
  bool isFlag(const std::string& tag) const;

  // Schedules one action of a rule that runs; actions for another scene are dropped.
  void DoAction(const GPAct& act, std::string_view scene);
  Sequence ActionOnScene(GPAct act, float delay);

  // The timed effects of the actions, each a sequence of its own on the manager. Fades and moves
  // advance in steps of 0.015 s, ceil(duration x 60) of them; zooms once per frame.
  static constexpr std::string_view kZoomTag = "zoom";
  Sequence SetAlpha(Handle<SceneObject> object, float alpha, float duration);
  // Scene units scaled by the level art, y counted downwards.
  Sequence MoveBy(Handle<SceneObject> object, float dx, float dy, float duration);
  // An empty rectangle zooms to the object.
  Sequence ScaleTo(Handle<SceneObject> object, float duration, Rect area);
  void ShakeDisplay(float duration);

  const Rule* parsingRule = nullptr;
  RuleList rules;       // global, only ever appended to
  RuleList sceneRules;  // the current location's
  // "yes" while set, no value once cleared; a cleared tag stays.
  std::map<std::string, std::optional<std::string>, std::less<>> flags;
  std::optional<std::string> loadingSceneName;
  bool scriptingMode = false;

 private:
  const Rule* FindInPasses(std::string_view routeStep, Rule::EventType eventType,
                           std::string_view actorId, std::string_view sceneId) const;
  void RunCompleted(const GPAction& action);
  void PerformAction(const GPAct& act, const std::string& actorId, SceneObject* object);
  // "runrule": the call, unless its chain has gone past the bounds.
  void CallRule(const GPAct& act, const std::string& actorId);

  // The chain of the call being answered now, handed to the actions it schedules.
  struct Calling {
    std::shared_ptr<int> chainCalls;
    int depth = 0;
  };
  std::optional<Calling> calling_;
  std::set<std::string, std::less<>> reportedChains_;  // each place logged once per scene
  void FadeGroup(const std::string& actorId, SceneObject* object, float alpha, float duration);
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void StartAnimation(const GPAction& action, const std::string& actorId, SceneObject* object);
  void StopAnimation(SceneObject& object);
  void PlayItemStory(const GPAction& action, const std::string& actorId);
  void OpenTarget(const GPAction& action, const std::string& actorId);
  void PlayBackSound(const std::optional<std::string>& file);
  void MessageOnMap(const GPAction& action, SceneObject& object);
  Sequence ExtraHint(std::string actorId, float duration);
  Sequence ClearExtraHint(float delay);
};

}  // namespace hr
