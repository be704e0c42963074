/*
 * Carries a shelf choice from the open check to the scene change, holding no state of its own.
 * Refused gives the click and the message, ChooseMode may hand the location to the chooser, and
 * Start loads it directly. The steps are separate, and Start checks neither stars nor locks, so a
 * caller has to ask Refused first.
 */
#include "meta/ShelfStart.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "hud/GameButtonsPanel.h"
#include "meta/ChooseModePanel.h"
#include "meta/MainMenuObjectHolder.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace hr {

bool ShelfStart::LocationOpen(std::string_view levelName) {
  auto* app = AppController::Instance.get();
  if (!app) return false;
  if (app->hasRoute) return app->IsLocationOpened(levelName);
  // The index is raised by one before the strict comparison: index 4 is open once MaxPlayedLevel
  // is at least 6.
  return HelpFunctions::GetLocationIndex(levelName) + 1 < app->MaxPlayedLevel();
}

// The click sounds on every call, even for a playable location. A missing controller also refuses,
// but without a message.
bool ShelfStart::Refused(std::string_view levelName, bool locked) {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return true;
  if (!locked && app->LevelAvailableByStars(levelName)) return false;
  BrelUtils::BrelDebugOut("SelectLevel : not enought stars");
  app->DisplayDialog("level_locked", "");
  return true;
}

bool ShelfStart::ChooseMode(std::string_view levelName, int timer) {
  if (!GameSettings::haveModes) return false;
  auto* keys = KeyInputManager::Instance.get();
  SceneObject* panel = nullptr;
  if (HelpFunctions::IsMenu()) {
    auto* canvas = SceneObject::Find("DialogCanvas");
    auto* holder = canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr;
    if (holder) {
      if (auto* shelf = holder->standPanel.get(); shelf && keys)
        keys->DeactivateDialog(shelf, false);
      panel = holder->modePanel.get();
    }
  } else {
    // The dialog is closed before the chooser is looked up, so it may be gone even when this
    // returns false.
    if (auto* end = SceneObject::Find("EndScreen"); end && keys) keys->DeactivateDialog(end, false);
    if (auto* buttons = GameButtonsPanel::Instance.get()) panel = buttons->modePanel.get();
  }
  auto* chooser = panel ? panel->GetComponent<ChooseModePanel>() : nullptr;
  if (!chooser) {
    // Without one the shelf starts the location itself, as it does with play modes off.
    BrelUtils::BrelDebugWarning("ShelfStart : no play-mode chooser");
    return false;
  }
  // Written only once a chooser is found; on false the timer is left to the caller.
  if (timer > 0 && Engine::prefs) Engine::prefs->SetInt("timer", timer);
  chooser->OpenPanelForLocation(levelName, GameType::FindObject);
  return true;
}

void ShelfStart::Start(const std::string& levelName, int levelIndex) {
  auto* app = AppController::Instance.get();
  if (!app) return;
  const bool onMap = HelpFunctions::IsMenu();
  const bool interstitial = !HelpFunctions::IsPreMenu() && !onMap;
  // A location other than the route's current one counts as a replay, logged before the scene
  // change begins.
  if (app->GetLocationOnRoute(false) != levelName)
    AnalyticsLink::LogEvent("ReplayLevel", {{"LevelName", levelName},
                                            {"LevelIndex", levelIndex},
                                            {"From", onMap ? "Map Stand" : "WinScreen Stand"}});
  if (app->hasRoute && app->CurrentStep() != "routeEnded") {
    const std::string here = HelpFunctions::GetSceneName(-1);
    const int step = app->CurrentStepIndex();
    // Steps outside the route give an empty name, so a step just past the last entry can be
    // compared without reading beyond the list.
    auto locationAt = [app](int i) {
      return i >= 0 && size_t(i) < app->route.size() ? app->route[size_t(i)].location
                                                     : std::string();
    };
    // Only a replay of this location from its own end screen, with the route at or just past
    // it, keeps the route's course.
    if ((step >= 1 && locationAt(step - 1) != here && locationAt(step) != here) ||
        levelName != here)
      app->forceLoadMap = true;
  }
  app->MoveToLevel(HelpFunctions::GetSceneIndex(levelName), interstitial, levelName, false);
}

}  // namespace hr
