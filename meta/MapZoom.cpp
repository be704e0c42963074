/*
 * Fits the map's scale to the screen, then pans or pinches it frame by frame. Awake applies the
 * first fit and subscribes to screen size changes, which go through the same AdjustZooming. The
 * edge triggers only set flags and speeds; AxisPan notices a flag and starts CursorMoveDelay,
 * whose loop does the edge movement until no flag is left or the menu shows. The moveDelayed flag
 * keeps a second such sequence from starting meanwhile.
 */
#include "meta/MapZoom.h"

#include <algorithm>
#include <cmath>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "meta/MainMenuObjectHolder.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(MapZoom);

namespace {

// The strings are the names the handlers are registered under, so renaming a method here does not
// rename its action.
const bool kWired [[maybe_unused]] = [] {
  const std::pair<const char*, void (MapZoom::*)()> edges[] = {
      {"PointerEnterLeftEdgeTrigger", &MapZoom::PointerEnterLeftEdgeTrigger},
      {"PointerExitLeftEdgeTrigger", &MapZoom::PointerExitLeftEdgeTrigger},
      {"PointerEnterRightEdgeTrigger", &MapZoom::PointerEnterRightEdgeTrigger},
      {"PointerExitRightEdgeTrigger", &MapZoom::PointerExitRightEdgeTrigger},
      {"PointerEnterTopEdgeTrigger", &MapZoom::PointerEnterTopEdgeTrigger},
      {"PointerExitTopEdgeTrigger", &MapZoom::PointerExitTopEdgeTrigger},
      {"PointerEnterBottomEdgeTrigger", &MapZoom::PointerEnterBottomEdgeTrigger},
      {"PointerExitBottomEdgeTrigger", &MapZoom::PointerExitBottomEdgeTrigger}};
  for (auto [method, fn] : edges) UiActions::Register<MapZoom>("MapZoom", method, fn);
  return true;
}();

bool Shown(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o && o->activeInHierarchy();
}

// Falls back to the shared instance when the app is absent or has no parameters; the result can
// still be null.
GUIParameters* Screen() {
  auto* app = AppController::Instance.get();
  GUIParameters* screen = app ? app->GUIParameters() : nullptr;
  return screen ? screen : GUIParameters::Instance.get();
}

}  // namespace

void MapZoom::Fields(FieldVisitor& f) {
  f("horizontalSpeed", horizontalSpeed);
  f("verticalSpeed", verticalSpeed);
  f("currentScale", currentScale);
  f("useScale", useScale);
  f("touchDelta", touchDelta);
  f("minScale", minScale);
  f("maxScale", maxScale);
  f("sensitivityX", sensitivityX);
  f("sensitivityY", sensitivityY);
}

void MapZoom::Awake() {
  thisRT = rect();
  AdjustZooming(nullptr, {});
  if (auto* screen = Screen())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          AdjustZooming(source, args);
        });
  auto* canvas = SceneObject::Find("DialogCanvas");
  if (auto* holder = canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr) {
    // Without the canvas or its holder both handles stay empty, which Shown reads as hidden, so
    // they never hold back the panning.
    stand = holder->standPanel;
    menu = holder->menuPanel;
  }
}

void MapZoom::OnDisable() { moveDelayed = false; }  // its edge sequence stops with it

// The handler captures this, so the subscription must not outlive the component.
void MapZoom::OnDestroy() { screenSizeChanged_.Reset(); }

std::optional<MapZoom::ScaleRange> MapZoom::Fit(bool useScale, Vec2 screen, Vec2 map) {
  const float s = GameSettings::startMapScale;
  if (!useScale) return ScaleRange{s, s, s};
  if (!(screen.y > 0 && map.y > 0)) return std::nullopt;
  // The ratio of the two aspects is the scale at which the map is as wide as the screen once their
  // heights match. A 2000 x 1000 screen and a 1500 x 1000 map give 2 / 1.5 = 1.33; with a start
  // scale of 1 the limits become 1.33 and 2.67.
  float r = (screen.x / screen.y) / (map.x / map.y);
  // A map of zero width divides by zero above, which ends here as no fit.
  if (!std::isfinite(r)) return std::nullopt;
  float lower = std::max(s, r);
  return ScaleRange{lower, 2 * lower, lower * GameSettings::mobileMapScaleMultiplier};
}

