/*
 * Fills one dialog with a location's picture, stars and name, and keeps track of which of five
 * play modes is chosen. OpenPanelForLocation picks the location and activates the dialog, then
 * SetupPanelForCurrentLocation fills it and selects a mode through SetCurrentMode. A first press
 * on a mode button selects it, and a press on the mode already chosen opens the level. The arrows
 * go through ShowLocation, which repeats the setup for a neighbour. Location index and name must
 * change together, since pictures are found by index and progress by name.
 */
#include "meta/ChooseModePanel.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "meta/EndScreenScoring.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/ModeButtonController.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(ChooseModePanel);

namespace {

constexpr int kMapScene = 1;

// Each handler is registered under the name on its left, which is a plain string: renaming a
// method does not change it.
const bool kWired [[maybe_unused]] = [] {
  const std::pair<const char*, void (ChooseModePanel::*)()> handlers[] = {
      {"StandardModeButton", &ChooseModePanel::StandardModeButton},
      {"ContourModeButton", &ChooseModePanel::ContourModeButton},
      {"DifferenceModeButton", &ChooseModePanel::DifferenceModeButton},
      {"DarkModeButton", &ChooseModePanel::DarkModeButton},
      {"PuzzleModeButton", &ChooseModePanel::PuzzleModeButton},
      {"PlayButton", &ChooseModePanel::PlayButton},
      {"NextLocation", &ChooseModePanel::NextLocation},
      {"PreviousLocation", &ChooseModePanel::PreviousLocation},
      {"CloseInGame", &ChooseModePanel::CloseInGame}};
  for (auto [method, fn] : handlers)
    UiActions::Register<ChooseModePanel>("ChooseModePanel", method, fn);
  return true;
}();

void Show(const Handle<SceneObject>& h, bool shown) {
  if (auto* o = h.get()) o->SetActive(shown);
}

void SetText(const Handle<Text>& h, const std::string& text) {
  if (auto* t = h.get()) t->setText(text);
}

void SetArrow(const Handle<Button>& arrow, bool usable, const SpriteRef& on, const SpriteRef& off) {
  auto* button = arrow.get();
  if (!button) return;
  // An arrow that leads nowhere stays visible with its "off" sprite and takes no clicks.
  button->interactable = usable;
  if (auto* image = button->gameObject().GetComponent<UIImage>()) image->sprite = usable ? on : off;
}

}  // namespace

// The current mode, index and names are not listed here, because they are set each time the dialog
// opens or moves to another location.
void ChooseModePanel::Fields(FieldVisitor& f) {
  f("stars", stars);
  f("percentText", percentText);
  f("locationNameText", locationNameText);
  f("modeDescriptionText", modeDescriptionText);
  f("backgroundImage", backgroundImage);
  f("locationImages", locationImages);
  f("standardMode", standardMode);
  f("contourMode", contourMode);
  f("differenceMode", differenceMode);
  f("darkMode", darkMode);
  f("puzzleMode", puzzleMode);
  f("nextButton", nextButton);
  f("previousButton", previousButton);
  f("activeLeft", activeLeft);
  f("activeRight", activeRight);
  f("emptyLeft", emptyLeft);
  f("emptyRight", emptyRight);
  f("playButton", playButton);
  f("enoughtEnergyPanel", enoughtEnergyPanel);
  f("noEnergyPanel", noEnergyPanel);
  f("notEnoughtEnergyPanel", notEnoughtEnergyPanel);
  f("notEnoughtEnergyPanelCJK", notEnoughtEnergyPanelCJK);
  f("enoughtEnergySprite", enoughtEnergySprite);
  f("notEnoughtEnergySprite", notEnoughtEnergySprite);
}

// The words are keys, which SetCurrentMode passes to the language lookup before showing them.
std::string_view ChooseModePanel::ModeWord(GameType type) {
  switch (type) {
    case GameType::FindObject: return "List";
    case GameType::FindObjectByImage: return "Silhouettes";
    case GameType::Difference: return "Differences";
    case GameType::DarkMode: return "Night";
    case GameType::Puzzle: return "Puzzle";
    default: return {};
  }
}

