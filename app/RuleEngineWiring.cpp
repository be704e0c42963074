/*
 * Fills in the callbacks through which the application controller and the rule engine call each
 * other. Each callback looks up its target when called, so it gives a harmless default while that
 * object does not exist.
 */
#include "app/RuleEngineWiring.h"

#include "app/ControllerScriptBridge.h"
#include "core/AppController.h"
#include "core/RuleEngineLink.h"
#include "scripting/GamePlayManager.h"

namespace hr {

void LinkRuleEngine() {
  // Static, because ScriptApp is handed its address and this function returns.
  static ControllerScriptBridge controller;
  ScriptApp::Set(&controller);
  auto& link = RuleEngineLink::current();
  link.exists = [] { return GamePlayManager::Instance.get() != nullptr; };
  link.stopActions = [] {
    if (auto* rules = GamePlayManager::Instance.get()) rules->StopSequences();
  };
  link.loadRulesForScene = [](std::string_view scene, std::string_view folder) {
    if (auto* rules = GamePlayManager::Instance.get()) rules->LoadRulesForScene(scene, folder);
  };
  link.riseEvent = [](int eventType, std::string_view scene) {
    auto* rules = GamePlayManager::Instance.get();
    // The event type crosses the link as a plain int and becomes the enum here; without a rule
    // engine the answer is false.
    return rules && rules->RiseEvent(static_cast<Rule::EventType>(eventType), scene);
  };
  GamePlayManager::route.checkOnRoute = [] {
    auto* app = AppController::Instance.get();
    return app && app->CheckOnRoute();
  };
  GamePlayManager::route.currentStep = [] {
    auto* app = AppController::Instance.get();
    return app ? app->CurrentStep() : std::string();
  };
}

}  // namespace hr
