#pragma once
#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class GUIParameters;
class GUIPanelResizer;

// The in-scene drawer that slides out of the bottom panel beside the menu button, with the way
// back to the map and the time jump; on its tutorial scene it introduces both with bubbles.
// Whether it is open is the panel's `drawerOpen`; the drawer only places and moves itself.
class GameButtonsScrollBar : public Component {
 public:
  static inline Handle<GameButtonsScrollBar> Instance;

  // One movement step a frame covers at most this many units.
  static constexpr float kStep = 30;
  static constexpr float kShakeSeconds = 3;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OpenOrCloseDrawer(bool open);
  void CloseDrawerInstantly();
  Sequence MovePanel(float targetY);
  void MapInGame();
  void JumpTimeInGame();
  bool ShakeDisplay(SceneObject* display);
  void MoveToNextLvl();
  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);
  Sequence AdjustZoomingCoroutine();
  Sequence MapInfoCoroutine();

  // Where the drawer rests, in its anchored y.
  float OpenY() const;
  float ClosedY() const;
  bool isMoving() const { return move_.IsRunning(); }

  float centerOfPanelRelativeToMenuButtonSize = 0.5f;
  float panelSizeRelativeToMenuButtonSize = 0.5f;
  float panelStartPositionRelativeToMenuButtonSize = 0;
  Handle<SceneObject> rect1;
  Handle<SceneObject> rect2;
  Handle<SceneObject> mapInfo;
  Handle<SceneObject> timeJumpInfo;
  bool isMovingToNextLevel = false;
  bool startEnds = false;
  bool readyToSkip = false;

 private:
  void Place(float y);
  void CloseTutorial();

  Subscription screenSizeChanged_;
  // One movement at a time: a new one, or an instant close, stops the one under way.
  SequenceHandle move_;
  // One jump per scene: the route moves on once however often the button is pressed.
  bool jumping_ = false;
};

}  // namespace hr
