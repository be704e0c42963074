/*
 * Tracks the player's progress along the route, a list of steps that each name a location, and
 * answers which locations are open or come next. The position is held twice, as a step name and as
 * an index, both cached in members and written to the preferences. The name is the authority:
 * after a restart the index is worked out from it again. Past the last point the step is
 * "routeEnded" and the index equals route.size(). Moving to a step also applies its map lists, and
 * the queries build on CurrentStep and CurrentStepIndex.
 */
#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "core/XmlResource.h"
#include "platform/base/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

constexpr const char* kRoutePath = "Images/Map/route";
constexpr std::string_view kRouteEnded = "routeEnded";
constexpr std::string_view kStepKey = "routeStep";
constexpr std::string_view kIndexKey = "routeStepIndex";
constexpr std::string_view kPassedKey = "PassedLevelsCount";

Preferences* Store() { return Engine::prefs; }
int GetInt(std::string_view key, int def = 0) { return Store() ? Store()->GetInt(key, def) : def; }
void SetInt(std::string_view key, int value) {
  if (Store()) Store()->SetInt(key, value);
}
void SetString(std::string_view key, std::string_view value) {
  if (Store()) Store()->SetString(key, value);
}
bool HasKey(std::string_view key) { return Store() && Store()->HasKey(key); }

// Adds at most one per call and never goes past index: a count of 2 with index 5 becomes 3, a
// count of 5 stays.
void RaisePassedTo(int index) {
  if (GetInt(kPassedKey) < index) SetInt(kPassedKey, GetInt(kPassedKey) + 1);
}

}  // namespace

bool AppController::LoadRoute() {
  pugi::xml_document doc;
  auto r = XmlResource::Read(kRoutePath, doc);
  if (!r.found) return false;
  if (!r.error.empty()) {
    BrelUtils::BrelDebugError(std::string("In: ") + kRoutePath + " error: " + r.error);
    return false;
  }
  // Cleared only once the file has been read without error, so a failed read leaves the former
  // route in place.
  route.clear();
  for (auto& n : doc.select_nodes("//routePoint")) {
    auto p = n.node();
    std::string step = p.attribute("step").value(), location = p.attribute("location").value();
    if (step.empty() || location.empty()) continue;
    route.emplace_back(step, location, p.attribute("showOnMap").value(),
                       p.attribute("hideOnMap").value(), p.attribute("showImageOnMap").value(),
                       p.attribute("hideImageOnMap").value(), p.attribute("message").value());
  }
  if (route.empty()) {
    // A route of no step would open no location at all.
    BrelUtils::BrelDebugError(std::string("In: ") + kRoutePath +
                              " error: no routePoint with a step and a location; the game is "
                              "played without a route");
    return false;
  }
  return true;
}

// Takes the cached step, then the stored one, and otherwise derives it from the index. For a new
// player that index is 0, so the first point's step is stored and its lists are applied.
std::string AppController::CurrentStep() {
  if (!hasRoute) return {};
  if (!currentStep.empty()) return currentStep;
  if (HasKey(kStepKey)) {
    currentStep = Store()->GetString(kStepKey);
    if (!currentStep.empty()) return currentStep;
  }
  int index = CurrentStepIndex();
  currentStep = index >= 0 && index < int(route.size()) ? route[size_t(index)].step
                                                        : std::string(kRouteEnded);
  SetString(kStepKey, currentStep);
  if (!route.empty()) ApplyLists(route.front());
  return currentStep;
}

// The step must be stored before the index is set. For "routeEnded" the lookup gives -1, which the
// index getter takes as not yet known and resolves from the stored step to route.size().
void AppController::CurrentStep(std::string_view value) {
  currentStep = value;
  SetString(kStepKey, value);
  CurrentStepIndex(GetRouteIndexByStep(value));
  if (value == kRouteEnded) return;
  int index = currentStepIndex;
  if (index >= 0 && index < int(route.size())) ApplyLists(route[size_t(index)]);
}