ModeButtonController* ChooseModePanel::ButtonFor(GameType type) const {
  switch (type) {
    case GameType::FindObject: return standardMode.get();
    case GameType::FindObjectByImage: return contourMode.get();
    case GameType::Difference: return differenceMode.get();
    case GameType::DarkMode: return darkMode.get();
    case GameType::Puzzle: return puzzleMode.get();
    default: return nullptr;
  }
}

ChooseModePanel* ChooseModePanel::OnMap() {
  // Each link of the chain may be absent, in a scene without that canvas for example; the result
  // is then null and callers must check it.
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* holder = canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr;
  auto* panel = holder ? holder->modePanel.get() : nullptr;
  return panel ? panel->GetComponent<ChooseModePanel>() : nullptr;
}

void ChooseModePanel::OpenPanelForLocation(std::string_view levelName, GameType newType) {
  auto* app = AppController::Instance.get();
  int index = HelpFunctions::GetLocationIndex(levelName);
  // An unknown name leaves the dialog closed and its former location untouched.
  if (!app || index < 0) {
    BrelUtils::BrelDebugError("ChooseModePanel : no location '" + Log::Name(levelName) +
                              "' to choose a mode for");
    return;
  }
  currentLevelIndex = index;
  currentLevelName = levelName;
  // Only one step back is taken, and the earlier location is not tested in turn: a locked index 4
  // shows index 3. Index 0 is accepted without asking about stars, as nothing comes before it.
  if (index > 0 && !app->LevelAvailableByStars(levelName)) {
    currentLevelIndex = index - 1;
    currentLevelName = app->GetLevelNameByIndex(currentLevelIndex);
  }
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(&gameObject());
  else
    gameObject().SetActive(true);
  // Index and name must be final by this point, since the setup, the mode states and the arrows
  // all read them.
  SetupPanelForCurrentLocation(newType);
  ChangeButtonSprites();
  ChangePlayButtonState();
}

void ChooseModePanel::SetupPanelForCurrentLocation(GameType newType) {
  auto* app = AppController::Instance.get();
  if (auto* picture = backgroundImage.get()) {
    // A location past the end of the picture list gets an empty sprite, so the previous location's
    // picture does not linger under a new name.
    bool has = currentLevelIndex >= 0 && size_t(currentLevelIndex) < locationImages.size();
    if (!has)
      BrelUtils::BrelDebugWarning("ChooseModePanel : no picture for location " +
                                  std::to_string(currentLevelIndex));
    picture->sprite = has ? locationImages[size_t(currentLevelIndex)] : SpriteRef{};
  }
  // Without the controller the plain level name serves as the text key.
  currentLevelKeyName = app ? app->GetLevelNameKeyForLevel(currentLevelName) : currentLevelName;
  float held = HelpFunctions::GetStarsForLevel(currentLevelName);
  SetText(percentText, std::to_string(EndScreenScoring::StarsPercent(held)) + "%");
  // Each star receives the same held amount plus its own position, from which its share of the
  // fill is worked out.
  for (size_t k = 0; k < stars.size(); ++k)
    if (auto* star = stars[k].get()) star->fillAmount = EndScreenScoring::StarFill(held, int(k));
  SetText(locationNameText, LanguageController::TextOf(currentLevelKeyName));
  // The list mode is chosen first for two reasons. If the requested mode is refused below, the
  // dialog still has a valid choice. And if that mode was current from an earlier opening,
  // OtherModeButton would take the call for a second press and open the level at once.
  SetCurrentMode(GameType::FindObject);
  if (newType != GameType::FindObject) OtherModeButton(newType);
}

void ChooseModePanel::SetCurrentMode(GameType newType) {
  auto* chosen = ButtonFor(newType);
  // A mode without a button in this scene leaves the text and the former choice unchanged.
  if (!chosen) return;
  SetText(modeDescriptionText, LanguageController::TextOf(ModeWord(newType)));
  currentMode = Handle<ModeButtonController>(chosen);
  // All buttons are reset and checked against the current location before one is marked, so at
  // most one ends up selected.
  for (auto type : {GameType::FindObject, GameType::FindObjectByImage, GameType::Difference,
                    GameType::DarkMode, GameType::Puzzle}) {
    if (auto* button = ButtonFor(type)) {
      button->Deselect();
      button->CheckModeState(currentLevelName);
    }
  }
  chosen->SetAsCurrent();
}

