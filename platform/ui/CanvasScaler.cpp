/*
 * Derives a canvas's scale factor from the pixel size of the screen or camera viewport. OnEnable()
 * and Update() call the canvas's FitToScreen(), which calls back into Apply() when the scaler is
 * enabled and then uses the factor. Apply() must therefore not call FitToScreen() itself, or the
 * two would recurse.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace hr {

REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Fields(FieldVisitor& f) {
  f("uiScaleMode", uiScaleMode);
  f("scaleFactor", scaleFactor);
  f("referenceResolution", referenceResolution);
  f("screenMatchMode", screenMatchMode);
  f("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->FitToScreen();
}

void CanvasScaler::Update() {
  if (auto* c = GetComponent<Canvas>()) c->FitToScreen();
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return 1.f;
  float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending in log space keeps a half match symmetric: twice as wide and half as tall gives 1.
  float t = Clamp01(matchWidthOrHeight);
  // For 1600x600 against 800x600, w = 2 and h = 1: a match of 0.5 gives 2^0.5, about 1.41, where
  // Expand gives 1 and Shrink 2. The guard above keeps both ratios positive, as log2 needs.
  return std::exp2(Lerp(std::log2(w), std::log2(h), t));
}

void CanvasScaler::Apply() {
  auto* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  Vec2 screen = Canvas::ScreenSize();
  if (canvas->effectiveMode() == RenderMode::ScreenSpaceCamera)
    screen = canvas->renderCamera()->view().pixelViewport().size();
  // A world canvas is not sized from the screen, so its factor stays as it was.
  if (canvas->effectiveMode() == RenderMode::WorldSpace) return;
  canvas->scaleFactor = ScaleFor(screen);
}

}  // namespace hr