// Of the index key only its presence matters here; the number comes from looking up the step name.
// If points are inserted into the route file, the player keeps the step and gets its new index.
int AppController::CurrentStepIndex() {
  if (currentStepIndex != -1) return currentStepIndex;
  if (!HasKey(kIndexKey) || !HasKey(kStepKey))
    currentStepIndex = 0;
  else if (Store()->GetString(kStepKey) == kRouteEnded)
    currentStepIndex = int(route.size());
  else
    currentStepIndex = GetRouteIndexByStep(CurrentStep());
  return currentStepIndex;
}

void AppController::CurrentStepIndex(int value) {
  currentStepIndex = value;
  // Fires on an exact match only, so a jump from 2 to 4 logs nothing for 3. The stored key keeps a
  // milestone from being logged again.
  for (int milestone : {3, 5, 10}) {
    std::string key = "Event" + std::to_string(milestone) + "LevelCompleted";
    if (value != milestone || HasKey(key)) continue;
    SetInt(key, 1);
    AnalyticsLink::LogEvent(key);
  }
  SetInt(kIndexKey, value);
}

// Advances one step and returns whether a point was there to move to. With 3 points, index 0 goes
// to 1 and 1 to 2, both true; from 2 it goes to 3, the step becomes "routeEnded" and the result is
// false.
bool AppController::SetCurrentStep() {
  if (!hasRoute) return false;
  int index = CurrentStepIndex();
  int points = int(route.size());
  if (index + 1 < points) {
    CurrentStepIndex(index + 1);
    currentStep = route[size_t(index + 1)].step;
    SetString(kStepKey, currentStep);
    ApplyLists(route[size_t(index + 1)]);
    RaisePassedTo(index + 1);
    return true;
  }
  // Skipped when the route has already ended, so repeated calls do not raise the passed count.
  if (index != points) {
    CurrentStepIndex(points);
    RaisePassedTo(points);
  }
  currentStep = kRouteEnded;
  SetString(kStepKey, currentStep);
  return false;
}

// The hide lists are written first, so a name in both lists ends up shown.
void AppController::ApplyLists(const Route& point) {
  for (const auto& n : point.hideOnMap) SetString("showOnMap" + n, "false");
  for (const auto& n : point.showOnMap) SetString("showOnMap" + n, "true");
  for (const auto& n : point.hideImageOnMap) SetString("showImageOnMap" + n, "false");
  for (const auto& n : point.showImageOnMap) SetString("showImageOnMap" + n, "true");
}

// The pointer leads into route and is no longer valid after LoadRoute refills it.
const Route* AppController::GetRouteByStep(std::string_view step) const {
  for (const auto& r : route)
    if (r.step == step) return &r;
  return nullptr;
}

int AppController::GetRouteIndexByStep(std::string_view step) const {
  for (size_t i = 0; i < route.size(); ++i)
    if (route[i].step == step) return int(i);
  return -1;
}

const Route* AppController::GetFirstRouteByLocation(std::string_view location) const {
  for (const auto& r : route)
    if (r.location == location) return &r;
  return nullptr;
}

bool AppController::IsLocationOpened(std::string_view location) {
  const Route* first = GetFirstRouteByLocation(location);
  if (!first) return true;
  // The pointer's distance from the start of the vector is the point's index. A location at points
  // 2 and 6 is open from 2 on, and one that is not on the route is always open.
  return CurrentStepIndex() >= int(first - route.data());
}

bool AppController::CheckOnRoute() {
  // Reset first, so each early return leaves the member false, in line with the result.
  checkOnRoute = false;
  if (!hasRoute || CurrentStep() == kRouteEnded) return false;
  if (GameSettings::haveModes && gameType != GameType::FindObject) return false;
  const Route* current = GetRouteByStep(CurrentStep());
  // levelToLoad runs 2 ahead of the location index, the same offset that GetNextLocation adds.
  std::string entering = GameSettings::showPrescriptBeforeScene
                             ? GetLevelNameByIndex(levelToLoad - 2)
                             : HelpFunctions::GetSceneName(-1);
  checkOnRoute = current && current->location == entering;
  return checkOnRoute;
}

