#include "meta/LoadRouteScript.h"

#include <string>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "meta/DebugManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(LoadRouteScript);

namespace {

const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<LoadRouteScript>("LoadRouteScript", "OpenRouteLocation",
                                       &LoadRouteScript::OpenRouteLocation);
  return true;
}();

void Warn(const std::string& what) { BrelUtils::BrelDebugWarning("LoadRouteScript : " + what); }

// False when a pass is typed that is no whole number from 1 up: then nothing is stored and the
// jump does not happen.
bool StoreTypedPass(const std::string& location) {
  auto* overlay = DebugManager::Instance.get();
  auto* field = overlay ? overlay->passIndexInput.get() : nullptr;
  auto* input = field ? field->GetComponent<InputField>() : nullptr;
  if (!input || input->text.empty()) return true;
  auto pass = DebugManager::PassFromText(input->text);
  if (!pass) {
    Warn("pass '" + input->text + "' is no whole number from 1 up; no jump");
    return false;
  }
  if (auto* prefs = Engine::prefs) {
    prefs->SetInt("FindGame" + location, *pass);
    prefs->Save();
  }
  input->SetText("");
  return true;
}

}  // namespace

void LoadRouteScript::OpenRouteLocation() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  const std::string name = gameObject().name();
  // A step button names its step; a location button goes to its location's first step, and a
  // location off the route is loaded by name with the step left as it is.
  const Route* step = app->hasRoute ? app->GetRouteByStep(name) : nullptr;
  if (!step && app->hasRoute) step = app->GetFirstRouteByLocation(name);
  if (!step && app->GetIndexByLevelName(name) < 0)
    return Warn("no step or location '" + name + "'");
  const std::string location = step ? step->location : name;
  if (!StoreTypedPass(location)) return;
  if (step) {
    app->CurrentStep(step->step);
    app->MoveToLevel(0, false, app->GetLocationOnRoute(true), false);
  } else {
    app->MoveToLevel(HelpFunctions::GetSceneIndex(location), false, location, false);
  }
}

}  // namespace hr
