/*
 * Opens and closes the gallery dialog and sends the player on to a promoted game's page.
 * PressOpenButton starts OpenPanel, which after a short wait activates the dialog, hides the other
 * canvases and adjusts the cameras; PressCloseButton takes those steps back. The buttons carry
 * separate instances, so the saved depth of the main camera is static: the instance that opens
 * stores it and the one that closes reads it. Canvases and cameras come from each instance's own
 * handles, so both ends need the same ones wired.
 */
#include "services/NewCrossPromoManager.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/TAGsManager.h"
#include "hud/ExtraHintPanelManager.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/GameButtonsScrollBar.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(NewCrossPromoManager);

namespace {

const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<NewCrossPromoManager>("NewCrossPromoManager", "PressOpenButton",
                                            &NewCrossPromoManager::PressOpenButton);
  UiActions::Register<NewCrossPromoManager>("NewCrossPromoManager", "PressCloseButton",
                                            &NewCrossPromoManager::PressCloseButton);
  // This action carries the game's id as an argument, so it finds the component on the pressed
  // object itself and does nothing where there is none.
  UiActions::Register("NewCrossPromoManager", "PressPromoButton",
                      [](SceneObject& o, std::string_view id) {
                        if (auto* m = o.GetComponent<NewCrossPromoManager>())
                          m->PressPromoButton(id);
                      });
  return true;
}();

// The player reaches the gallery from the second location on.
constexpr int kFirstGalleryLevel = 3;

bool DifferencesRun() {
  return GameLogicRegistry::Flags(GameLogicRegistry::Slot::Difference) != nullptr;
}

}  // namespace

void NewCrossPromoManager::Fields(FieldVisitor& f) {
  f("thisPanel", thisPanel);
  f("dialogCanvas", dialogCanvas);
  f("guiCanvas", guiCanvas);
  f("PopupCanvas", PopupCanvas);
  f("BackCanvas", BackCanvas);
  f("LevelCanvas", LevelCanvas);
  f("promoCamera", promoCamera);
}

void NewCrossPromoManager::Start() {
  // With promotion switched off, every object carrying this component hides, whatever its name or
  // the player's progress.
  if (!HelpFunctions::GetBoolConfig(TAGsManager::showPromo)) {
    gameObject().SetActive(false);
    return;
  }
  const auto& name = gameObject().name();
  auto* app = AppController::Instance.get();
  // A highest played level of 2 hides these two buttons and 3 keeps them. Without an app
  // controller there is no level to compare, and they stay.
  if ((name == "CornerButton" || name == "Gallery") && app &&
      app->MaxPlayedLevel() < kFirstGalleryLevel)
    gameObject().SetActive(false);
}

void NewCrossPromoManager::PressOpenButton() {
  // A second tap while it opens, or on a dialog already open, would open it twice.
  auto* panel = thisPanel.get();
  if (opening_ || (panel && panel->activeInHierarchy())) return;
  opening_ = true;
  AnalyticsLink::LogEvent("OpenGallery", {{"LevelName", HelpFunctions::GetSceneName(-1)}});
  StartSequence(OpenPanel());
}

Sequence NewCrossPromoManager::OpenPanel() {
  co_await Wait::Seconds(0.1f);
  // From here the active panel takes over from the flag as the guard against a second opening;
  // nothing suspends between this line and the activation.
  opening_ = false;
  if (auto* dialogs = KeyInputManager::Instance.get(); dialogs && thisPanel)
    dialogs->ActivateDialog(thisPanel.get());
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayMenuButton();
  ShowCanvases(false);
  if (auto* camera = promoCamera.get()) {
    camera->SetActive(true);
  } else if (auto* main = DifferencesRun() ? Camera::main() : nullptr) {
    // The depth is saved once per opening: if this ran twice without a close, a second save would
    // store the lowered -1 and the close could not bring back the scene's own value.
    if (!depthFound_) depthFound_ = main->depth;
    main->depth = -1;
  }
  CloseDrawer();
}

// Puts the game's button drawer into its closed state, so that it does not stand open once the
// dialog is gone. A scene without the buttons panel has nothing to close.
void NewCrossPromoManager::CloseDrawer() {
  auto* panel = GameButtonsPanel::Instance.get();
  if (!panel) return;
  auto* fit = panel->GetComponent<GUIPanelResizer>();
  auto* strip = fit ? fit->ExtraHintPanel.get() : nullptr;
  if (strip && strip->activeInHierarchy())
    if (auto* link = strip->GetComponent<ExtraHintPanelManager>()) link->ClearExtraHint(true);
  panel->drawerOpen = false;
  auto* drawer = panel->drawer.get();
  // A drawer with an animator goes back through its idle trigger; the scroll bar closes the drawer
  // where there is no animator.
  if (auto* animator = drawer ? drawer->GetComponent<Animator>() : nullptr)
    animator->SetTrigger("idle");
  else if (auto* bar = GameButtonsScrollBar::Instance.get())
    bar->CloseDrawerInstantly();
}

void NewCrossPromoManager::PressCloseButton() {
  ShowCanvases(true);
  if (auto* camera = promoCamera.get()) {
    camera->SetActive(false);
  } else if (auto* main = DifferencesRun() ? Camera::main() : nullptr) {
    // What the scene had, rather than a fixed depth of its own.
    if (depthFound_) main->depth = *depthFound_;
  }
  // Cleared even when no depth was given back, so the next opening saves the depth of the camera
  // it finds then.
  depthFound_.reset();
  if (auto* dialogs = KeyInputManager::Instance.get(); dialogs && thisPanel)
    dialogs->DeactivateDialog(thisPanel.get(), false);
}

void NewCrossPromoManager::ShowCanvases(bool shown) {
  // A scene wires just the canvases it has; empty handles are skipped.
  for (auto* canvas : {dialogCanvas.get(), guiCanvas.get(), PopupCanvas.get(), BackCanvas.get(),
                       LevelCanvas.get()})
    if (canvas) canvas->SetActive(shown);
}

void NewCrossPromoManager::PressPromoButton(std::string_view currentPromoID) {
  const std::string link = HelpFunctions::GetPromoURLByID(currentPromoID);
  if (link.empty()) {
    BrelUtils::BrelDebugOut("ERROR:: no url to open");
    return;
  }
  BrelUtils::BrelDebugOut("Open rate url: " + link);
  // Logged after the link check, so a press that leads nowhere is not counted as a visit.
  AnalyticsLink::LogEvent("OpenGalleryCrossPromo",
                          {{"LevelName", HelpFunctions::GetSceneName(-1)},
                           {"LevelIndex", HelpFunctions::GetLocationIndex("")},
                           {"GameID", std::string(currentPromoID)}});
  HelpFunctions::OpenURL(link);
}

}  // namespace hr
