/*
 * Keeps one lasting record per mouse button or finger and drives it through each frame: locate
 * what lies under the pointer, update hover, then press, drag and release. Touches replace the
 * mouse for a frame in which both report. Press picks the pressed object and the drag target and
 * stores them in the record; Drag and Release act on those stored targets rather than on what is
 * under the pointer by then. Locate has to run first, since the later steps read its position,
 * delta and ray-cast result.
 */
#include "platform/ui/EventSystemPointers.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Handlers.h"

namespace hr {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// Finds the nearest object that is a or b itself or an ancestor of both. Null when either is null
// or they share no ancestor.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  for (auto* x = a; x; x = x->parent())
    for (auto* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

bool PastThreshold(const PointerEventData& e, int threshold) {
  if (!e.useDragThreshold) return true;
  Vec2 d = e.position - e.pressPosition;
  // Comparing squares avoids a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
  // passes.
  return d.x * d.x + d.y * d.y >= float(threshold) * float(threshold);
}

}  // namespace

PointerEventData* EventSystemPointers::Get(int pointerId) const {
  auto it = data_.find(pointerId);
  return it == data_.end() ? nullptr : it->second.get();
}

PointerEventData& EventSystemPointers::Data(int pointerId, Vec2 position) {
  // Indexing creates an empty slot for an unknown id. Records are not erased afterwards, so the
  // reference ProcessMouse holds to the left button stays valid while the other two are added.
  auto& slot = data_[pointerId];
  if (!slot) {
    slot = std::make_unique<PointerEventData>(&system_);
    slot->pointerId = pointerId;
    slot->position = position;  // a new pointer has not moved yet
  }
  return *slot;
}

void EventSystemPointers::Process(const Input& input) {
  if (input.touchCount() > 0) return ProcessTouches(input);
  if (input.mousePresent()) ProcessMouse(input);
}

void EventSystemPointers::Locate(PointerEventData& e, Vec2 position) {
  e.Reset();
  // Must come before the position is overwritten, or the delta would come out as zero.
  e.delta = position - e.position;
  e.position = position;
  auto hits = system_.RaycastAll(position);
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystemPointers::ProcessMouse(const Input& input) {
  static constexpr int kIds[3] = {PointerEventData::kMouseLeft, PointerEventData::kMouseRight,
                                  PointerEventData::kMouseMiddle};
  Vec2 pos = input.mousePosition();
  auto& left = Data(kIds[0], pos);
  Locate(left, pos);
  left.scrollDelta = input.mouseScrollDelta();
  // Hover runs on the left button's record alone, so enter and exit are sent once for the mouse,
  // not once per button.
  Hover(left, left.pointerCurrentRaycast.gameObject.get());
  for (int b = 0; b < 3; ++b) {
    auto& e = Data(kIds[b], pos);
    // Right and middle copy the left button's motion and hit, which saves two more ray casts at
    // the same point.
    if (b > 0) {
      e.Reset();
      e.delta = left.delta;
      e.position = left.position;
      e.pointerCurrentRaycast = left.pointerCurrentRaycast;
    }
    // The index b serves as Input's button number, as the position in kIds and as the
    // PointerButton value, so the three orders must agree.
    e.button = static_cast<PointerButton>(b);
    if (input.GetMouseButtonDown(b)) Press(e);
    // Drag sits before Release so that movement in the final frame reaches the drag target before
    // its end-drag event.
    Drag(e);
    if (input.GetMouseButtonUp(b)) Release(e, false);
  }
  if (!left.IsScrolling()) return;
  Handlers::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject.get(),
                                             [&](IScrollHandler& h) { h.OnScroll(left); });
}

void EventSystemPointers::ProcessTouches(const Input& input) {
  for (int i = 0; i < input.touchCount(); ++i) {
    Touch t = input.GetTouch(i);
    auto& e = Data(t.fingerId, t.position);
    e.button = PointerButton::Left;
    e.scrollDelta = {};
    Locate(e, t.position);
    Hover(e, e.pointerCurrentRaycast.gameObject.get());
    if (t.phase == TouchPhase::Began) Press(e);
    Drag(e);
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    // A lifted finger no longer hovers anything.
    Release(e, t.phase == TouchPhase::Canceled);
    ExitAll(e);
  }
}

void EventSystemPointers::Press(PointerEventData& e) {
  SceneObject* hit = e.pointerCurrentRaycast.gameObject.get();
  e.eligibleForClick = true;
  e.dragging = false;
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  // Done before the pointer-down event, so an object that selects itself in OnPointerDown is not
  // deselected again by the same press.
  DeselectIfSelectionChanged(hit, e);

  SceneObject* pressed = Handlers::ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // With no pointer-down handler up the hierarchy, the nearest click handler becomes the pressed
  // object, so it can still be clicked.
  if (!pressed) pressed = Handlers::GetEventHandler<IPointerClickHandler>(hit);
  float now = Time::unscaledTime();
  // The window runs from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds count
  // 1, 2 and 3. A press that was lost to a drag leaves lastPress null and breaks the chain.
  bool repeat = pressed && pressed == e.lastPress.get() && now - e.clickTime < kDoubleClickSeconds;
  e.clickCount = repeat ? e.clickCount + 1 : 1;
  e.clickTime = now;
  e.pointerPress = pressed;
  e.rawPointerPress = hit;

  // Chosen once here and kept until release, so the drag goes on when the pointer leaves the
  // object.
  e.pointerDrag = Handlers::GetEventHandler<IDragHandler>(hit);
  if (auto* drag = e.pointerDrag.get())
    Handlers::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystemPointers::Drag(PointerEventData& e) {
  SceneObject* drag = e.pointerDrag.get();
  if (!drag || !e.IsPointerMoving()) return;
  // The threshold matters only for starting; once dragging, a return to the press point does not
  // stop the drag.
  if (!e.dragging && PastThreshold(e, system_.pixelDragThreshold)) {
    Handlers::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    e.eligibleForClick = false;  // a drag is never also a click
  }
  if (!e.dragging) return;
  // The pressed object loses the press to a drag handled elsewhere (a button in a scroll view).
  if (auto* pressed = e.pointerPress.get(); pressed && pressed != drag) {
    // Clearing the press afterwards means Release finds none, so this object does not get a second
    // pointer up.
    Handlers::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  Handlers::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystemPointers::Release(PointerEventData& e, bool canceled) {
  SceneObject* hit = e.pointerCurrentRaycast.gameObject.get();
  SceneObject* pressed = e.pointerPress.get();
  if (pressed)
    Handlers::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // Looked up from what is under the pointer now. Pressing one child of a button and releasing
  // over another still clicks the button; releasing outside it does not.
  SceneObject* clickTarget = Handlers::GetEventHandler<IPointerClickHandler>(hit);
  if (!canceled && e.eligibleForClick && pressed && pressed == clickTarget)
    Handlers::Execute<IPointerClickHandler>(pressed,
                                            [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  // The dragging flag is still set while OnEndDrag runs and is cleared just below.
  if (auto* drag = e.pointerDrag.get(); drag && e.dragging)
    Handlers::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  e.dragging = false;
  e.lastPress = pressed;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
}

void EventSystemPointers::Hover(PointerEventData& e, SceneObject* newEnter) {
  SceneObject* old = e.pointerEnter.get();
  if (newEnter && newEnter == old) return;
  // If the old object is gone its parents can't be walked, so the stored hovered list is used to
  // send the exits. pointerEnter is null afterwards, and the new object's whole parent chain is
  // entered.
  if (!newEnter || !old) ExitAll(e);
  if (!newEnter) return;
  // Objects from the common root upwards stay hovered and get no event. Moving from child B to
  // child C of A sends exit to B and enter to C, and nothing to A.
  SceneObject* root = CommonRoot(e.pointerEnter.get(), newEnter);
  for (auto* t = e.pointerEnter.get(); t && t != root; t = t->parent()) {
    Handlers::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    std::erase_if(e.hovered, [t](const Handle<SceneObject>& h) { return !h || h.get() == t; });
  }
  e.pointerEnter = newEnter;
  for (auto* t = newEnter; t && t != root; t = t->parent()) {
    Handlers::Execute<IPointerEnterHandler>(t,
                                            [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    e.hovered.emplace_back(t);
  }
}

void EventSystemPointers::ExitAll(PointerEventData& e) {
  // The list is taken out and the record reset before any handler runs, so handlers see a pointer
  // that hovers nothing and can't disturb the loop.
  auto hovered = std::move(e.hovered);
  e.hovered.clear();
  e.pointerEnter = nullptr;
  for (auto& h : hovered)
    if (auto* o = h.get())
      Handlers::Execute<IPointerExitHandler>(o,
                                             [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
}

// Clears the selection when the press lands outside the selected object's handler, empty space
// included. It does not select the new object; that is left to the handlers.
void EventSystemPointers::DeselectIfSelectionChanged(SceneObject* hit, PointerEventData& e) {
  if (Handlers::GetEventHandler<ISelectHandler>(hit) != system_.currentSelectedGameObject())
    system_.SetSelectedGameObject(nullptr, &e);
}

void EventSystemPointers::Clear() {
  for (auto& [id, e] : data_) {
    // Releasing as canceled still sends pointer up and end drag but suppresses the click. The
    // records themselves stay in the map, so Get keeps finding them.
    if (e->pointerPress || e->dragging) Release(*e, true);
    ExitAll(*e);
  }
}

}  // namespace hr
