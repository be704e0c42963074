/*
 * Lays buttons out in a row, shrinks and narrows them with distance from a centre marker, and
 * draws the panel towards the selected one. Each Update measures distances first, then reads
 * input, then either moves the panel or leaves it to the snap sequence. Dragging and scrolling
 * both suspend the snap. While targetNearestButton is on, the selection follows whatever is
 * nearest the marker; GoToButton turns that off to hold a chosen button, and the player's next
 * drag or scroll turns it on again.
 */
#include "meta/CoverFlowScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/HelpFunctions.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(CoverFlowScroll);

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;

const bool kWired [[maybe_unused]] = [] {
  const std::pair<const char*, void (CoverFlowScroll::*)()> calls[] = {
      {"StartDrag", &CoverFlowScroll::StartDrag},
      {"EndDrug", &CoverFlowScroll::EndDrug},
      {"StartScroll", &CoverFlowScroll::StartScroll},
      {"EndScroll", &CoverFlowScroll::EndScroll},
      {"PointerEnterLeftEdgeTrigger", &CoverFlowScroll::PointerEnterLeftEdgeTrigger},
      {"PointerEnterRightEdgeTrigger", &CoverFlowScroll::PointerEnterRightEdgeTrigger},
      {"PointerExitLeftEdgeTrigger", &CoverFlowScroll::PointerExitLeftEdgeTrigger},
      {"PointerExitRightEdgeTrigger", &CoverFlowScroll::PointerExitRightEdgeTrigger}};
  for (auto [method, fn] : calls)
    UiActions::Register<CoverFlowScroll>("CoverFlowScroll", method, fn);
  return true;
}();

}  // namespace

void CoverFlowScroll::Fields(FieldVisitor& f) {
  f("scrollPanel", scrollPanel);
  f("buttonsArray", buttonsArray);
  f("center", center);
  f("spacingBetweenButtons", spacingBetweenButtons);
  f("startButtonIndex", startButtonIndex);
  f("maxAngle", maxAngle);
  f("angleChangeSpeed", angleChangeSpeed);
  f("minScale", minScale);
  f("scaleChangeSpeed", scaleChangeSpeed);
  f("lerpSpeed", lerpSpeed);
  f("horizontalSpeed", horizontalSpeed);
  f("scrollWithMouse", scrollWithMouse);
}

RectTransform* CoverFlowScroll::panel() const {
  auto* o = scrollPanel.get();
  return o ? o->rect() : nullptr;
}

void CoverFlowScroll::Start() { StartSequence(SetUp(), "setup"); }

// The list may be filled after Start, so the layout waits for its first entry. Update does nothing
// until setUp_ is raised at the end.
Sequence CoverFlowScroll::SetUp() {
  while (buttonsArray.empty()) co_await Wait::Frame();
  distance.assign(buttonsArray.size(), 0.f);
  for (size_t i = 0; i < buttonsArray.size(); ++i) {
    auto* button = buttonsArray[i].get();
    auto* rt = button ? button->rect() : nullptr;
    if (!rt) continue;
    distanceBetweenButtons = static_cast<int>(rt->size().x);
    // The step is the button's width plus the spacing: with 200 and 50, the third button (index 2)
    // lands at x = 500.
    rt->anchoredPosition = {
        static_cast<float>(i) * static_cast<float>(distanceBetweenButtons + spacingBetweenButtons),
        0};
  }
  if (auto* p = panel())
    p->anchoredPosition = {static_cast<float>(-distanceBetweenButtons * startButtonIndex), 0};
  setUp_ = true;
}

void CoverFlowScroll::OnDisable() {
  StopSequences("snap");
  // The flag has to fall together with the sequence; left on, it would keep Update from starting
  // the snap again after the object is enabled.
  isScrollingToNearestButton = false;
}

float CoverFlowScroll::AngleFor(float d) const {
  // The turn grows by 0.15 degrees per unit of distance up to maxAngle: d = 100 at speed 1 gives
  // -15, and d = -100 gives 15.
  float turn = std::min(maxAngle, std::fabs(d) * 0.15f * angleChangeSpeed);
  return d < 0 ? turn : -turn;
}

float CoverFlowScroll::ScaleFor(float d) const {
  // At speed 1 a button 200 units away has scale 0.8; minScale is the floor however far away it
  // is.
  return std::max(minScale, 1 - std::fabs(d) * 0.001f * scaleChangeSpeed);
}

void CoverFlowScroll::Update() {
  if (!setUp_ || buttonsArray.empty()) return;
  Measure();
  ReadInput();
  auto* p = panel();
  if (horizontalMove != 0) {
    // A positive move shifts the panel left, bringing later buttons to the centre.
    if (p) p->anchoredPosition.x -= horizontalMove;
    if (!scrolling) {
      lerpSpeed = kPlayerLerpSpeed;
      scrolling = true;
      targetNearestButton = true;
    }
  } else {
    scrolling = false;
  }
  if (dragging || scrolling) return;
  if (minDistanceButtonIndex < 0 || minDistanceButtonIndex >= buttonCount()) return;
  // The target is recomputed only when the selection changes. It is the negated button position: a
  // button at x = 600 is centred with the panel at -600.
  if (minDistanceButtonIndex != minDistanceButtonIndexPrev) {
    minDistanceButtonIndexPrev = minDistanceButtonIndex;
    auto* selected = buttonsArray[static_cast<size_t>(minDistanceButtonIndex)].get();
    if (auto* rt = selected ? selected->rect() : nullptr)
      toPosition = -static_cast<int>(rt->anchoredPosition.x);
  }
  // The snap sequence loops without end, so the flag ensures that only one is running.
  if (!isScrollingToNearestButton) StartSequence(ScrollToNearestButton(), "snap");
}

