#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace hr {

class EventSystemPointers;
class EventSystemNavigation;

// Turns hr::Input into UI events once a frame in its Update: pointer enter/exit/down/up/click,
// drags and scrolls from the mouse or touches (touches win when both report, so a simulated mouse
// does not double them), and select/move/submit/cancel for the selected object from the keyboard
// and gamepads. Only the current event system (the one enabled last) does anything.
class EventSystem : public Component {
 public:
  EventSystem();
  ~EventSystem() override;

  Handle<SceneObject> firstSelected;
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Not "Fire1": that one is also a tap, and a tap is no submit.
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10;
  float repeatDelay = 0.5f;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  static EventSystem* current();

  // Screen pixels, y down; top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // Is any pointer (the mouse, or a touch) over a ray-cast target right now?
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
  // The data of a pointer seen so far (mouse -1/-2/-3, fingers by id); null for one never seen.
  PointerEventData* GetPointerEventData(int pointerId) const;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one; re-entrant calls are ignored.
  void SetSelectedGameObject(SceneObject* obj, BaseEventData* data = nullptr);
  bool alreadySelecting() const { return selecting_; }

 private:
  std::unique_ptr<EventSystemPointers> pointers_;
  std::unique_ptr<EventSystemNavigation> navigation_;
  Handle<SceneObject> selected_;
  bool selecting_ = false;
};

}  // namespace hr
