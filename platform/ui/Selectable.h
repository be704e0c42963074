#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace hr {

class Graphic;
class Selectable;

enum class SelectableTransition { None, ColorTint };
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  void Fields(FieldVisitor& f);
  Color ColorOf(SelectionState s) const;
};

// Automatic finds the nearest selectable in the direction; Explicit uses the four links.
struct Navigation {
  NavigationMode mode = NavigationMode::Automatic;
  Handle<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  void Fields(FieldVisitor& f);
};

// Base of the widgets a player presses or moves between with keys and pads: tracks hover, press
// and selection, tints its target graphic, and answers navigation. It is interactable only when
// its own flag and every CanvasGroup above it allow.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Navigation navigation;
  Handle<Graphic> targetGraphic;  // the graphic on this object when not set

  ~Selectable() override;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // True while the widget takes typed keys (an input field being edited); navigation then waits.
  virtual bool capturesKeyboard() const { return false; }

  void Select();
  Selectable* FindSelectable(Vec2 worldDirection) const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  // Enabled selectables on active objects, in the order they were enabled.
  static const std::vector<Selectable*>& allSelectables();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;

 protected:
  // Shows the pressed state for a moment, as a keyboard submit does.
  void FlashPressed();
  void RefreshState(bool instant);
  // The selectable's rect in world space (a point when it has none).
  Rect worldRect() const;

 private:
  void Navigate(Selectable* next);
  friend class SelectableRegistry;

  std::size_t registrySlot_ = static_cast<std::size_t>(-1);

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  float pressedUntil_ = -1;
  SelectionState shown_ = SelectionState::Normal;
  bool stateShown_ = false;
  // What the shown state was worked out from, so a frame with no change costs no parent walk.
  bool seenInteractable_ = true;
  uint64_t seenGroups_ = 0;
};

}  // namespace hr

HR_ENUM_NAMES(hr::SelectableTransition, "None", "ColorTint");
HR_ENUM_NAMES(hr::NavigationMode, "None", "Horizontal", "Vertical", "Automatic", "Explicit");
