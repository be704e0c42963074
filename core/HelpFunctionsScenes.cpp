/*
 * Maps scene names to one run of scene numbers and back, and tells from it what kind of scene is
 * active. The start screen is 0, the main menu 1, levels follow from 2, and the loading screen
 * takes the last number, so its number moves with the size of the catalogue. An empty name or a
 * scene index of -1 stands for the active scene.
 */
#include <exception>

#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hr {
namespace {

constexpr std::string_view kPreMenu = "PreMenu";
constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::string_view kLoadScreen = "LoadScreen";

std::string ActiveSceneName() {
  return Engine::scenes ? Engine::scenes->GetActiveScene().name : std::string();
}

int CatalogueIndex(std::string_view name) {
  auto* app = AppController::Instance.get();
  return app ? app->GetIndexByLevelName(name) : -1;
}

}  // namespace

std::string HelpFunctions::GetSceneName(int sceneIndex) {
  if (sceneIndex == 1) return std::string(kMainMenu);
  if (sceneIndex == 0) return std::string(kPreMenu);
  if (sceneIndex == -1) return ActiveSceneName();
  // The count call also fills the catalogue if it is not loaded yet, so it has to come before the
  // level lookup below. With a count of 13 the loading screen is 12, and scene 7 is level 5.
  if (sceneIndex == GetSceneCountInGame() - 1) return std::string(kLoadScreen);
  auto* app = AppController::Instance.get();
  return app ? app->GetLevelNameByIndex(sceneIndex - 2) : std::string();
}

int HelpFunctions::GetSceneIndex(std::string_view sceneName) {
  std::string name = sceneName.empty() ? ActiveSceneName() : std::string(sceneName);
  if (name == kPreMenu) return 0;
  if (name == kMainMenu) return 1;
  if (name == kLoadScreen) return GetSceneCountInGame() - 1;
  return CatalogueIndex(name) + 2;
}

// Numbers levels from 0, without the 2 that GetSceneIndex adds: scene 7 is location 5.
int HelpFunctions::GetLocationIndex(std::string_view sceneName) {
  std::string name = sceneName.empty() ? ActiveSceneName() : std::string(sceneName);
  if (name == kPreMenu || name == kMainMenu || name == kLoadScreen) return kNoLocation;
  return CatalogueIndex(name);
}

int HelpFunctions::GetSceneCountInGame() {
  try {
    auto* app = AppController::Instance.get();
    if (!app) return GameSettings::nonplayScenesCount;
    if (!app->catalogueLoaded()) app->FillLevelsData();
    return GetLocationCountInGame() + GameSettings::nonplayScenesCount;
  } catch (const std::exception&) {
    // A failure while filling the catalogue ends here, and callers get the count without any
    // levels.
    return GameSettings::nonplayScenesCount;
  }
}

// Counts what is already loaded; unlike GetSceneCountInGame it does not fill the catalogue.
int HelpFunctions::GetLocationCountInGame() {
  auto* app = AppController::Instance.get();
  return app ? static_cast<int>(app->locationElements().size()) : 0;
}

bool HelpFunctions::IsPreMenu() { return GetSceneIndex("") == 0; }

bool HelpFunctions::IsMenu() { return GetSceneIndex("") == 1 || ActiveSceneName() == kMainMenu; }

bool HelpFunctions::IsPlayLevel() {
  int index = GetSceneIndex("");
  return index >= 2 && index < GetSceneCountInGame() - 1;
}

bool HelpFunctions::IsLoadingScreen() { return GetSceneIndex("") == GetSceneCountInGame() - 1; }

}  // namespace hr