void MapZoom::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  if (!thisRT) return;
  auto* screen = Screen();
  // An unknown screen counts as zero size; with useScale on, Fit then gives nothing and the
  // present scale and limits stay.
  Vec2 size = screen ? Vec2{screen->screenWidth, screen->screenHeight} : Vec2{};
  auto fit = Fit(useScale, size, thisRT->size());
  if (!fit) return;
  minScale = fit->minScale;
  maxScale = fit->maxScale;
  ApplyScale(fit->applied);
}

// Needs thisRT to be set, which AdjustZooming checks first.
void MapZoom::ApplyScale(float scale) {
  thisRT->setLocalScale({scale, scale, scale});
  currentScale = thisRT->localScale().x;
}

void MapZoom::Update() {
  if (!thisRT) return;
  auto& input = Input::Current();
  if ((input.mousePresent() || HelpFunctions::JoystickPresent()) && !Shown(stand))
    AxisPan();
  else
    Pinch();
}

void MapZoom::AxisPan() {
  auto& input = Input::Current();
  float dt = Time::deltaTime();
  // The content moves against the axis, so pushing right brings its right part into view. The
  // frame time turns the speeds into units per second.
  thisRT->anchoredPosition -= Vec2{horizontalSpeed * input.GetAxis("Horizontal") * dt,
                                   verticalSpeed * input.GetAxis("Vertical") * dt};
  if (!Shown(menu) && anyEdge() && !moveDelayed) StartSequence(CursorMoveDelay(), "edge");
}

void MapZoom::Pinch() {
  auto& input = Input::Current();
  if (input.touchCount() != 2) return;
  Touch a = input.GetTouch(0), b = input.GetTouch(1);
  if (a.phase != TouchPhase::Moved || b.phase != TouchPhase::Moved) return;
  Vec2 aBefore = a.position - a.deltaPosition, bBefore = b.position - b.deltaPosition;
  auto far = [this](Vec2 p) { return p.x * p.x + p.y * p.y > static_cast<float>(touchDelta); };
  if (!far(aBefore) && !far(bBefore)) return;
  float spread = Vec2::Distance(a.position, b.position) - Vec2::Distance(aBefore, bBefore);
  float t = std::clamp(Time::deltaTime(), 0.f, 1.f);
  Vec3 scale = thisRT->localScale();
  // Positive when the fingers part, negative when they close. Fingers 300 apart that were 280
  // apart before give a spread of 20; at a frame time of 0.02 the scale grows by 20 * 0.5 * 0.02 =
  // 0.2, then is clamped to the limits.
  float grow = spread * 0.5f * t;
  thisRT->setLocalScale({std::clamp(scale.x + grow, minScale, maxScale),
                         std::clamp(scale.y + grow, minScale, maxScale),
                         std::clamp(scale.z + grow, minScale, maxScale)});
  currentScale = thisRT->localScale().x;
}

Sequence MapZoom::CursorMoveDelay() {
  // Raised ahead of the wait, so AxisPan starts no other sequence during the rest either.
  moveDelayed = true;
  co_await Wait::Seconds(kEdgeDelay);
  // The flags are read again after the rest: a pointer that has left the strips by then moves
  // nothing.
  while (anyEdge() && !Shown(menu)) {
    if (thisRT)
      thisRT->anchoredPosition +=
          Vec2{horizontalMove * Time::deltaTime(), verticallMove * Time::deltaTime()};
    co_await Wait::Frame();
  }
  moveDelayed = false;
}

void MapZoom::PointerEnterLeftEdgeTrigger() {
  moveLeft = true;
  horizontalMove = sensitivityX;
}
void MapZoom::PointerExitLeftEdgeTrigger() {
  moveLeft = false;
  horizontalMove = 0;
}
void MapZoom::PointerEnterRightEdgeTrigger() {
  moveRight = true;
  horizontalMove = -sensitivityX;
}
void MapZoom::PointerExitRightEdgeTrigger() {
  moveRight = false;
  horizontalMove = 0;
}
// Vertical speed is kept apart from horizontal, so a pointer in two strips at a corner moves the
// map diagonally.
void MapZoom::PointerEnterTopEdgeTrigger() {
  moveTop = true;
  verticallMove = -sensitivityY;
}
void MapZoom::PointerExitTopEdgeTrigger() {
  moveTop = false;
  verticallMove = 0;
}
void MapZoom::PointerEnterBottomEdgeTrigger() {
  moveBottom = true;
  verticallMove = sensitivityY;
}
void MapZoom::PointerExitBottomEdgeTrigger() {
  moveBottom = false;
  verticallMove = 0;
}

}  // namespace hr
