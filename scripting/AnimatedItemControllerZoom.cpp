/*
 * Sets the factor from keypoint units to scene units for the item's surroundings, and keeps a move
 * in step when the panorama background wraps. AdjustZooming stores kZoom and, in a panorama,
 * backWidth. PositionOffset relies on both and does nothing while backWidth is still zero.
 */
#include <cmath>

#include "core/LiveInstance.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/LevelArt.h"
#include "scripting/Panorama.h"
#include "scripting/ScriptPlay.h"
#include "scripting/StoryPlayer.h"

namespace hr {

void AnimatedItemController::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  AdjustZooming();
}

void AnimatedItemController::AdjustZooming() {
  auto* art = SceneObject::Find("BackgroundArt");
  auto* scale = art ? art->GetComponent<LevelArt>() : nullptr;
  auto* r = rect();
  bool scaledParts = false;
  if (gameObject().GetComponentInParent<StoryPlayer>()) {
    // Script elements work in the script's own units.
    kZoom = 1;
  } else {
    if (LiveInstance<Panorama>::Get()) isPanorama = true;
    auto* play = ScriptPlay::Current();
    if (play && play->IsPuzzleScene() && scale) {
      kZoom = scale->Zoom();
      if (r) r->sizeDelta = r->sizeDelta * kZoom;
    } else if (isPanorama && scale) {
      kZoom *= scale->Zoom();
      // The background's width is the wrap period used by PositionOffset. The item's own rectangle
      // is not resized in this case.
      if (auto* artRect = art->rect()) backWidth = artRect->size().x;
      scaledParts = true;
    } else if (scale) {
      kZoom = scale->Zoom();
      if (r) r->sizeDelta = r->sizeDelta * kZoom;
      scaledParts = true;
    }
  }
  if (scaledParts)
    if (auto* textRect = text.get() ? text.get()->rect() : nullptr) {
      Vec2 low = textRect->offsetMin(), high = textRect->offsetMax();
      textRect->setOffsetMin(low * kZoom);
      textRect->setOffsetMax(high * kZoom);
    }
  // The cast drops the fraction: size 25 at zoom 1.5 gives 37.
  if (auto* t = gameObject().GetComponentInChildren<Text>(true))
    t->resizeTextMaxSize = static_cast<int>(static_cast<float>(t->resizeTextMaxSize) * kZoom);
}

void AnimatedItemController::PositionOffset(float multiplier) {
  // Nothing to realign against: a zero period or scale would divide by zero.
  if (backWidth == 0 || multiplier == 0 || kZoom == 0) return;
  float x = rect() ? rect()->anchoredPosition.x : transform().localPosition().x;
  // Rounds the item's distance from its start to whole periods. With backWidth 1000, multiplier 1,
  // kZoom 2, startPosition.x 100 and x 2190, 1990 / 1000 rounds to 2 periods, so the offset is
  // 1000 keypoint units.
  float periods = std::nearbyint((x - startPosition.x * kZoom) / (backWidth * multiplier));
  float offset = backWidth * periods * multiplier / kZoom;
  // Only the change since the last call is applied. In the example both ends of the move shift by
  // 2000 scene units, and a second call in the same period shifts them by 0.
  float shift = (offset - positionOffset) * kZoom;
  positionOffset = offset;
  toPosition.x += shift;
  fromPosition.x += shift;
}

}  // namespace hr
