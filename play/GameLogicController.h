#pragma once
#include "core/GameType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class GameLogicFind;
class GameLogicFindPair;
class GameLogicDifference;
class GameLogicPuzzle;

// Switches on the game-mode controller of the current play mode and readies the scene's canvases
// and cameras for it. Runs once, before the controllers' own creation steps.
class GameLogicController : public Component {
 public:
  static inline Handle<GameLogicController> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  // Greys every image under the canvas that is active and not fully transparent now.
  static void ApplyGrayscaleToCanvas(SceneObject* canvas, bool grayscaleMaterial);

  GameType currentGameType = GameType::FindObject;
  Handle<GameLogicFind> gameLogicFind;
  Handle<GameLogicFindPair> gameLogicFindPair;
  Handle<GameLogicDifference> gameLogicDifference;
  Handle<GameLogicPuzzle> gameLogicPuzzle;
  Handle<SceneObject> BackgroundCanvas, BackgroundCanvasLeft, BackgroundCanvasRight;
  Handle<SceneObject> LevelCanvas, LevelCanvasLeft, LevelCanvasRight;
  Handle<SceneObject> Camera, CameraLeft, CameraRight;
  bool grayscaleMaterial = true;

 private:
  // Switches the slot's controller on; an empty slot is logged.
  template <class T>
  bool SwitchOn(const Handle<T>& slot, const char* slotName);
  void PrepareSingleCanvas();
  void HideSplitCanvases();
};

}  // namespace hr
