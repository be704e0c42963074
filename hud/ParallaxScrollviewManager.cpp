/*
 * Drives one layer that takes the main panel's position in each Update, with x multiplied by
 * speed. Awake derives speed, spreads the objects' x by it and records the result; Update then
 * follows, clamps and wraps with a period stretched by the same factor, so the spacing and the
 * movement stay in proportion. MoveMainScrollPanel runs the link the other way.
 */
#include "hud/ParallaxScrollviewManager.h"

#include "core/GUIParameters.h"
#include "hud/FitHelpers.h"
#include "hud/PanoramaScrollingManager.h"
#include "hud/RepeatingStrip.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/CanvasScaler.h"
#include "scripting/AnimatedItemController.h"

namespace hr {

REGISTER_COMPONENT(ParallaxScrollviewManager);

namespace {

RectTransform* RectOf(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o ? o->rect() : nullptr;
}

}  // namespace

void ParallaxScrollviewManager::Fields(FieldVisitor& f) {
  f("parallaxValue", parallaxValue);
  f("pauseScrolling", pauseScrolling);
  f("offset", offset);
  f("speed", speed);
  f("kZoom", kZoom);
  f("scrollPanel", scrollPanel);
  f("buttonsArray", buttonsArray);
  f("center", center);
  f("sizeBG", sizeBG);
  f("currentZoom", currentZoom);
  f("deviceHeight", deviceHeight);
  f("deviceWidth", deviceWidth);
  f("currentScaleFactor", currentScaleFactor);
}

void ParallaxScrollviewManager::Awake() {
  auto* screen = fit::Screen();
  currentScreenState = screen && screen->fullScreenMode;
  // Replaces whatever speed the fields held: parallaxValue 0 gives 1.1, 0.5 gives 1.65 and -1
  // gives 0. It must be set before ResetObjectsPosition uses it.
  speed = (parallaxValue + 1) * 1.1f;
  MainLevelPanel = SceneObject::Find("LevelPanel");
  distance.assign(buttonsArray.size(), 0);
  scaler = strip::LevelCanvasScaler();
  auto* main = MainLevelPanel.get();
  auto* manager = main ? main->GetComponent<PanoramaScrollingManager>() : nullptr;
  mainScrollPanel = manager ? manager->scrollPanel : Handle<SceneObject>{};
  ResetObjectsPosition();
  if (screen)
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          AdjustZooming(source, args);
        });
}

void ParallaxScrollviewManager::Start() { AdjustZooming(nullptr, {}); }

void ParallaxScrollviewManager::OnDestroy() { screenSizeChanged_.Reset(); }

void ParallaxScrollviewManager::ResetObjectsPosition() {
  for (auto& h : buttonsArray) {
    auto* r = RectOf(h);
    if (!r) continue;
    const float x = r->anchoredPosition.x;
    // Equals x * speed: 100 at speed 1.1 becomes 110. It works from the present x, so each further
    // call spreads the objects again.
    r->anchoredPosition.x = x + x * (speed - 1);
    if (auto* animated = h->GetComponent<AnimatedItemController>())
      animated->startPosition = {r->anchoredPosition.x, r->anchoredPosition.y, 0};
  }
  // Recorded after the spreading, so that a later rescale starts from the spread positions.
  strip::Record(buttonsArray, buttonsStartPosition, sizeStartValue);
}

void ParallaxScrollviewManager::Update() {
  auto* r = RectOf(scrollPanel);
  if (!r) return;
  // While paused, or without a main panel, the layer keeps its own position but is still clamped
  // and wrapped.
  if (auto* main = RectOf(mainScrollPanel); main && !pauseScrolling)
    r->anchoredPosition = {main->anchoredPosition.x * speed, main->anchoredPosition.y};
  if (auto* s = scaler.get(); s && s->scaleFactor != currentScaleFactor) CalculateOffset();
  r->anchoredPosition.y = strip::ClampY(r->anchoredPosition.y, offset);
  // A width of 2000 at zoom 1 and speed 1.1 repeats every 2200.
  const float period = sizeBG.x * kZoom * speed;
  strip::Wrap(buttonsArray, distance, center.get(), period, period * 0.5f * currentScaleFactor,
              speed);
}

void ParallaxScrollviewManager::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  if (strip::ZoomChanged(gameObject(), currentZoom)) StartSequence(Rescale(), "rescale");
}

Sequence ParallaxScrollviewManager::Rescale() {
  co_await Wait::Seconds(0.05f);
  strip::FollowZoom(gameObject(), buttonsArray, buttonsStartPosition, sizeStartValue, kZoom,
                    currentZoom);
}

void ParallaxScrollviewManager::CalculateOffset() {
  strip::TakeScaleFactor(sizeBG.y, kZoom, currentScaleFactor, offset);
}

void ParallaxScrollviewManager::MoveMainScrollPanel() {
  auto* main = RectOf(mainScrollPanel);
  auto* r = RectOf(scrollPanel);
  if (!main || !r) return;
  // A layer at speed 0 stands still whatever the main panel does: it cannot tell where that is.
  if (speed != 0) main->anchoredPosition.x = r->anchoredPosition.x / speed;
  // Height is not multiplied by speed in either direction, so it passes back unchanged.
  main->anchoredPosition.y = r->anchoredPosition.y;
}

float ParallaxScrollviewManager::GetLevelPanelOffset(float m) const {
  auto* r = RectOf(scrollPanel);
  const float x = r ? r->anchoredPosition.x : 0;
  // Both widths carry speed because this layer's x runs that many times as far as the main
  // panel's. A missing panel counts as x = 0.
  return strip::PeriodOffset(x, sizeBG.x * kZoom * speed, m, sizeBG.x * speed);
}

}  // namespace hr
