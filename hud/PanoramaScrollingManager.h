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

// The mark of a panorama scene, on "LevelPanel": its art is a strip that repeats sideways without
// end. Scrolls the panel with the axes, keeps it within the vertical freedom the zoom leaves,
// moves every registered object by one period when it drifts half a period from the view's
// centre, and rescales them when the level art's zoom changes.
class PanoramaScrollingManager : public Component, public Panorama {
 public:
  // Empty when the scene is no panorama, and again once the manager went with its scene.
  static inline Handle<PanoramaScrollingManager> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);
  void CalculateOffset();

  float Offset() const override { return offset; }
  float GetLevelPanelOffset(float anchorRelativePositionMultiplier) const override;

  float offset = 0;
  float horizontalSpeed = 1500;
  float verticalSpeed = 1500;
  Handle<SceneObject> scrollPanel;
  std::vector<Handle<SceneObject>> buttonsArray;
  Handle<SceneObject> center;
  Vec2 sizeBG{};
  std::vector<float> distance;
  float kZoom = 1;
  float currentZoom = 0;
  float currentScaleFactor = 0;
  Handle<CanvasScaler> scaler;
  std::vector<Vec2> buttonsStartPosition;
  std::vector<Vec2> sizeStartValue;
  bool firstTime = true;
  Handle<SceneObject> endScreen;

 private:
  Sequence Rescale();

  Subscription screenSizeChanged_;
  bool removed_ = false;
};

}  // namespace hr
