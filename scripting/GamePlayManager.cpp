/*
 * Keeps the gameplay rules and flags, finds the rule that answers an event and starts actions as
 * sequences. Awake loads the global rules, and LoadRulesForScene replaces the scene's own set.
 * RiseEvent looks first for a rule of the current route step, then for one off the route, and runs
 * the one it finds. While that rule runs, calling_ ties nested events and actions to the chain
 * that began them. Flags live in memory or in the preferences and are not dropped with the scene's
 * rules.
 */
#include "scripting/GamePlayManager.h"

#include <cmath>

#include <pugixml.hpp>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/XmlText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "scripting/ScriptText.h"

namespace hr {

// The route callbacks are optional. Without checkOnRoute the game counts as off route, and without
// currentStep the step is empty.
bool GamePlayManager::CheckOnRoute() { return route.checkOnRoute && route.checkOnRoute(); }

std::string GamePlayManager::CurrentStep() {
  return route.currentStep ? route.currentStep() : std::string();
}

void GamePlayManager::Awake() {
  // A second manager removes itself and returns before touching Instance, so the first one keeps
  // its rules and flags.
  if (Instance.get() && Instance.get() != this) {
    Destroy();
    return;
  }
  Instance = this;
  rules.Clear();
  sceneRules.Clear();
  // This must come before the load: it resets loadingSceneName, and DoLoadRules treats a file as
  // global only when that name is empty.
  ClearSceneData();
  DoLoadRules(kGlobalRulesPath);
}

void GamePlayManager::ClearSceneData() {
  sceneRules.Clear();
  loadingSceneName.reset();
  reportedChains_.clear();
}

bool GamePlayManager::LoadRulesForScene(std::string_view sceneMapName,
                                        std::string_view sceneFolder) {
  // Clearing comes first because it also resets the scene name set below. The result is false when
  // the file gave no rule for this scene, which includes a file that could not be loaded or
  // parsed.
  ClearSceneData();
  std::string path = "Images/" + std::string(sceneFolder) + "/gameplay.xml";
  loadingSceneName = std::string(sceneMapName);
  DoLoadRules(path);
  return !sceneRules.empty();
}

// No scene name is set, so the file's rules are added to the global ones already held, while the
// scene's rules are dropped.
void GamePlayManager::LoadRules(std::string_view path) {
  ClearSceneData();
  DoLoadRules(path);
}

void GamePlayManager::DoLoadRules(std::string_view path) {
  auto text = HelpFunctions::LoadAsset<std::string>(path);
  if (!text) return;
  pugi::xml_document doc;
  // The file's rules are dropped whatever went wrong; the reason says where to mend it.
  if (auto error = LoadXmlText(doc, *text); !error.empty()) {
    BrelUtils::BrelDebugError("In: " + std::string(path) + " error: " + error);
    return;
  }
  bool global = ScriptText::IsEmpty(loadingSceneName);
  int number = 0;
  ScriptText::ForEachDescendant(doc, "rule", [&](const pugi::xml_node& element) {
    // The number counts every rule element, including those skipped for another scene, so a logged
    // "rule 3" is the third in the file.
    GPAction::Origin origin{path, ++number};
    Rule rule(element, origin);
    // Points at a local of this callback, so it has to be null again before the callback ends.
    parsingRule = &rule;
    BrelUtils::BrelDebugOut("actionsRules count = " + std::to_string(rule.actionElementCount));
    BrelUtils::BrelDebugOut(rule.Description());
    if (global) {
      rules.Add(std::move(rule));
    } else if (ScriptText::IsEmpty(rule.sceneId) || *rule.sceneId == *loadingSceneName) {
      // A rule that named no scene takes the loaded one, so every rule kept here carries a scene
      // name. A rule for a different scene is left out.
      rule.sceneId = loadingSceneName;
      sceneRules.Add(std::move(rule));
    }
    parsingRule = nullptr;
  });
}

const Rule* GamePlayManager::FindInPasses(std::string_view step, Rule::EventType e,
                                          std::string_view actorId,
                                          std::string_view sceneId) const {
  // The scene's rules come before the global ones, so even a soft match in the scene beats a
  // strict global match. The result points into the rule sets, so do not keep it across a load or
  // a clear.
  if (auto* r = sceneRules.FindStrict(step, e, actorId, sceneId)) return r;
  if (auto* r = sceneRules.FindSoft(step, e, actorId, sceneId)) return r;
  if (auto* r = rules.FindStrict(step, e, actorId, sceneId)) return r;
  return rules.FindSoft(step, e, actorId, sceneId);
}

const Rule* GamePlayManager::FindRuleOnRoute(Rule::EventType e, std::string_view actorId,
                                             std::string_view sceneId) const {
  if (!CheckOnRoute()) return nullptr;
  std::string step = CurrentStep();
  // An empty step is what the off-route search passes, so going on here would return off-route
  // rules as if they belonged to the route.
  if (step.empty()) return nullptr;
  return FindInPasses(step, e, actorId, sceneId);
}

const Rule* GamePlayManager::FindRuleOffRoute(Rule::EventType e, std::string_view actorId,
                                              std::string_view sceneId) const {
  return FindInPasses("", e, actorId, sceneId);
}

const Rule* GamePlayManager::FindRuleFor(Rule::EventType e, std::string_view actorId,
                                         std::string_view sceneId) const {
  if (auto* r = FindRuleOnRoute(e, actorId, sceneId)) return r;
  return FindRuleOffRoute(e, actorId, sceneId);
}

std::vector<Rule> GamePlayManager::FindRulesAtScene(std::string_view sceneId) const {
  // The scene's rules are taken whole, without comparing sceneId; global rules are added only if
  // they name this scene. The result holds copies.
  std::vector<Rule> out(sceneRules.rules().begin(), sceneRules.rules().end());
  for (const auto& r : rules.rules())
    if (!ScriptText::IsEmpty(r.sceneId) && *r.sceneId == sceneId) out.push_back(r);
  return out;
}

bool GamePlayManager::IsTapRuleFor(std::string_view actorId, std::string_view sceneId) const {
  return FindRuleFor(Rule::ET_tapped, actorId, sceneId) != nullptr;
}

bool GamePlayManager::RiseEvent(Rule::EventType e, const SceneInfo& scene,
                                std::string_view actorId) {
  return RiseEvent(e, std::string_view(scene.name), actorId);
}

bool GamePlayManager::RiseEvent(Rule::EventType e, std::string_view sceneName,
                                std::string_view actorId) {
  BrelUtils::BrelDebugOut("event: " + std::string(Rule::EventDescription(e)) +
                          ", actor: " + std::string(actorId));
  const Rule* rule = FindRuleFor(e, actorId, sceneName);
  if (!rule) return false;
  if (CheckOnRoute())
    BrelUtils::BrelDebugOut("Routing: on route, step= " + CurrentStep());
  else
    BrelUtils::BrelDebugOut("Routing: out of route");
  BrelUtils::BrelDebugOut("Rule found: " + rule->Description());
  // An event raised from outside the rules starts a chain of its own.
  const auto outer = calling_;
  // A nested event keeps the counter already running, so the calls of one chain add up in one
  // place.
  if (!calling_) calling_ = Calling{std::make_shared<int>(0), 0};
  const bool answer = rule->RunEvent(e, actorId, sceneName);
  // After an outermost event this leaves calling_ empty again, so the next event starts counting
  // from 0.
  calling_ = outer;
  return answer;
}

void GamePlayManager::SetFlag(const std::string& tag) { flags[tag] = "yes"; }

void GamePlayManager::SetPersistentFlag(const std::string& tag) {
  if (Engine::prefs) Engine::prefs->SetString(tag, "yes");
}

void GamePlayManager::ClearFlag(const std::string& tag) {
  // The entry stays in the map without a value, and isFlag stops at it without asking the
  // preferences. A tag set in both places therefore reads as unset after this, though the
  // preferences still hold "yes".
  if (auto it = flags.find(tag); it != flags.end()) {
    it->second.reset();
    return;
  }
  if (Engine::prefs && !Engine::prefs->GetString(tag).empty()) Engine::prefs->SetString(tag, "");
}

bool GamePlayManager::isFlag(const std::string& tag) const {
  if (auto it = flags.find(tag); it != flags.end()) return it->second.has_value();
  return Engine::prefs && Engine::prefs->GetString(tag) == "yes";
}

void GamePlayManager::DoAction(const GPAct& given, std::string_view scene) {
  GPAct act = given;
  // The chain is copied into the action now, because the sequence may still be running after
  // RiseEvent has restored calling_.
  if (calling_) {
    act.chainCalls = calling_->chainCalls;
    act.callDepth = calling_->depth;
  }
  auto type = act.targetAction.type;
  bool sameScene = scene == HelpFunctions::GetSceneName(-1);
  // This case and the repository one must come before the scene check, which would drop them.
  if (HelpFunctions::IsMenu() && type == GPAction::AT_MessageOnMap) {
    StartSequence(ActionOnScene(act, 0));
    return;
  }
  bool repoAction = type == GPAction::AT_RepoUncollect || type == GPAction::AT_ToRepo ||
                    type == GPAction::AT_RepoClear || type == GPAction::AT_RepoUncollectAll;
  // A repository action for another scene runs at once if its delay is under 2: a delay of 1.5 is
  // ignored and becomes 0, while 2 falls through to the check below and is logged and dropped.
  if (repoAction && !sameScene && act.targetAction.delay < 2) {
    StartSequence(ActionOnScene(act, 0));
    return;
  }
  if (!sameScene) {
    BrelUtils::BrelDebugOut("ERROR:action for scene " + std::string(scene) + act.targetAction.At());
    return;
  }
  float delay = act.targetAction.delay;
  // NaN needs its own test because it compares false with 0; it and negative delays become 0.
  StartSequence(ActionOnScene(act, std::isnan(delay) || delay < 0 ? 0 : delay));
}

REGISTER_COMPONENT(GamePlayManager);

}  // namespace hr