void ChooseModePanel::OtherModeButton(GameType type) {
  auto* button = ButtonFor(type);
  if (!button || type == GameType::FindObject) return;
  ControllerValues::PlayMenuButton();
  // Until the location has been passed once by list, the other modes only bring up the message and
  // the choice stays as it was. The test runs at every press, so it also guards the start button,
  // which comes through here.
  if (HelpFunctions::GetPassCountForLevel(currentLevelName, GameType::FindObject) <= 0) {
    if (auto* app = AppController::Instance.get()) app->DisplayDialog(kPlayByListFirst, "");
    return;
  }
  if (currentMode.get() == button)
    button->OpenSelectedLevel();
  else
    SetCurrentMode(type);
}

void ChooseModePanel::StandardModeButton() {
  ControllerValues::PlayMenuButton();
  auto* button = standardMode.get();
  // The list mode has no such condition: the first press selects it and the next opens the level.
  if (button && currentMode.get() == button)
    button->OpenSelectedLevel();
  else
    SetCurrentMode(GameType::FindObject);
}

void ChooseModePanel::ContourModeButton() { OtherModeButton(GameType::FindObjectByImage); }
void ChooseModePanel::DifferenceModeButton() { OtherModeButton(GameType::Difference); }
void ChooseModePanel::DarkModeButton() { OtherModeButton(GameType::DarkMode); }
void ChooseModePanel::PuzzleModeButton() { OtherModeButton(GameType::Puzzle); }

void ChooseModePanel::PlayButton() {
  auto* current = currentMode.get();
  if (!current) return;
  // The start button acts as a second press on the chosen mode, so it finds the mode already
  // current and opens it. The click sound comes from the handler called; playing it here too would
  // double it.
  if (current->gameType == GameType::FindObject)
    StandardModeButton();
  else
    OtherModeButton(current->gameType);
}

bool ChooseModePanel::NextLocationUsable() {
  auto* app = AppController::Instance.get();
  if (!app) return false;
  std::string next = app->GetLevelNameByIndex(currentLevelIndex + 1);
  // An empty name means there is no location after this one.
  if (next.empty() || !app->LevelAvailableByStars(next)) return false;
  // With a route, having enough stars is not sufficient: the location must also be opened. Without
  // a route the stars alone decide.
  return !app->hasRoute || app->IsLocationOpened(next);
}

void ChooseModePanel::ChangeButtonSprites() {
  // Going back needs only an index above 0, because no lock is checked in that direction.
  SetArrow(previousButton, currentLevelIndex > 0, activeLeft, emptyLeft);
  SetArrow(nextButton, NextLocationUsable(), activeRight, emptyRight);
}

// The result depends on neither location nor mode, which is why it is set once on opening and not
// again by ShowLocation.
void ChooseModePanel::ChangePlayButtonState() {
  Show(notEnoughtEnergyPanel, false);
  Show(notEnoughtEnergyPanelCJK, false);
  Show(enoughtEnergyPanel, false);
  if (auto* button = playButton.get())
    if (auto* image = button->gameObject().GetComponent<UIImage>())
      image->sprite = enoughtEnergySprite;
  Show(noEnergyPanel, true);
}

// The index is not checked here, so callers test it first. Each move returns to the list mode,
// whatever was chosen for the previous location.
void ChooseModePanel::ShowLocation(int index) {
  auto* app = AppController::Instance.get();
  if (!app) return;
  currentLevelIndex = index;
  currentLevelName = app->GetLevelNameByIndex(index);
  SetupPanelForCurrentLocation(GameType::FindObject);
  ChangeButtonSprites();
}

void ChooseModePanel::NextLocation() {
  ControllerValues::PlayMenuButton();
  // An arrow pressed by keys or a stale tap: past the last or onto a locked location is no way.
  if (NextLocationUsable()) ShowLocation(currentLevelIndex + 1);
}

void ChooseModePanel::PreviousLocation() {
  ControllerValues::PlayMenuButton();
  if (currentLevelIndex > 0) ShowLocation(currentLevelIndex - 1);
}

void ChooseModePanel::CloseInGame() {
  // Leaving loads the map scene rather than merely hiding the dialog.
  ControllerValues::PlayMenuButton();
  AnalyticsLink::LogEvent("OpenMapFromPrescreen");
  if (auto* app = AppController::Instance.get()) app->MoveToLevel(kMapScene, true, "", false);
}

}  // namespace hr
