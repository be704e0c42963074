/*
 * Scrolls a panel by the input axes and loops its objects sideways without end. Each Update first
 * takes over a changed canvas scale, then moves and clamps the panel, then wraps the objects
 * around the centre. Zoom is handled apart from that: a screen size event starts a delayed
 * rescale, which works from the positions and sizes recorded in Start.
 */
#include "hud/PanoramaScrollingManager.h"

#include "core/GUIParameters.h"
#include "core/LiveInstance.h"
#include "hud/FitHelpers.h"
#include "hud/RepeatingStrip.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/CanvasScaler.h"

namespace hr {

REGISTER_COMPONENT(PanoramaScrollingManager);

void PanoramaScrollingManager::Fields(FieldVisitor& f) {
  f("offset", offset);
  f("horizontalSpeed", horizontalSpeed);
  f("verticalSpeed", verticalSpeed);
  f("scrollPanel", scrollPanel);
  f("buttonsArray", buttonsArray);
  f("center", center);
  f("sizeBG", sizeBG);
  f("kZoom", kZoom);
  f("currentZoom", currentZoom);
  f("currentScaleFactor", currentScaleFactor);
  f("firstTime", firstTime);
}

void PanoramaScrollingManager::Awake() {
  // A second manager, or a disabled one, gives way without touching Instance. The flag makes Start
  // and Update return at once, should they still run after Destroy.
  if (Instance.get() || !enabled()) {
    removed_ = true;
    Destroy();
    return;
  }
  Instance = this;
  LiveInstance<Panorama>::Set(*this, *this);
}

void PanoramaScrollingManager::Start() {
  if (removed_) return;
  if (auto* screen = fit::Screen())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          AdjustZooming(source, args);
        });
  endScreen = strip::EndScreen();
  scaler = strip::LevelCanvasScaler();
  distance.assign(buttonsArray.size(), 0);
  // Checks the zoom once without waiting for an event. The rescale this may start waits 0.05 s
  // first, so the recording below is done before it reads the arrays.
  AdjustZooming(nullptr, {});
  strip::Record(buttonsArray, buttonsStartPosition, sizeStartValue);
}

void PanoramaScrollingManager::OnDestroy() {
  screenSizeChanged_.Reset();
  LiveInstance<Panorama>::Clear(*this);
}

void PanoramaScrollingManager::Update() {
  if (removed_) return;
  if (auto* s = scaler.get(); s && s->scaleFactor != currentScaleFactor) CalculateOffset();
  auto* panel = scrollPanel.get();
  auto* r = panel ? panel->rect() : nullptr;
  if (!r) return;
  auto* end = endScreen.get();
  // An active end screen stops the input only; clamping and wrapping go on.
  if (!end || !end->activeInHierarchy()) {
    const Input& input = Input::Current();
    const float dt = Time::deltaTime();
    // The panel moves against the axis: 1 on "Horizontal" at speed 1500 for 0.02 s shifts it 30 to
    // the left.
    r->anchoredPosition -= Vec2{horizontalSpeed * input.GetAxis("Horizontal") * dt,
                                verticalSpeed * input.GetAxis("Vertical") * dt};
  }
  r->anchoredPosition.y = strip::ClampY(r->anchoredPosition.y, offset);
  const float f = currentScaleFactor;
  // With a width of 2000, zoom 1.5 and scale factor 0.5, the period is 3000 and the half period
  // passed is 750.
  strip::Wrap(buttonsArray, distance, center.get(), sizeBG.x * kZoom, sizeBG.x * 0.5f * kZoom * f,
              1);
}

void PanoramaScrollingManager::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  if (strip::ZoomChanged(gameObject(), currentZoom)) StartSequence(Rescale(), "rescale");
}

Sequence PanoramaScrollingManager::Rescale() {
  co_await Wait::Seconds(0.05f);
  strip::FollowZoom(gameObject(), buttonsArray, buttonsStartPosition, sizeStartValue, kZoom,
                    currentZoom);
}

void PanoramaScrollingManager::CalculateOffset() {
  strip::TakeScaleFactor(sizeBG.y, kZoom, currentScaleFactor, offset);
}

float PanoramaScrollingManager::GetLevelPanelOffset(float m) const {
  auto* panel = scrollPanel.get();
  const float x = panel && panel->rect() ? panel->rect()->anchoredPosition.x : 0;
  return strip::PeriodOffset(x, sizeBG.x * kZoom, m, sizeBG.x);
}

}  // namespace hr
