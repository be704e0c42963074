#pragma once
#include <optional>

#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class GUIParameters;
class RectTransform;

// The free map's content rectangle inside its scroll view: fits its scale to the screen, zooms it
// with two fingers, and pans it with the axes and, after a short rest, from four edge strips. The
// scroll view drags it and keeps it within bounds.
class MapZoom : public Component {
 public:
  static constexpr float kEdgeDelay = 0.5f;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);

  void PointerEnterLeftEdgeTrigger();
  void PointerExitLeftEdgeTrigger();
  void PointerEnterRightEdgeTrigger();
  void PointerExitRightEdgeTrigger();
  void PointerEnterTopEdgeTrigger();
  void PointerExitTopEdgeTrigger();
  void PointerEnterBottomEdgeTrigger();
  void PointerExitBottomEdgeTrigger();
  Sequence CursorMoveDelay();

  struct ScaleRange {
    float minScale = 1, maxScale = 2, applied = 1;
  };
  // The fit for a screen and a map of these sizes; none when a size gives no aspect.
  static std::optional<ScaleRange> Fit(bool useScale, Vec2 screen, Vec2 map);

  float horizontalSpeed = 1000;
  float verticalSpeed = 1000;
  float currentScale = 1;
  bool useScale = true;
  int touchDelta = 16;
  float minScale = 1;
  float maxScale = 2;
  bool moveDelayed = false;
  bool moveLeft = false, moveRight = false, moveTop = false, moveBottom = false;
  float sensitivityX = 2000;
  float sensitivityY = 2000;
  float horizontalMove = 0;
  float verticallMove = 0;
  RectTransform* thisRT = nullptr;
  Handle<SceneObject> stand;
  Handle<SceneObject> menu;

 private:
  bool anyEdge() const { return moveLeft || moveRight || moveTop || moveBottom; }
  void AxisPan();
  void Pinch();
  void ApplyScale(float scale);
  Subscription screenSizeChanged_;
};

}  // namespace hr
