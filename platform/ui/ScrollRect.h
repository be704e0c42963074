#pragma once
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

class PointerEventData;
class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: dragging moves `content` inside `viewport` (this object's rect when not set) by
// the pointer's movement in canvas units; after release it coasts with inertia and, when Elastic,
// springs back inside the view. Positions are the content's anchoredPosition.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Handle<SceneObject> content;
  Handle<SceneObject> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  Vec2 velocity;  // content units per second

  UiEvent<Vec2> onValueChanged;  // the normalized position, once a frame when it moved
  UiEvent<const PointerEventData&> onBeginDrag;
  UiEvent<const PointerEventData&> onEndDrag;
  std::vector<UiActionCall> onBeginDragCalls;  // wired in scene files
  std::vector<UiActionCall> onEndDragCalls;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // 0..1 per axis: 0 shows the left/bottom end of the content, 1 the right/top end.
  Vec2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedAxis(0); }
  void setHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedAxis(1); }
  void setVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // How far past the edge a stretch of `overStretch` shows, for a view `viewSize` long.
  static float RubberDelta(float overStretch, float viewSize);
  // Critically damped approach of `target`; `speed` is carried between calls.
  static float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt);

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  SceneObject* viewObject() const;
  RectTransform* contentRect() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in view space, grown to the view's size when smaller
  // The move (view space) that brings content shifted by `delta` back inside the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  Vec2 ViewToContent(Vec2 v) const;
  Vec2 ContentToView(Vec2 v) const;
  void SetContentPosition(Vec2 anchored);
  float NormalizedAxis(int axis) const;
  void SetNormalizedAxis(float value, int axis);
  void Coast(float dt);
  void UpdateScrollbars();

  bool dragging_ = false;
  Vec2 pointerStart_;  // view space
  Vec2 contentStart_;
  Vec2 prevPosition_;
  bool hasPrev_ = false;
  Subscription hBar_, vBar_;
};

}  // namespace hr

HR_ENUM_NAMES(hr::MovementType, "Unrestricted", "Elastic", "Clamped");
