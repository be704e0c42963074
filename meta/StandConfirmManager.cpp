/*
 * Shows what a shelf item rewards and starts its location when the player agrees. SetupDialog has
 * to run first, because PlayButton works from the location, type and time it stored. Both buttons
 * end in CancelButton, unless PlayButton stops early and leaves the dialog open.
 */
#include "meta/StandConfirmManager.h"

#include <cstdio>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "meta/ShelfStart.h"
#include "meta/TextFill.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(StandConfirmManager);

namespace {
const bool kActions = [] {
  UiActions::Register<StandConfirmManager>("StandConfirmManager", "PlayButton",
                                           &StandConfirmManager::PlayButton);
  UiActions::Register<StandConfirmManager>("StandConfirmManager", "CancelButton",
                                           &StandConfirmManager::CancelButton);
  return true;
}();

// Minutes are not split into hours: 95 gives "01:35" and 3725 gives "62:05". Negative times read
// "00:00".
std::string Clock(int seconds) {
  seconds = std::max(seconds, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}
}  // namespace

void StandConfirmManager::Fields(FieldVisitor& f) {
  f("currentType", currentType);
  f("levelName", levelName);
  f("time", time);
  f("infoText", infoText);
}

// Completion outranks the type, so an owned reward gets the same text whatever earned it.
std::string StandConfirmManager::InfoText(StandItemType type, bool completed, int timeLimit) {
  if (completed) return LanguageController::TextOf("winscreen_reward_already");
  switch (type) {
    case StandItemType::FirstPass:
      return LanguageController::TextOf("Reward for exploring the scene");
    case StandItemType::SecondPass:
      return LanguageController::TextOf("Reward for replay the scene");
    case StandItemType::ThreeStars:
      // The text may hold the star as a typed-out escape, a backslash and five characters, rather
      // than the symbol; both spellings become the same star.
      return ReplaceAll(
          ReplaceAll(LanguageController::TextOf("Reward for 3 star"), "\\u2b50", "\u2605"),
          "\\u2605", "\u2605");
    case StandItemType::Timer:
      // "%d:%02d" is replaced as plain text, not used as a format, so a translation must keep it
      // exactly for the time to appear.
      return ReplaceAll(LanguageController::TextOf(
                            "This is reward for speed. Complete the mission in %d:%02d to own it!"),
                        "%d:%02d", Clock(timeLimit));
  }
  return {};
}

void StandConfirmManager::SetupDialog(StandItemType type, const std::string& location,
                                      bool completed, int timeLimit) {
  levelName = location;
  currentType = type;
  time = timeLimit;
  std::string text = InfoText(type, completed, timeLimit);
  // An empty text leaves the label as it was.
  if (auto* t = infoText.get(); t && !text.empty()) t->setText(text);
}

// Passing false for locked leaves only the star requirement, or a missing controller, to refuse.
// While another scene loads, the press does nothing and writes no timer.
void StandConfirmManager::PlayButton() {
  // A closed location stops here: the message says why, and nothing starts behind it.
  if (ShelfStart::Refused(levelName, false)) return;
  auto* app = AppController::Instance.get();
  if (!app || app->loadSceneInProgress) return;
  // Stored before the start so that the limit is in the preferences when the change of scene is
  // requested.
  if (currentType == StandItemType::Timer && Engine::prefs) Engine::prefs->SetInt("timer", time);
  ShelfStart::Start(levelName, HelpFunctions::GetLocationIndex(levelName));
  CancelButton();
}

// Without a key input manager to close the dialog, the object is destroyed instead, so PlayButton
// calls this last.
void StandConfirmManager::CancelButton() {
  if (auto* keys = KeyInputManager::Instance.get())
    keys->DeactivateDialog(&gameObject(), true);
  else
    gameObject().Destroy();
}

}  // namespace hr
