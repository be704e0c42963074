// The per-frame key and gamepad routing of KeyInputManager: back, confirm, "Fire1", Space, then the
// in-location gamepad buttons, each acting on the current dialog by its name or on the scene.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/KeyRouteTargets.h"
#include "core/LiveInstance.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace hr {
namespace {

// A dialog or instance the route needs is missing: the frame's routing ends there.
struct RouteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds the interface T on the object, or throws so that Update ends this frame's routing. A null
// object is allowed and reported by the component's name alone; otherwise the message also names
// the object.
template <class T>
T& On(SceneObject* object, const char* what) {
  T* target = object ? object->GetComponent<T>() : nullptr;
  if (!target)
    throw RouteError(object ? "\"" + object->name() + "\" has no " + what : std::string(what));
  return *target;
}

// Keeps the same contract as On for a component reached as the live instance. Callers that can do
// without one ask LiveInstance directly and test for null.
template <class T>
T& Live(const char* what) {
  T* target = LiveInstance<T>::Get();
  if (!target) throw RouteError(std::string("no ") + what);
  return *target;
}

// The scene condition of a row, checked by SceneFits when the key is handled.
enum class Where { Any, Location, StartScreen };

// One route. Its names are alternatives and are compared whole, which is why "BunchPanel(Clone)"
// needs an entry beside "BunchPanel".
struct Row {
  std::string_view names[3];  // all empty: any name
  Where where;
  std::function<void(KeyInputManager&, SceneObject&)> action;
};

// Unused name slots are empty and have to be skipped, or a dialog without a name would match a row
// that fills fewer than three.
bool Matches(const Row& row, const std::string& name) {
  if (row.names[0].empty()) return true;
  for (auto n : row.names)
    if (!n.empty() && n == name) return true;
  return false;
}

bool SceneFits(Where where) {
  if (where == Where::Location) return HelpFunctions::IsPlayLevel();
  if (where == Where::StartScreen) return HelpFunctions::IsPreMenu();
  return true;
}

// The first row that matches the dialog's name and whose scene condition holds.
template <size_t N>
void RunTable(const Row (&table)[N], KeyInputManager& keys, SceneObject& dialog) {
  for (const auto& row : table) {
    // A failed scene condition moves on to the later rows: "ZoomInfo" outside a location passes
    // its own row and reaches the nameless one, which hides it. A nameless row matches any dialog,
    // so it has to stay last in its table.
    if (!Matches(row, dialog.name()) || !SceneFits(row.where)) continue;
    row.action(keys, dialog);
    return;
  }
}

// Null, inactive, without a Button or not interactable: each of these makes the object unusable.
bool Usable(SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<Button>();
  return button && button->interactable;
}

Input& Keys() { return Input::Current(); }

// Steps forward as long as the next button can be pressed, and closes only when it cannot. With
// neither button usable the key has no effect.
void ZoomInfoBack(KeyInputManager&, SceneObject& dialog) {
  auto& zoom = On<keys::ZoomInfoManager>(&dialog, "ZoomInfoManager");
  if (Usable(zoom.nextButtonObject()))
    zoom.NextButton();
  else if (Usable(zoom.closeButtonObject()))
    zoom.CloseButton();
}

void NextBubble(KeyInputManager&, SceneObject& dialog) {
  On<keys::InfoPanelManager>(&dialog, "InfoPanelManager").NextBubble();
}

void NextLootbox(KeyInputManager&, SceneObject&) {
  Live<keys::EndScreenController>("EndScreenController").NextLootboxOrClosePanel();
}

void CloseShop(KeyInputManager&, SceneObject& dialog) {
  On<keys::ShopPanelManager>(&dialog, "ShopPanelManager").CloseDialog();
}

// An object named "EndScreen" in the scene turns the plain close into a "no" answer.
void HintBonusBack(KeyInputManager&, SceneObject& dialog) {
  auto& bonus = On<keys::HintBonusPanelManager>(&dialog, "HintBonusPanelManager");
  if (SceneObject::Find("EndScreen"))
    bonus.NoButton();
  else
    bonus.CloseButton();
}

void HintBonusDownload(KeyInputManager&, SceneObject& dialog) {
  On<keys::HintBonusPanelManager>(&dialog, "HintBonusPanelManager").DownloadButton();
}

// The component sits on the child button and not on the dialog itself; On also catches a null
// child.
void CloseGallery(KeyInputManager&, SceneObject& dialog) {
  On<keys::NewCrossPromoManager>(dialog.FindChild("CloseButton"), "NewCrossPromoManager")
      .PressCloseButton();
}

// Destroys the box for good, while HideDialog only deactivates its dialog so that it can be shown
// again.
void DestroyBox(KeyInputManager& k, SceneObject& dialog) { k.DeactivateDialog(&dialog, true); }
void HideDialog(KeyInputManager& k, SceneObject& dialog) { k.DeactivateDialog(&dialog, false); }

void OpenMap(KeyInputManager&, SceneObject&) {
  Live<keys::GameButtonsPanel>("GameButtonsPanel").OpenMainMenu();
}

// Searches the dialog's children, which On does not, and throws in the same way when nothing is
// found.
keys::MenuButtons& MenuButtonsIn(SceneObject& dialog) {
  auto* buttons = dialog.GetComponentInChildren<keys::MenuButtons>();
  if (!buttons) throw RouteError("\"" + dialog.name() + "\" has no MenuButtons");
  return *buttons;
}

// Back on the start screen, the loading screen and in a location.
const Row kBackTable[] = {
    {{"ZoomInfo", "ZoomInfoPanel"}, Where::Location, ZoomInfoBack},
    {{"InfoPanel"}, Where::Any, NextBubble},
    {{"LootboxPanel"}, Where::Any, NextLootbox},
    {{"EndScreen"},
     Where::Location,
     [](KeyInputManager&, SceneObject&) {
       // Until the lootbox is finished Back does nothing here, yet this row still counts as the
       // match, so the last row does not hide the end screen.
       if (Live<keys::EndScreenController>("EndScreenController").lootboxIsFinished())
         Live<keys::GameButtonsPanel>("GameButtonsPanel").OpenMainMenu();
     }},
    {{"LaunchCrossPromoPanel"},
     Where::StartScreen,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::LaunchCrossPromoManager>(&dialog, "LaunchCrossPromoManager").ContinueButton();
     }},
    {{"Shop"}, Where::Any, CloseShop},
    {{"RateDialog"},
     Where::Any,
     [](KeyInputManager& k, SceneObject& dialog) {
       // The close does not hang on the analytics: a missing one only loses the event.
       AnalyticsLink::LogEvent("RateLater");
       k.DeactivateDialog(&dialog, false);
     }},
    {{"LastDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::HintBonusPanelManager>(&dialog, "HintBonusPanelManager").CloseButton();
     }},
    {{"SuggestDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::SuggestDialogManager>(&dialog, "SuggestDialogManager").ButtonCancelPressed();
     }},
    {{"InstantHintBonusDialog", "PhotoHintBonusDialog"}, Where::Any, HintBonusBack},
    {{"NewCrossPromoPanel"}, Where::Any, CloseGallery},
    {{"Dialog"}, Where::Any, DestroyBox},
    {{}, Where::Any, HideDialog},
};

