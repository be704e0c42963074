#pragma once
#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "scripting/LevelArt.h"

namespace hr {

class GUIParameters;

// Fits the level art "BackgroundArt" so that it covers the screen (a difference picture fits the
// height), at creation and on every screen-size change. Each fit scales the art's present size,
// so `zoom` is the change since the last fit and `cummulativeZoom` the product of all of them.
class LevelController : public Component, public LevelArt {
 public:
  float zoom = 0;
  float cummulativeZoom = 1;
  Rect level;
  float zoomWidth = 0;
  float zoomHeight = 0;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AdjustZooming();
  // The factor that covers a screen of `screen` pixels with art of `art` size; a difference
  // picture fits the height. 0 for an empty art or screen.
  static float CoverFactor(Vec2 screen, Vec2 art, bool heightOnly);

  float Zoom() const override { return zoom; }
  float CummulativeZoom() const override { return cummulativeZoom; }

 private:
  Sequence FitAfterAFrame();

  Subscription screenSizeChanged_;
  bool warnedEmpty_ = false;
};

}  // namespace hr
