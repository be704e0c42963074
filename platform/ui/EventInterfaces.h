/*
 * Declares one small interface per UI event, so a component states what it handles by what it
 * inherits, as Button does for clicks and submits. Each interface has a single pure virtual
 * method, which a component must override before it can be instantiated. Pointer, drag and scroll
 * events pass PointerEventData; selection, submit and cancel pass BaseEventData; moves pass
 * AxisEventData.
 */
#pragma once

namespace hr {

// Forward declarations are enough for reference parameters; a handler that reads the event needs
// the full definition.
class BaseEventData;
class PointerEventData;
class AxisEventData;

// Components inherit the handlers they want; the event system finds them with dynamic_cast, on the
// hit object or, for press, click, drag and scroll, on its nearest parent that has one.
class IPointerEnterHandler {
 public:
  // The virtual destructor makes deleting through an interface pointer run the component's own
  // destructor; the interfaces below do the same.
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

// The interface does not say which button was used, so a handler that cares tests e.button, as
// Button does.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};

class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& e) = 0;
};

class ICancelHandler {
 public:
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(BaseEventData& e) = 0;
};

class IMoveHandler {
 public:
  virtual ~IMoveHandler() = default;
  virtual void OnMove(AxisEventData& e) = 0;
};

}  // namespace hr
