#pragma once
#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "scripting/ZoomView.h"

namespace hr {

class CanvasScaler;
class Input;
class LevelController;
class ScrollRect;

// The zoom and pan of a level view, on its level canvas: the zoom is the canvas scaler's factor,
// the pan the position of the scroll view's content. Fixes the smallest zoom for the kind of
// scene, zooms by two fingers, pans by the axes and, after a delay, by the pointer resting in an
// edge band, keeps a difference picture inside its rectangle, scrolls to a point and zooms back
// out on request and on every screen-size change.
class ZoomCanvas : public Component, public ZoomView {
 public:
  float horizontalSpeed = 1500;
  float verticalSpeed = 1500;
  Handle<CanvasScaler> canScal;
  bool scrollIsEnabled = true;
  bool moveDelayed = false;
  bool moveTop = false, moveBottom = false, moveLeft = false, moveRight = false;
  int touchDelta = 16;                             // squared pixels
  float top = 0, bottom = 0, left = 0, right = 0;  // band edges, pixels, y up
  float bottomPanelHeight = 0;
  float currentWidth = 0, currentHeight = 0;
  float minScale = 0;
  float sensitivityX = 400, sensitivityY = 400;
  float horizontalMove = 0, verticallMove = 0;
  Handle<SceneObject> endScreen;
  Handle<SceneObject> scrollContent;
  Rect boundary{};  // content units
  Vec2 canvasSize{};

  void Fields(FieldVisitor& f) override;
  void Update() override;
  void OnDestroy() override;

  // Screen-size change and the rule action: back to the centre and the smallest zoom.
  void AdjustZooming() override;
  void ZoomOut(float time) override;
  void ScrollCanvasToPosition(Vec2 targetPosition);
  void SetScaleFactor(float scale);
  float ScaleFactor() const;
  void SetScrollEnabled(bool value);
  void CalculateMinScale();
  void CheckLeftBoundary();
  void CheckRightBoundary();

  // The smallest zoom of a scene kind: screen aspect `aspect`, art of `art` size, the panel's
  // `minZoom`, and (one-picture scenes) the share of the canvas width the scroll view spans.
  static float MinScaleFor(float aspect, Vec2 art, float minZoom, bool difference, float span);
  // A pinch result kept between the smallest zoom and the largest (never below the smallest).
  float ClampPinch(float scale) const;
  // True once the first frame's set-up ran.
  bool isSetUp() const { return setUp_; }

 private:
  void SetUp();
  void ReadScreen();
  void ResetBands();
  void TrackTouches(const Input& input) const;
  void Bands(const Input& input);
  void AxisPan(const Input& input, float dt);
  void Pinch(const Input& input, float dt);
  bool EndScreenShown() const;
  bool AnyFlag() const { return moveTop || moveBottom || moveLeft || moveRight; }
  ScrollRect* View() const;
  LevelController* Art() const;
  RectTransform* Content() const;
  Vec2 WithinView(Vec2 target) const;
  Vec2 VisibleExtent(float scale) const;
  void RecomputeBoundary();
  float ClampLeft(float p) const;
  float ClampRight(float p) const;
  Sequence CursorMoveDelay();
  Sequence ScrollToPosition(Vec2 targetPosition);
  Sequence ZoomToOrigine(float zoomingTime);

  Subscription screenSizeChanged_;
  bool setUp_ = false;
};

}  // namespace hr