// Back on the map.
const Row kMapBackTable[] = {
    {{"BunchPanel", "BunchPanel(Clone)"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::BunchPanelManager>(&dialog, "BunchPanelManager").CloseBunch();
     }},
    {{"Shop"}, Where::Any, CloseShop},
    {{"InstantHintBonusDialog", "PhotoHintBonusDialog"}, Where::Any, HintBonusBack},
    {{"NewCrossPromoPanel"}, Where::Any, CloseGallery},
    {{"Dialog"}, Where::Any, DestroyBox},
    {{}, Where::Any, HideDialog},
};

// Confirm, in every scene; a dialog not listed takes no confirm.
const Row kConfirmTable[] = {
    {{"RateDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::RatePanelManager>(&dialog, "RatePanelManager").Rate();
     }},
    {{"SuggestDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       On<keys::SuggestDialogManager>(&dialog, "SuggestDialogManager").ButtonOkPressed();
     }},
    {{"LastDialog", "InstantHintBonusDialog", "PhotoHintBonusDialog"},
     Where::Any,
     HintBonusDownload},
    {{"Dialog"}, Where::Any, DestroyBox},
    {{"ConfirmResetDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) {
       MenuButtonsIn(dialog).ClearPlayerPrefs(&dialog);
     }},
    {{"ConfirmExitDialog"},
     Where::Any,
     [](KeyInputManager&, SceneObject& dialog) { MenuButtonsIn(dialog).ExitButton(); }},
    {{"ConfirmDialog"}, Where::Any, OpenMap},
    {{"InfoPanel"}, Where::Any, NextBubble},
    {{"LootboxPanel"}, Where::Any, NextLootbox},
};

}  // namespace

// Exceptions stop here: the rest of this frame's routing is lost, what already ran stays done, and
// the next frame starts afresh.
void KeyInputManager::Update() {
  try {
    Route();
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugOut(std::string("KeyInputManager : routing stopped: ") + e.what());
  }
}

// The checks run in this order until one answers true. A check that acted may still answer false;
// then other keys of the same frame are handled too, each check reading the current dialog anew.
void KeyInputManager::Route() {
  if (Back() || Confirm() || Fire() || Space()) return;
  GamepadButtons();
}

// Each check calls this once its key is seen and before any other action, so while the prescript
// runs those keys only move the story on. It throws if the story player is missing.
bool KeyInputManager::PrescriptTest() {
  auto* app = AppController::Instance.get();
  if (!app || !app->prescriptInProgress) return false;
  Live<keys::LoadSceneAnimationController>("LoadSceneAnimationController").MoveToNextKeypoint();
  return true;
}

