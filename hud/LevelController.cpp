/*
 * Scales the level art to the screen and passes the same factor on to the puzzle pieces. Without a
 * puzzle the first fit happens in Awake; with one it waits until a frame after Start. Later fits
 * come from the screen-size event, and each multiplies the running product.
 */
#include "hud/LevelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "hud/FitHelpers.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicPuzzle.h"

namespace hr {

void LevelController::Fields(FieldVisitor& f) {
  f("zoom", zoom);
  f("cummulativeZoom", cummulativeZoom);
}

void LevelController::Awake() {
  // A component disabled at this point neither fits nor subscribes.
  if (!enabled()) return;
  if (!GameLogicPuzzle::Instance.get()) AdjustZooming();
  if (auto* screen = fit::Screen())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters*, const ScreenSizeEventArgs&) { AdjustZooming(); });
}

void LevelController::Start() {
  if (GameLogicPuzzle::Instance.get()) StartSequence(FitAfterAFrame());
}

void LevelController::OnDestroy() { screenSizeChanged_.Reset(); }

Sequence LevelController::FitAfterAFrame() {
  co_await Wait::Frame();
  AdjustZooming();
}

// For a 1000 by 600 screen and 500 by 400 art the ratios are 2 and 1.5: covering takes 2, height
// only takes 1.5.
float LevelController::CoverFactor(Vec2 screen, Vec2 art, bool heightOnly) {
  // Written as a negated test so that NaN sizes also give 0.
  if (!(art.x > 0 && art.y > 0 && screen.x > 0 && screen.y > 0)) return 0;
  const float kx = screen.x / art.x, ky = screen.y / art.y;
  const float k = heightOnly ? ky : std::max(kx, ky);
  return std::isfinite(k) ? k : 0;
}

void LevelController::AdjustZooming() {
  auto* rt = rect();
  auto* screen = fit::Screen();
  if (!rt || !screen) return;
  // `level` keeps the rect from before this fit, not the scaled one.
  level = rt->rect();
  const Rect r = level;
  Log::Warning("levelBaseRect = " + fit::RectText(r));
  const Vec2 pixels{screen->screenWidth, screen->screenHeight};
  const float k = CoverFactor(pixels, r.size(), GameLogicDifference::Instance.get() != nullptr);
  if (k <= 0) {
    // An empty art (or screen) has no cover: the art keeps its size and the factors stay.
    if (!warnedEmpty_)
      BrelUtils::BrelDebugError("LevelController : " + gameObject().name() + " is " +
                                fit::RectText(r) + "; its fit is left as it was");
    // Limits the error to one per component, as repeated size changes would log it again.
    warnedEmpty_ = true;
    return;
  }
  zoomWidth = pixels.x / r.width;
  zoomHeight = pixels.y / r.height;
  zoom = k;
  cummulativeZoom *= zoom;
  fit::SetSize(*rt, r.size() * zoom);
  // Pieces get this fit's factor, not the product, since earlier fits have already scaled them.
  fit::ScalePuzzlePieces(zoom);
}

REGISTER_COMPONENT(LevelController);

}  // namespace hr
