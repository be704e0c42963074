/*
 * Sets the scene up for one game mode as it awakes: it takes the mode from the AppController, or
 * FindObject without one, enables the matching logic component and adjusts canvases and cameras.
 * The modes played on a single canvas break out of the switch in Awake and share the two calls
 * after it. Difference and Puzzle return early because they need a different set of canvases.
 */
#include "play/GameLogicController.h"

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"

namespace hr {

REGISTER_COMPONENT(GameLogicController);

namespace {

// Components the HUD brings later, switched off by their registered name.
void SwitchOffNamed(SceneObject* root, std::string_view typeName) {
  if (!root) return;
  for (auto* c : root->GetComponentsInChildren<Component>(true))
    if (ComponentRegistry::NameOf(*c) == typeName) c->setEnabled(false);
}

void Hide(const Handle<SceneObject>& h) {
  if (auto* o = h.get()) o->SetActive(false);
}

}  // namespace

void GameLogicController::Fields(FieldVisitor& f) {
  f("gameLogicFind", gameLogicFind);
  f("gameLogicFindPair", gameLogicFindPair);
  f("gameLogicDifference", gameLogicDifference);
  f("gameLogicPuzzle", gameLogicPuzzle);
  f("BackgroundCanvas", BackgroundCanvas);
  f("BackgroundCanvasLeft", BackgroundCanvasLeft);
  f("BackgroundCanvasRight", BackgroundCanvasRight);
  f("LevelCanvas", LevelCanvas);
  f("LevelCanvasLeft", LevelCanvasLeft);
  f("LevelCanvasRight", LevelCanvasRight);
  f("Camera", Camera);
  f("CameraLeft", CameraLeft);
  f("CameraRight", CameraRight);
  f("grayscaleMaterial", grayscaleMaterial);
}

// Enables the component in the slot. An unset slot is logged with its name and the mode, and the
// false result tells the caller not to use it.
template <class T>
bool GameLogicController::SwitchOn(const Handle<T>& slot, const char* slotName) {
  auto* controller = slot.get();
  if (!controller) {
    BrelUtils::BrelDebugError(std::string("GameLogicController : ") + slotName +
                              " is not set for mode " + std::string(GameTypeName(currentGameType)));
    return false;
  }
  controller->setEnabled(true);
  return true;
}

void GameLogicController::PrepareSingleCanvas() {
  if (auto* level = LevelCanvas.get()) {
    if (auto* canvas = level->GetComponent<Canvas>())
      canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    SwitchOffNamed(level, "PuzzleResiser");
  }
}

void GameLogicController::HideSplitCanvases() {
  Hide(BackgroundCanvasLeft);
  Hide(BackgroundCanvasRight);
  Hide(LevelCanvasLeft);
  Hide(LevelCanvasRight);
  Hide(CameraLeft);
  Hide(CameraRight);
}

void GameLogicController::Awake() {
  Instance = this;
  // The callback reads the field at each call, so it can be registered before the mode is assigned
  // below.
  GameLogicRegistry::RegisterModeSource(*this, [this] { return currentGameType; });
  auto* app = AppController::Instance.get();
  currentGameType = app ? app->gameType : GameType::FindObject;
  int mode = static_cast<int>(currentGameType);
  // A value outside the known modes, such as 6, leaves canvases and logic components as the scene
  // set them.
  if (mode < 0 || mode > 5) return;
  switch (currentGameType) {
    case GameType::FindObject:
    case GameType::Pair: SwitchOn(gameLogicFind, "gameLogicFind"); break;
    case GameType::FindObjectByImage:
      // The result guards the dereference, as the slot may be unset.
      if (SwitchOn(gameLogicFind, "gameLogicFind")) gameLogicFind->isFindImage = true;
      break;
    case GameType::DarkMode:
      SwitchOn(gameLogicFind, "gameLogicFind");
      ApplyGrayscaleToCanvas(LevelCanvas.get(), grayscaleMaterial);
      break;
    case GameType::Difference:
      SwitchOn(gameLogicDifference, "gameLogicDifference");
      // The member Camera hides the class of the same name here, hence the qualified hr::Camera.
      // The low depth puts this camera beneath those with a higher one.
      if (auto* cam = Camera.get())
        if (auto* c = cam->GetComponent<hr::Camera>()) c->depth = -20;
      Hide(BackgroundCanvas);
      Hide(LevelCanvas);
      // Leaves before HideSplitCanvases, since this mode plays on the left and right canvases.
      return;
    case GameType::Puzzle:
      SwitchOn(gameLogicPuzzle, "gameLogicPuzzle");
      if (auto* level = LevelCanvas.get()) {
        SwitchOffNamed(level, "ZoomCanvas");
        SwitchOffNamed(level, "LevelController");
        if (auto* scaler = level->GetComponent<CanvasScaler>()) {
          scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
          // Scaling follows the size of the puzzle; with no puzzle in the slot, the scaler keeps
          // its own reference resolution.
          if (auto* puzzle = gameLogicPuzzle.get()) scaler->referenceResolution = puzzle->levelSize;
          scaler->matchWidthOrHeight = 1;
        }
      }
      Hide(BackgroundCanvas);
      HideSplitCanvases();
      return;
  }
  PrepareSingleCanvas();
  HideSplitCanvases();
}

// Inside this method grayscaleMaterial is the bool parameter, not the field. Passing false turns
// the effect off again.
void GameLogicController::ApplyGrayscaleToCanvas(SceneObject* canvas, bool grayscaleMaterial) {
  if (!canvas) return;
  // Fully transparent images are passed over and keep whatever setting they had.
  for (auto* image : canvas->GetComponentsInChildren<UIImage>(false))
    if (image->color.a != 0) image->grayscale = grayscaleMaterial;
}

}  // namespace hr
