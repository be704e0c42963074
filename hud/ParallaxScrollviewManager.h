#pragma once
#include <vector>

#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "scripting/Panorama.h"

namespace hr {

class CanvasScaler;
class GUIParameters;

// One parallax layer of a panorama: a strip in front of or behind the main one that follows the
// main scroll panel `speed` times as fast, and wraps and rescales its own objects as the main
// strip does, every horizontal distance multiplied by its speed.
class ParallaxScrollviewManager : public Component, public ParallaxLayer {
 public:
  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ResetObjectsPosition();
  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);
  void CalculateOffset();
  // Puts the main panel where this layer's position says it is.
  void MoveMainScrollPanel();
  float GetLevelPanelOffset(float anchorRelativePositionMultiplier) const;

  SceneObject* ScrollPanel() const override { return scrollPanel.get(); }
  float Offset() const override { return offset; }
  float KZoom() const override { return kZoom; }
  Vec2 SizeBG() const override { return sizeBG; }

  float parallaxValue = 0;
  bool pauseScrolling = false;
  float offset = 0;
  float speed = 1.1f;
  float kZoom = 1;
  Handle<SceneObject> scrollPanel;
  std::vector<Handle<SceneObject>> buttonsArray;
  Handle<SceneObject> center;
  Vec2 sizeBG{};
  std::vector<float> distance;
  float currentZoom = 0;
  float deviceHeight = 0;
  float deviceWidth = 0;
  float currentScaleFactor = 0;
  Handle<SceneObject> MainLevelPanel;
  Handle<CanvasScaler> scaler;
  Handle<SceneObject> mainScrollPanel;
  std::vector<Vec2> buttonsStartPosition;
  std::vector<Vec2> sizeStartValue;
  bool currentScreenState = false;

 private:
  Sequence Rescale();

  Subscription screenSizeChanged_;
};

}  // namespace hr
