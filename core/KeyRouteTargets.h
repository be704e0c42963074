#pragma once
#include <string>
#include <string_view>

namespace hr {

class SceneObject;

// What the key and gamepad routing calls on the components of later subsystems. Each of those
// components derives from its interface here (named like the component), so the routing finds it
// on a dialog with GetComponent, or as the live instance (LiveInstance) where the routing names an
// instance. A dialog whose component does not exist yet is simply not routed.
namespace keys {

class GameButtonsPanel {  // the in-scene button panel; an instance
 public:
  virtual ~GameButtonsPanel() = default;
  virtual void Menu() = 0;
  virtual void OpenMainMenu() = 0;
  virtual void HintButton() = 0;
  virtual void OnButtonClickScope() = 0;
  virtual bool drawerIsOpen() const = 0;
  virtual bool scrollBarMoves() const = 0;
};

class ZoomInfoManager {  // the zoom tutorial dialog
 public:
  virtual ~ZoomInfoManager() = default;
  virtual SceneObject* nextButtonObject() const = 0;
  virtual SceneObject* closeButtonObject() const = 0;
  virtual void NextButton() = 0;
  virtual void CloseButton() = 0;
};

class InfoPanelManager {  // the end screen's guided tour
 public:
  virtual ~InfoPanelManager() = default;
  virtual void NextBubble() = 0;
};

class EndScreenController {  // an instance
 public:
  virtual ~EndScreenController() = default;
  virtual bool lootboxIsFinished() const = 0;
  virtual void NextLootboxOrClosePanel() = 0;
};

class BunchPanelManager {
 public:
  virtual ~BunchPanelManager() = default;
  virtual void CloseBunch() = 0;
};

class MenuButtons {
 public:
  virtual ~MenuButtons() = default;
  virtual void PlayButton() = 0;
  virtual void ClearPlayerPrefs(SceneObject* dialog) = 0;
  virtual void ExitButton() = 0;
};

class MainMenuObjectHolder {  // on the map's "DialogCanvas"
 public:
  virtual ~MainMenuObjectHolder() = default;
  virtual SceneObject* confirmExitPanelObject() const = 0;
  // The map's spinner, shown while a change from the map loads; null where the map has none.
  virtual SceneObject* activityIndicatorObject() const { return nullptr; }
  // The privacy-options button of the map's menu; null where the menu has none.
  virtual SceneObject* privacyButtonObject() const { return nullptr; }
};

class LaunchCrossPromoManager {
 public:
  virtual ~LaunchCrossPromoManager() = default;
  virtual void ContinueButton() = 0;
};

class ShopPanelManager {
 public:
  virtual ~ShopPanelManager() = default;
  virtual void CloseDialog() = 0;
};

class RatePanelManager {
 public:
  virtual ~RatePanelManager() = default;
  virtual void OpenRateDialog() = 0;
  virtual void Rate() = 0;
};

class HintBonusPanelManager {
 public:
  virtual ~HintBonusPanelManager() = default;
  virtual void NoButton() = 0;
  virtual void CloseButton() = 0;
  virtual void DownloadButton() = 0;
};

class SuggestDialogManager {
 public:
  virtual ~SuggestDialogManager() = default;
  virtual void ButtonOkPressed() = 0;
  virtual void ButtonCancelPressed() = 0;
};

class NewCrossPromoManager {  // on the gallery dialog's child "CloseButton"
 public:
  virtual ~NewCrossPromoManager() = default;
  virtual void PressCloseButton() = 0;
};

class PremenuManager {  // the start screen; an instance
 public:
  virtual ~PremenuManager() = default;
  virtual void StartLoadNextScene() = 0;
};

class LoadScreenController {  // on the scene object "AnimationPanel"
 public:
  virtual ~LoadScreenController() = default;
  virtual void SkipStory() = 0;
};

class LoadSceneAnimationController {  // the story player; an instance
 public:
  virtual ~LoadSceneAnimationController() = default;
  virtual void MoveToNextKeypoint() = 0;
};

}  // namespace keys
}  // namespace hr
