/*
 * Feeds one frame of input to the UI through whichever enabled event system is current. Enabled
 * systems sit in a shared list of handles and the last one does the work, so disabling it hands
 * control back to the one enabled before it. Update passes the input to the pointer half and then
 * to the navigation half; the two meet in the selection held here, which changes through
 * SetSelectedGameObject.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystemNavigation.h"
#include "platform/ui/EventSystemPointers.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Raycaster.h"

namespace hr {
namespace {

// Enabled event systems, oldest first; the last one is current.
std::vector<Handle<EventSystem>>& Enabled() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

bool OverSomething(const EventSystem& es, Vec2 p) { return !es.RaycastAll(p).empty(); }

}  // namespace

EventSystem::EventSystem()
    : pointers_(std::make_unique<EventSystemPointers>(*this)),
      navigation_(std::make_unique<EventSystemNavigation>(*this)) {}

EventSystem::~EventSystem() = default;

void EventSystem::Fields(FieldVisitor& f) {
  f("firstSelected", firstSelected);
  f("sendNavigationEvents", sendNavigationEvents);
  f("pixelDragThreshold", pixelDragThreshold);
  f("horizontalAxis", horizontalAxis);
  f("verticalAxis", verticalAxis);
  f("submitButton", submitButton);
  f("cancelButton", cancelButton);
  f("inputActionsPerSecond", inputActionsPerSecond);
  f("repeatDelay", repeatDelay);
}

EventSystem* EventSystem::current() {
  auto& list = Enabled();
  // Handles that have gone empty are dropped first, so the last entry left can be returned without
  // a further check.
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  return list.empty() ? nullptr : list.back().get();
}

void EventSystem::OnEnable() {
  auto& list = Enabled();
  // Removing this system before appending it keeps it in the list once and moves it to the end,
  // which makes it current.
  std::erase_if(list, [this](const Handle<EventSystem>& h) { return !h || h.get() == this; });
  list.emplace_back(this);
}

void EventSystem::OnDisable() {
  // Clear sends pointer up, end drag and exit events, and it runs while this system is still in
  // the list, so handlers can still find it through current().
  pointers_->Clear();
  auto& list = Enabled();
  std::erase_if(list, [this](const Handle<EventSystem>& h) { return !h || h.get() == this; });
}

void EventSystem::Start() {
  // A selection made before Start is kept; firstSelected fills in when there is none.
  if (auto* first = firstSelected.get(); first && !selected_) SetSelectedGameObject(first);
}

void EventSystem::Update() {
  if (current() != this) return;
  const Input& input = Input::Current();
  // Pointers go first because a press can clear or change the selection, and navigation must see
  // the result in the same frame.
  pointers_->Process(input);
  navigation_->Process(input);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  return Raycaster::RaycastAll(screenPoint);
}

bool EventSystem::IsPointerOverGameObject() const {
  const Input& input = Input::Current();
  for (int i = 0; i < input.touchCount(); ++i)
    if (OverSomething(*this, input.GetTouch(i).position)) return true;
  return input.mousePresent() && OverSomething(*this, input.mousePosition());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const Input& input = Input::Current();
  // All negative ids share the one mouse position, so -1, -2 and -3 give the same answer.
  if (pointerId < 0) {
    bool mouse = input.mousePresent() || input.touchCount() > 0;  // touches drive the mouse too
    return mouse && OverSomething(*this, input.mousePosition());
  }
  for (int i = 0; i < input.touchCount(); ++i) {
    Touch t = input.GetTouch(i);
    if (t.fingerId == pointerId) return OverSomething(*this, t.position);
  }
  return false;
}

PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
  return pointers_->Get(pointerId);
}

void EventSystem::SetSelectedGameObject(SceneObject* obj, BaseEventData* data) {
  // The flag turns away calls made from inside the handlers below, which would otherwise nest one
  // selection change in another.
  if (selecting_ || obj == selected_.get()) return;
  selecting_ = true;
  BaseEventData own(this);
  BaseEventData& e = data ? *data : own;
  if (auto* old = selected_.get())
    Handlers::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  // Set between the two events: OnDeselect handlers still see the old object as selected, OnSelect
  // handlers already see the new one.
  selected_ = obj;
  if (obj) Handlers::Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(e); });
  selecting_ = false;
}

REGISTER_COMPONENT(EventSystem);

}  // namespace hr
