/*
 * Keeps a list of enabled widgets, works out which state each shows, and finds the neighbour a
 * move leads to. Pointer and selection events set flags and call RefreshState, which picks a state
 * by priority and starts a colour fade; Update catches the changes that come without an event.
 * OnMove follows an explicit link or scores the list through FindSelectable, and Navigate selects
 * the result. OnEnable and OnDisable keep the list and flags in step, so an override has to call
 * them.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace hr {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Enabled selectables in enabling order. A removal leaves a hole that the next reader closes, so
// destroying a screenful of buttons stays linear.
class SelectableRegistry {
 public:
  // Closing the holes first spares readers from null entries. The result is the live list:
  // enabling a selectable during a walk can reallocate it, and disabling one puts a null in it.
  static std::vector<Selectable*>& List() {
    auto& r = Get();
    if (r.holes_ > 0) r.Compact();
    return r.list_;
  }
  static void Add(Selectable* s) {
    auto& r = Get();
    // Bounds the holes left by repeated enabling and disabling when nobody reads the list: with 10
    // slots, the sixth hole makes the next Add compact.
    if (r.holes_ > r.list_.size() / 2) r.Compact();
    s->registrySlot_ = r.list_.size();
    r.list_.push_back(s);
  }
  static void Remove(Selectable* s) {
    auto& r = Get();
    // Removing one that isn't listed does nothing, because its slot is then the largest size_t and
    // fails the range test. Callers rely on this to unregister without asking first.
    if (s->registrySlot_ < r.list_.size() && r.list_[s->registrySlot_] == s) {
      r.list_[s->registrySlot_] = nullptr;
      ++r.holes_;
    }
    s->registrySlot_ = static_cast<std::size_t>(-1);
  }

 private:
  static SelectableRegistry& Get() {
    static SelectableRegistry r;
    return r;
  }
  void Compact() {
    std::erase(list_, nullptr);
    // Entries shift when holes close, so each needs its new index before Remove looks it up again.
    for (std::size_t i = 0; i < list_.size(); ++i) list_[i]->registrySlot_ = i;
    holes_ = 0;
  }
  std::vector<Selectable*> list_;
  std::size_t holes_ = 0;
};

namespace {

std::vector<Selectable*>& Registry() { return SelectableRegistry::List(); }

void Unregister(Selectable* s) { SelectableRegistry::Remove(s); }

}  // namespace

void ColorBlock::Fields(FieldVisitor& f) {
  f("normalColor", normalColor);
  f("highlightedColor", highlightedColor);
  f("pressedColor", pressedColor);
  f("selectedColor", selectedColor);
  f("disabledColor", disabledColor);
  f("colorMultiplier", colorMultiplier);
  f("fadeDuration", fadeDuration);
}

Color ColorBlock::ColorOf(SelectionState s) const {
  switch (s) {
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Selected: return selectedColor;
    case SelectionState::Disabled: return disabledColor;
    case SelectionState::Normal: break;
  }
  return normalColor;
}

void Navigation::Fields(FieldVisitor& f) {
  f("mode", mode);
  f("selectOnUp", selectOnUp);
  f("selectOnDown", selectOnDown);
  f("selectOnLeft", selectOnLeft);
  f("selectOnRight", selectOnRight);
}

// The list holds raw pointers, so the entry has to go before the object does.
Selectable::~Selectable() { Unregister(this); }

void Selectable::Fields(FieldVisitor& f) {
  f("interactable", interactable);
  f("transition", transition);
  f("colors", colors);
  f("navigation", navigation);
  f("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Dropping an earlier entry first keeps the widget from being listed twice.
  Unregister(this);
  SelectableRegistry::Add(this);
  RefreshState(true);
}

void Selectable::OnDisable() {
  Unregister(this);
  // Forgets hover, press and selection, so they don't show again when the widget is next enabled.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  RefreshState(true);
}

// Groups and the interactable flag can change from anywhere; the tint follows within a frame.
// Pointer and selection changes refresh as they come, so only these and a press flash are checked.
void Selectable::Update() {
  const bool flashing = pressedUntil_ >= 0;
  // The flag was read before this reset, so the frame that ends the flash still reaches
  // RefreshState and drops the pressed tint.
  if (flashing && Time::unscaledTime() >= pressedUntil_) pressedUntil_ = -1;
  if (!flashing && interactable == seenInteractable_ &&
      seenGroups_ == CanvasGroup::InteractionRevision())
    return;
  RefreshState(false);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Interactable(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // The order of these tests sets the priority. A press counts only with the pointer inside, so
  // sliding off while holding drops the pressed look and sliding back restores it.
  if ((pointerDown_ && pointerInside_) || Time::unscaledTime() < pressedUntil_)
    return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
  // Noted before the early return, or Update would keep finding the same change each frame.
  seenInteractable_ = interactable;
  seenGroups_ = CanvasGroup::InteractionRevision();
  SelectionState s = currentSelectionState();
  // An instant refresh goes on even when the state is the same, so it can cut short a fade still
  // running.
  if (stateShown_ && s == shown_ && !instant) return;
  shown_ = s;
  stateShown_ = true;
  auto* g = targetGraphic.get();
  if (transition != SelectableTransition::ColorTint || !g) return;
  Color c = colors.ColorOf(s);
  c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
       c.a * colors.colorMultiplier};
  g->CrossFadeColor(c, instant ? 0.f : colors.fadeDuration, true);
}

void Selectable::FlashPressed() {
  // Held for at least 0.05 seconds, so the flash lasts a moment even when fadeDuration is zero.
  pressedUntil_ = Time::unscaledTime() + std::max(colors.fadeDuration, 0.05f);
  RefreshState(false);
}

void Selectable::Select() {
  auto* es = EventSystem::current();
  // Skipped while the event system reports a selection under way, so one change doesn't start
  // inside another.
  if (es && !es->alreadySelecting()) es->SetSelectedGameObject(&gameObject());
}

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

Rect Selectable::worldRect() const {
  const RectTransform* rt = gameObject().rect();
  if (!rt) return {transform().position().x, transform().position().y, 0, 0};
  return rt->localToWorld().ApplyBounds(rt->rect());
}

// Scores every candidate ahead of our edge by how straight ahead and how near it is; the point we
// measure from sits on our edge, so a neighbour overlapping our centre line still counts.
Selectable* Selectable::FindSelectable(Vec2 dir) const {
  float len = dir.length();
  if (len == 0) return nullptr;
  dir = dir / len;
  Rect r = worldRect();
  // Scaled until the longer component is 1, so half the size times it lands on the border. For a
  // rect 100 by 40, going right starts 50 from the centre, and an exact diagonal starts at a
  // corner.
  Vec2 edgeDir = dir / std::max(std::fabs(dir.x), std::fabs(dir.y));
  Vec2 from = r.center() + Vec2::Scale(r.size(), edgeDir * 0.5f);
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (auto* s : Registry()) {
    if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
    if (s->navigation.mode == NavigationMode::None) continue;
    Vec2 v = s->worldRect().center() - from;
    float ahead = Dot(dir, v);
    // Leaves out what lies beside or behind, and with it a zero v that would divide by zero below.
    if (ahead <= 0) continue;
    // Falls with both distance and angle: a centre 10 straight ahead scores 10 / 100 = 0.1, while
    // one 10 ahead and 10 aside scores 10 / 200 = 0.05.
    float score = ahead / Dot(v, v);
    // On equal scores the one enabled earlier stays.
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

Selectable* Selectable::FindSelectableOnLeft() const {
  // An explicit link skips the scoring and its filters; it may be null, which Navigate takes as no
  // move.
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnLeft.get();
  bool horizontal =
      navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic;
  return horizontal ? FindSelectable({-1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnRight.get();
  bool horizontal =
      navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic;
  return horizontal ? FindSelectable({1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnUp.get();
  bool vertical =
      navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic;
  return vertical ? FindSelectable({0, 1}) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnDown.get();
  bool vertical =
      navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic;
  return vertical ? FindSelectable({0, -1}) : nullptr;
}

void Selectable::Navigate(Selectable* next) {
  if (!next || !next->isActiveAndEnabled()) return;
  next->Select();
}

void Selectable::OnMove(AxisEventData& e) {
  switch (e.moveDir) {
    case MoveDirection::Left: Navigate(FindSelectableOnLeft()); break;
    case MoveDirection::Right: Navigate(FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(FindSelectableOnUp()); break;
    case MoveDirection::Down: Navigate(FindSelectableOnDown()); break;
    case MoveDirection::None: break;
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable() && navigation.mode != NavigationMode::None && e.eventSystem)
    e.eventSystem->SetSelectedGameObject(&gameObject(), &e);
  // Remembered even when not interactable; currentSelectionState tests that first, so the press
  // shows only if the widget becomes interactable while held.
  pointerDown_ = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  RefreshState(false);
}

REGISTER_COMPONENT(Selectable);

}  // namespace hr
