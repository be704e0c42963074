#pragma once
#include <map>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace hr {

class Animator;
class CanvasGroup;
class PlaceKeysController;

// A repository entry: dragged, or tapped and then a slot tapped, it flies into a slot; dropped
// anywhere else, or tapped while it lies in a slot, it flies back to its cell.
class TransformKeys : public Component,
                      public IPointerDownHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  enum class ItemState { inSlot = 0, inRepository = 1, isDragging = 2, isMoving = 3 };

  // The key being handled: selected, dragged or flying.
  static inline Handle<TransformKeys> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  void OnPointerDown(PointerEventData& e) override { OnMouseDown(e); }
  void OnMouseDown(PointerEventData& e);
  void OnMouseDown();
  Sequence CheckDrag();
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData& e) override;
  void OnBeginDrag();
  void OnEndDrag();
  SceneObject* CheckDistance();
  void CheckTappedSlot();
  void SetPosition();
  void BackToStart();
  Sequence MoveToStart(Vec3 moveto, Handle<SceneObject> parent);
  void PauseCoroutines(bool value);

  int index = 0;
  std::string repoID;
  float TimeThreshold = 0.1f;
  SpriteRef startImage;
  SpriteRef activeImage;
  std::map<std::string, std::string, std::less<>> activeImagesBySlot;
  Handle<SceneObject> mouseOverPosition;
  Handle<SceneObject> closiestSlot;
  Handle<SceneObject> repoSlot;
  Handle<SceneObject> myCurrentPlace;
  Handle<Animator> RepositoryItemAnimator;
  bool isTargetable = true;
  bool isAnimated = false;
  Vec3 startPosKey;
  Handle<CanvasGroup> cvsGrp;
  SequenceHandle SafeMoveToStartAssync;
  ItemState currentState = ItemState::inRepository;

 private:
  void Lift();
  void TakeTaps(bool on);
  void Trigger(const char* name);
  bool AcceptedBy(const SceneObject* slot) const;
  // Empties the slot the key lies in and tells the rules it left.
  void Unplug(bool log);
  void PlaceInto(SceneObject& slot, bool lift);
  void StartFlight(Vec3 moveto, SceneObject* parent);
  void RecoverFromFailedFlight();
};

}  // namespace hr

HR_ENUM_NAMES(hr::TransformKeys::ItemState, "inSlot", "inRepository", "isDragging", "isMoving");