void CoverFlowScroll::Measure() {
  // The gallery adds its games after the set-up; each gets its entry.
  distance.resize(buttonsArray.size(), 0.f);
  auto* marker = center.get();
  if (!marker) return;
  float centreX = marker->transform().position().x;
  // Starting at infinity lets the first button set the minimum at any distance.
  float least = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < buttonsArray.size(); ++i) {
    auto* button = buttonsArray[i].get();
    if (!button) continue;
    float d = centreX - button->transform().position().x;
    distance[i] = d;
    least = std::min(least, std::fabs(d));
    Vec3 scale = button->transform().localScale();
    float s = minScale != 1 ? ScaleFor(d) : scale.y;
    // The turn is shown as a narrower width: scale 0.8 at 60 degrees gives 0.4. Width is derived
    // from the height, not from the previous width, so the narrowing does not build up from frame
    // to frame.
    float width = maxAngle > 0 ? s * std::cos(AngleFor(d) * kDegreesToRadians) : s;
    button->transform().setLocalScale({width, s, minScale != 1 ? s : scale.z});
  }
  if (!targetNearestButton) return;
  for (size_t i = 0; i < buttonsArray.size(); ++i) {
    auto* button = buttonsArray[i].get();
    // Exact comparison works because least was taken from these same values. If two buttons tie,
    // the later index wins.
    if (!button || std::fabs(distance[i]) != least) continue;
    button->SetAsLastSibling();
    minDistanceButtonIndex = static_cast<int>(i);
  }
}

void CoverFlowScroll::ReadInput() {
  auto& input = Input::Current();
  zoomMouseVal = input.GetAxis("Mouse ScrollWheel");
  float dt = Time::deltaTime();
  // A joystick takes precedence over the wheel, and the wheel over the edge triggers. While an
  // edge is hovered and neither of the others applies, the move set on entering is kept; otherwise
  // it falls to zero.
  if (HelpFunctions::JoystickPresent())
    horizontalMove = horizontalSpeed * input.GetAxis("Horizontal") * dt;
  else if (scrollWithMouse && zoomMouseVal != 0)
    horizontalMove = dt * zoomMouseVal * (horizontalSpeed * -4);
  else if (!moveLeft && !moveRight)
    horizontalMove = 0;
}

Sequence CoverFlowScroll::ScrollToNearestButton() {
  isScrollingToNearestButton = true;
  for (;;) {
    // During a drag or scroll the loop idles instead of ending, and resumes once the panel is
    // released.
    if (!dragging && !scrolling) LerpToButton(static_cast<float>(toPosition));
    co_await Wait::Frame();
  }
}

void CoverFlowScroll::LerpToButton(float position) {
  auto* p = panel();
  if (!p) return;
  float x = p->anchoredPosition.x;
  // Each frame covers a share of the remaining way: from 0 to -100 with a frame time of 0.02 and
  // speed 10, the first step reaches -20. The clamp prevents overshooting on a long frame, and
  // within the tolerance the exact position is set.
  if (std::fabs(position - x) > kSnapTolerance)
    p->anchoredPosition.x =
        x + (position - x) * std::clamp(Time::smoothDeltaTime() * lerpSpeed, 0.f, 1.f);
  else
    p->anchoredPosition.x = position;
}

void CoverFlowScroll::GoToButton(int buttonIndex) {
  // The controller clamps its own call; another caller's index past the list changes nothing.
  if (buttonIndex < 0 || buttonIndex >= buttonCount()) return;
  // With this still on, the next Measure would replace the chosen index with the nearest button.
  targetNearestButton = false;
  minDistanceButtonIndex = buttonIndex;
  // Raising the buttons in order leaves the chosen one last among its siblings, with its left-hand
  // neighbours just before it.
  for (int i = 0; i <= buttonIndex; ++i)
    if (auto* button = buttonsArray[static_cast<size_t>(i)].get()) button->SetAsLastSibling();
}

void CoverFlowScroll::StartDrag() {
  // The player's own speed replaces any other that was set for a scripted move.
  lerpSpeed = kPlayerLerpSpeed;
  dragging = true;
  scrolling = false;
  targetNearestButton = true;
}

void CoverFlowScroll::EndDrug() { dragging = false; }

void CoverFlowScroll::StartScroll() {
  lerpSpeed = kPlayerLerpSpeed;
  scrolling = true;
  targetNearestButton = true;
}

void CoverFlowScroll::EndScroll() { scrolling = false; }

void CoverFlowScroll::PointerEnterLeftEdgeTrigger() {
  // A drag that passes over an edge must not start an edge scroll as well.
  if (dragging) return;
  moveLeft = true;
  horizontalMove = -horizontalSpeed * Time::deltaTime();
}

void CoverFlowScroll::PointerEnterRightEdgeTrigger() {
  if (dragging) return;
  moveRight = true;
  horizontalMove = horizontalSpeed * Time::deltaTime();
}

void CoverFlowScroll::PointerExitLeftEdgeTrigger() {
  // The move is cleared at once, so the panel stops and the snap can take over.
  horizontalMove = 0;
  scrolling = false;
  moveLeft = false;
}

void CoverFlowScroll::PointerExitRightEdgeTrigger() {
  horizontalMove = 0;
  scrolling = false;
  moveRight = false;
}

}  // namespace hr
