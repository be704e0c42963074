#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AnalyticsLink.h"
#include "core/KeyInputManager.h"
#include "core/KeyRouteTargets.h"
#include "core/PlayFlags.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {

// What the stand-ins of later components were asked, in order ("Shop.CloseDialog").
std::vector<std::string>& RouteCalls();

// One stand-in for every dialog component the routing reaches; it records calls under the name of
// its object.
class FakeDialog : public Component,
                   public keys::ZoomInfoManager,
                   public keys::InfoPanelManager,
                   public keys::BunchPanelManager,
                   public keys::MenuButtons,
                   public keys::LaunchCrossPromoManager,
                   public keys::ShopPanelManager,
                   public keys::RatePanelManager,
                   public keys::HintBonusPanelManager,
                   public keys::SuggestDialogManager,
                   public keys::NewCrossPromoManager,
                   public keys::LoadScreenController {
 public:
  // Both buttons are null until a test assigns them.
  SceneObject* nextButton = nullptr;
  SceneObject* closeButton = nullptr;
  SceneObject* nextButtonObject() const override { return nextButton; }
  SceneObject* closeButtonObject() const override { return closeButton; }
  void NextButton() override { Record("NextButton"); }
  void CloseButton() override { Record("CloseButton"); }
  void NextBubble() override { Record("NextBubble"); }
  void CloseBunch() override { Record("CloseBunch"); }
  void PlayButton() override { Record("PlayButton"); }
  // Records its argument too: a dialog called ConfirmResetDialog that is passed itself gives
  // "ConfirmResetDialog.ClearPlayerPrefs(ConfirmResetDialog)", and a null one gives "none" in the
  // brackets.
  void ClearPlayerPrefs(SceneObject* dialog) override;
  void ExitButton() override { Record("ExitButton"); }
  void ContinueButton() override { Record("ContinueButton"); }
  void CloseDialog() override { Record("CloseDialog"); }
  void OpenRateDialog() override { Record("OpenRateDialog"); }
  void Rate() override { Record("Rate"); }
  void NoButton() override { Record("NoButton"); }
  void DownloadButton() override { Record("DownloadButton"); }
  void ButtonOkPressed() override { Record("ButtonOkPressed"); }
  void ButtonCancelPressed() override { Record("ButtonCancelPressed"); }
  void PressCloseButton() override { Record("PressCloseButton"); }
  void SkipStory() override { Record("SkipStory"); }

 private:
  // Prefixes the object's name, so the same class gives "Shop.CloseDialog" on one object and
  // "BunchPanel.CloseBunch" on another. Renaming an object changes the text a test must expect.
  void Record(const std::string& what);
};

// The live instances the routing names: in-scene panel, end screen, analytics, start screen,
// story player.
class FakeInstances : public Component,
                      public keys::GameButtonsPanel,
                      public keys::EndScreenController,
                      public AnalyticsLink,
                      public keys::PremenuManager,
                      public keys::LoadSceneAnimationController {
 public:
  // Answers to the state queries below; a test changes them between presses to reach another
  // branch of the routing.
  bool drawerOpen = false, scrollMoving = false, lootboxFinished = false;
  void Awake() override;
  // The prefixes here are fixed words for the role, since one object plays several targets and its
  // own name would not tell them apart.
  void Menu() override { RouteCalls().push_back("Panel.Menu"); }
  void OpenMainMenu() override { RouteCalls().push_back("Panel.OpenMainMenu"); }
  void HintButton() override { RouteCalls().push_back("Panel.HintButton"); }
  void OnButtonClickScope() override { RouteCalls().push_back("Panel.OnButtonClickScope"); }
  bool drawerIsOpen() const override { return drawerOpen; }
  bool scrollBarMoves() const override { return scrollMoving; }
  bool lootboxIsFinished() const override { return lootboxFinished; }
  // The entry is shorter than the method name, and the tests compare against this exact text.
  void NextLootboxOrClosePanel() override { RouteCalls().push_back("EndScreen.NextLootbox"); }
  // Only the routing's own event: every scene load records one too.
  void LogEventAssync(std::string_view name, const Parameters&) override {
    // The name is turned into a string first because a literal cannot be joined to a string_view
    // with +.
    if (name == "RateLater") RouteCalls().push_back("Analytics." + std::string(name));
  }
  void StartLoadNextScene() override { RouteCalls().push_back("Premenu.StartLoadNextScene"); }
  void MoveToNextKeypoint() override { RouteCalls().push_back("Story.MoveToNextKeypoint"); }
};

// Leads the routing to the exit question on the map; exitPanel is null until a test sets it.
class FakeMenuHolder : public Component, public keys::MainMenuObjectHolder {
 public:
  SceneObject* exitPanel = nullptr;
  SceneObject* confirmExitPanelObject() const override { return exitPanel; }
};

// The core with the controller and the dialog stack in the first scene, a catalogue of one
// location, injected input and a running find controller's play flags.
class KeyRun {
 public:
  KeyRun();
  ~KeyRun();

  void EnterScene(const std::string& name, int index);  // "PreMenu" 0, "MainMenu" 1, "Attic" 2
  // Usable once the constructor has loaded the first scene, which holds the KeyInputManager
  // object.
  KeyInputManager& keys() { return *KeyInputManager::Instance; }
  SceneObject* Dialog(const std::string& name, bool fade = false, SceneObject* parent = nullptr);
  FakeInstances& instances() { return *instances_; }
  void RegisterFindController();
  // Presses and lets go, taking two frames, so no separate Press is needed before it. ReleasePad
  // does the same for a gamepad button.
  void Release(Key key);
  void Press(Key key);
  void ReleasePad(GamepadButton button);
  void PressPad(GamepadButton button);
  void Step(int frames = 1) { run->Step(frames); }
  // Hands over the entries since the last call and leaves the list empty, so two calls in a row
  // give the second one nothing.
  std::vector<std::string> TakeCalls();

  // Declared before run, because the core is built on this disk and must be destroyed before it.
  Disk disk;
  std::unique_ptr<CoreRun> run;
  // Declared after run and so destroyed before it by default; the destructor therefore resets run
  // by hand while the input still exists.
  Input input;
  PlayFlags flags;

 private:
  // Belongs to its scene object, not to KeyRun, and must not be deleted here.
  FakeInstances* instances_ = nullptr;
};

}  // namespace hr::test
