#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/GameType.h"
#include "hud/ModeChooserLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Button;
class ModeButtonController;
class Text;
class UIImage;

// The play-mode chooser, a dialog dormant while GameSettings::haveModes is off: a location's
// picture, stars and five mode buttons, arrows to the neighbouring locations and a start button.
// On the map it is MainMenuObjectHolder::modePanel, in a location GameButtonsPanel::modePanel.
//
// Entry point for other dialogs: OpenPanelForLocation(name, mode) on the component of the
// holder's `modePanel`. A location the route's stars do not allow yet shows the one before it.
class ChooseModePanel : public Component, public ModeChooserLink {
 public:
  static constexpr const char* kPlayByListFirst =
      "Please play the scene finding by list once. After that you could open more play modes";

  void Fields(FieldVisitor& f) override;

  void OpenPanelForLocation(std::string_view levelName, GameType newType) override;
  // The map's chooser: the component of `MainMenuObjectHolder.modePanel` on "DialogCanvas".
  static ChooseModePanel* OnMap();
  void SetupPanelForCurrentLocation(GameType newType);
  // Pair and values without a button change nothing.
  void SetCurrentMode(GameType newType);
  void ChangeButtonSprites();
  void ChangePlayButtonState();
  // The next arrow takes the player on only to a location that exists and that the route and
  // its stars already allow.
  bool NextLocationUsable();

  void StandardModeButton();
  void ContourModeButton();
  void DifferenceModeButton();
  void DarkModeButton();
  void PuzzleModeButton();
  void PlayButton();
  void NextLocation();
  void PreviousLocation();
  void CloseInGame();

  // The localisation key naming a mode in the description; empty for Pair.
  static std::string_view ModeWord(GameType type);

  // ---- set in the scene ----
  std::vector<Handle<UIImage>> stars;
  Handle<Text> percentText;
  Handle<Text> locationNameText;
  Handle<Text> modeDescriptionText;
  Handle<UIImage> backgroundImage;
  std::vector<SpriteRef> locationImages;  // one per catalogue location, by location index
  Handle<ModeButtonController> standardMode, contourMode, differenceMode, darkMode, puzzleMode;
  // ---- run time ----
  Handle<ModeButtonController> currentMode;
  // ---- set in the scene ----
  Handle<Button> nextButton, previousButton;
  SpriteRef activeLeft, activeRight, emptyLeft, emptyRight;
  Handle<Button> playButton;
  Handle<SceneObject> enoughtEnergyPanel, noEnergyPanel, notEnoughtEnergyPanel,
      notEnoughtEnergyPanelCJK;
  SpriteRef enoughtEnergySprite, notEnoughtEnergySprite;
  // ---- run time ----
  int currentLevelIndex = 0;
  std::string currentLevelName;
  std::string currentLevelKeyName;

 private:
  ModeButtonController* ButtonFor(GameType type) const;
  // The handler of a mode other than the list: it needs one pass by list first.
  void OtherModeButton(GameType type);
  void ShowLocation(int index);
};

}  // namespace hr
