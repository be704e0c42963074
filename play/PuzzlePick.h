#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace hr {

class GameLogicPuzzle;
class RectTransform;

// One piece of the picture puzzle: dragged onto another piece the two exchange places, tapped it
// turns by one step; after every move or turn it tells the puzzle whether it is home and upright.
class PuzzlePick : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler {
 public:
  // The piece being dragged.
  static inline Handle<PuzzlePick> Instance;

  void Awake() override;
  void Update() override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData&) override {}
  void BeginDrag();

  void PuzzlePush();
  void RotatePuzzle();
  void MoveToPosition(Vec3 target);
  void CheckPosition();
  Sequence DisableAtStart();
  Sequence MoveRotate();
  Sequence MoveTo(Vec2 target);

  // The angle about the screen axis as read back, 0 to 360.
  float Angle() const;
  bool IsUpright() const;
  bool IsHome() const;
  Vec2 position() const;
  void setPosition(Vec2 p);

  Handle<SceneObject> mouseOverPosition;
  Vec2 startPosition;
  bool isSwapable = false;
  bool isSwapableAndRotating = false;
  bool isDragging = false;
  bool pushButton = false;
  bool checkPress = false;
  bool isTargetable = true;
  Vec2 startMovingPosition;
  Handle<SceneObject> rectBackground;
  Handle<GameLogicPuzzle> logic;

 private:
  bool RotateOnly() const { return !isSwapable && !isSwapableAndRotating; }
  void PickUp();
  void SetHittable(bool on);
  void Drop();
  void Lift();
  void FlyBack();
  void SetFlag(bool rotation, bool value);
  // Where the pointer is, on screen (y down).
  static Vec2 PointerPosition();
};

}  // namespace hr
