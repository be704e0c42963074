#include "meta/ModeButtonController.h"

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "meta/ChooseModePanel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace hr {

REGISTER_COMPONENT(ModeButtonController);

namespace {

void Show(const Handle<SceneObject>& h, bool shown) {
  if (auto* o = h.get()) o->SetActive(shown);
}

}  // namespace

void ModeButtonController::Fields(FieldVisitor& f) {
  f("gameType", gameType);
  f("buttonImage", buttonImage);
  f("selectedSprite", selectedSprite);
  f("nonselectedSprite", nonselectedSprite);
  f("background", background);
  f("lockPanel", lockPanel);
  f("lockImage", lockImage);
  f("x3starsImage", x3starsImage);
}

void ModeButtonController::CheckModeState(std::string_view levelName) {
  Show(lockPanel, false);
  Show(lockImage, false);
  // Every mode is open once the list was played: the mark tells an unlocked mode never tried.
  Show(x3starsImage, gameType != GameType::FindObject &&
                         HelpFunctions::GetPassCountForLevel(levelName, gameType) == 0);
}

void ModeButtonController::SetAsCurrent() {
  Show(background, true);
  if (auto* image = buttonImage.get()) image->sprite = selectedSprite;
}

void ModeButtonController::Deselect() {
  Show(background, false);
  if (auto* image = buttonImage.get()) image->sprite = nonselectedSprite;
}

void ModeButtonController::OpenSelectedLevel() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return;
  app->gameType = gameType;
  if (loadingInProcess) return;
  auto* chooser = gameObject().GetComponentInParent<ChooseModePanel>();
  if (!chooser) {
    BrelUtils::BrelDebugError("ModeButtonController : '" + gameObject().name() +
                              "' is in no play-mode chooser");
    return;
  }
  // The controller refuses a change while another one loads; only a change it took is this
  // button's one load, so a refused press leaves the button free for the next.
  bool free = !app->loadSceneInProgress;
  app->MoveToLevel(chooser->currentLevelIndex + 2, false, chooser->currentLevelName, false);
  loadingInProcess = free && app->loadSceneInProgress;
}

}  // namespace hr