// What a key does when no dialog takes it: the start screen begins loading the next scene, and
// both it and the loading screen skip the story. Other scenes ignore it, and missing objects are
// passed over without an error.
void KeyInputManager::SkipAction() {
  // Read once before StartLoadNextScene, so the test below does not depend on what that call does
  // to the active scene.
  bool startScreen = HelpFunctions::IsPreMenu();
  if (startScreen)
    if (auto* premenu = LiveInstance<keys::PremenuManager>::Get()) premenu->StartLoadNextScene();
  if (!startScreen && !HelpFunctions::IsLoadingScreen()) return;
  auto* panel = SceneObject::Find("AnimationPanel");
  if (auto* story = panel ? panel->GetComponent<keys::LoadScreenController>() : nullptr)
    story->SkipStory();
}

// The scene picks the table: a location, the start screen and the loading screen share kBackTable,
// and the map has its own. With no dialog open, a location calls Menu, the start screen loads the
// next scene, the loading screen does nothing and the map opens its exit dialog.
bool KeyInputManager::Back() {
  auto& in = Keys();
  if (!in.GetKeyUp(Key::Escape) && !in.GetButtonUp("Gamepad_B") && !in.GetButtonUp("Cancel"))
    return false;
  if (PrescriptTest()) return true;
  auto* dialog = currentActiveDialog.get();
  bool location = HelpFunctions::IsPlayLevel();
  if (location || HelpFunctions::IsPreMenu() || HelpFunctions::IsLoadingScreen()) {
    if (location && !dialog)
      Live<keys::GameButtonsPanel>("GameButtonsPanel").Menu();
    else if (auto* premenu = LiveInstance<keys::PremenuManager>::Get();
             premenu && HelpFunctions::IsPreMenu() && !dialog)
      premenu->StartLoadNextScene();
    else if (dialog)
      RunTable(kBackTable, *this, *dialog);
    return false;
  }
  if (dialog) {
    RunTable(kMapBackTable, *this, *dialog);
    return false;
  }
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* holder = canvas ? canvas->GetComponent<keys::MainMenuObjectHolder>() : nullptr;
  if (auto* exitPanel = holder ? holder->confirmExitPanelObject() : nullptr) {
    ActivateDialog(exitPanel);
    // Ends the frame, so a Return released together with Back cannot answer the dialog that has
    // just opened.
    return true;
  }
  return false;
}

bool KeyInputManager::Confirm() {
  if (!Keys().GetKeyUp(Key::Return)) return false;
  if (PrescriptTest()) return true;
  auto* dialog = currentActiveDialog.get();
  // In the menu with no dialog open, Return presses play and ends the frame; without a
  // "PlayButton" it goes on to SkipAction.
  if (!dialog && HelpFunctions::IsMenu())
    if (auto* play = SceneObject::Find("PlayButton")) {
      On<keys::MenuButtons>(play, "MenuButtons").PlayButton();
      return true;
    }
  if (dialog)
    RunTable(kConfirmTable, *this, *dialog);
  else
    SkipAction();
  return false;
}

// Acts when the button goes down, while the other checks wait for the release. With a dialog open,
// only "InfoPanel" responds.
bool KeyInputManager::Fire() {
  if (!Keys().GetButtonDown("Fire1")) return false;
  if (PrescriptTest()) return true;
  auto* dialog = currentActiveDialog.get();
  if (!dialog)
    SkipAction();
  else if (dialog->name() == "InfoPanel")
    NextBubble(*this, *dialog);
  return false;
}

// An open dialog leaves Space without effect, since no table serves it.
bool KeyInputManager::Space() {
  if (!Keys().GetKeyUp(Key::Space)) return false;
  if (PrescriptTest()) return true;
  if (!isDialogOpened()) SkipAction();
  return false;
}

void KeyInputManager::GamepadButtons() {
  auto& in = Keys();
  // Asked again for each button, because an earlier action may have opened a dialog; the remaining
  // buttons then get null and do nothing. It also gives null outside a location, while the gamepad
  // buttons are blocked, or when no panel is alive.
  auto panel = [this]() -> keys::GameButtonsPanel* {
    auto* app = AppController::Instance.get();
    if (!app || app->gamepadButtonsBlocked || !HelpFunctions::IsPlayLevel() || isDialogOpened())
      return nullptr;
    return LiveInstance<keys::GameButtonsPanel>::Get();
  };
  // The menu button is ignored while the scroll bar moves.
  if (in.GetButtonUp("Gamepad_Menu"))
    if (auto* p = panel(); p && !p->scrollBarMoves()) p->Menu();
  if (in.GetButtonUp("Gamepad_B"))
    if (auto* p = panel(); p && p->drawerIsOpen() && !p->scrollBarMoves()) p->Menu();
  if (in.GetButtonUp("Gamepad_X"))
    if (auto* p = panel()) p->HintButton();
  // Takes effect only while the scene has an object named "Scope".
  if (in.GetButtonUp("Gamepad_Y"))
    if (auto* p = panel(); p && SceneObject::Find("Scope")) p->OnButtonClickScope();
}

}  // namespace hr