// A requirement of the level's own, 0 included, wins over the configured table; a negative one
// means none is set.
int AppController::GetRequiredStarsForLevel(std::string_view location) const {
  int own = GetPreviousStarsForLevel(location);
  if (own >= 0) return own;
  std::string table =
      HelpFunctions::GetStringConfig(TAGsManager::varRequiredPreviousStars).value_or("");
  if (table.empty()) return 0;
  int number = HelpFunctions::GetLocationIndex(location) + 1;
  int stars = 0;
  for (const auto& entry : Route::Split(table)) {
    auto colon = entry.find(':');
    auto threshold = HelpFunctions::ParseInteger(std::string_view(entry).substr(0, colon));
    auto value = colon == std::string::npos
                     ? std::nullopt
                     : HelpFunctions::ParseInteger(std::string_view(entry).substr(colon + 1));
    if (!threshold || !value) {
      BrelUtils::BrelDebugError("Error parsing varRequiredPreviousStars");
      return 0;
    }
    // The last entry whose threshold is reached wins, so entries must be in ascending order. With
    // 1:1, 5:2 and 10:3, location index 6 is number 7 and needs 2 stars.
    if (*threshold <= number) stars = *value;
  }
  return stars;
}

// The star gate holds back just one case: the location is the current route point, has no stars
// yet, and the point before it is the level directly before it. Anything else is available. If
// that earlier level has 1.5 stars and 2 are required, the result is false.
bool AppController::LevelAvailableByStars(std::string_view location) {
  if (HelpFunctions::GetStarsForLevel(location) > 0 || !hasRoute || CurrentStep() == kRouteEnded)
    return true;
  int index = CurrentStepIndex();
  if (index < 1 || index > int(route.size())) return true;  // no point before the current one
  int own = HelpFunctions::GetLocationIndex(location);
  if (own <= 0) return true;
  std::string before = GetLevelNameByIndex(own - 1);
  if (route[size_t(index - 1)].location != before) return true;
  if (index >= int(route.size()) || route[size_t(index)].location != location) return true;
  int required = GetRequiredStarsForLevel(location);
  return required == 0 || HelpFunctions::GetStarsForLevel(before) >= float(required);
}

std::string AppController::GetMapPointerLocation() {
  if (!hasRoute || CurrentStep() == kRouteEnded) return {};
  int index = CurrentStepIndex();
  if (index < 0 || index >= int(route.size())) return {};
  const std::string& current = route[size_t(index)].location;
  // When stars hold the current point back, the pointer goes to the previous one, where the
  // missing stars can be earned.
  if (LevelAvailableByStars(current) || index == 0) return current;
  return route[size_t(index - 1)].location;
}

// ignoreLogic returns the current point's location without the star check.
std::string AppController::GetLocationOnRoute(bool ignoreLogic) {
  if (!hasRoute) return {};
  if (CurrentStep() != kRouteEnded) {
    if (!ignoreLogic) return GetMapPointerLocation();
    int index = CurrentStepIndex();
    return index >= 0 && index < int(route.size()) ? route[size_t(index)].location : std::string();
  }
  // After the route has ended, nothing is offered until the final dialog has been marked as shown,
  // if that dialog is enabled.
  if (HelpFunctions::GetBoolConfig(TAGsManager::showFinalScript) && !HasKey("isLastDialogShown"))
    return {};
  return PickLocation();
}

// Returns a scene number, not a location index: a picked location with index 4 gives 6.
int AppController::GetNextLocation() {
  if (MaxPlayedLevel() < HelpFunctions::GetSceneCountInGame() - 1) return MaxPlayedLevel();
  std::string name = PickLocation();
  // Nothing to pick leads to the map.
  return name.empty() ? 1 : HelpFunctions::GetLocationIndex(name) + 2;
}

// Starts at 1, so the result is never 0. Two passes and 3 stars with no time goal met give 3; each
// timeout met adds one more, as does the separate check with 0.
int AppController::GetStandItemCountForLevel(std::string_view location) {
  int count = 1;
  if (HelpFunctions::GetPassCountForLevel(location) >= 2) ++count;
  if (HelpFunctions::GetStarsForLevel(location) >= 3.0f) ++count;
  for (int t : GetTimeoutForLevel(location))
    if (HelpFunctions::FindInTime(location, t)) ++count;
  if (HelpFunctions::FindInTime(location, 0)) ++count;
  return count;
}

}  // namespace hr
