/*
 * Scales the emitter's object to fit what it belongs to. Awake chooses between two modes: inside a
 * PickItem the scale follows that item's size at once, otherwise it follows the zoom of the level
 * art after a short wait. Start and each screen-size event then run AdjustZooming.
 */
#include "hud/ParticleResizer.h"

#include <algorithm>

#include "core/GUIParameters.h"
#include "core/LiveInstance.h"
#include "hud/FitHelpers.h"
#include "hud/LevelController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "play/PickItem.h"
#include "scripting/Panorama.h"

namespace hr {

void ParticleResizer::Fields(FieldVisitor& f) {
  f("kZoom", kZoom);
  f("currentZoom", currentZoom);
}

void ParticleResizer::Awake() {
  isItemParticle = gameObject().GetComponentInParent<PickItem>() != nullptr;
  if (isItemParticle) {
    parentItem = gameObject().parent();
  } else if (LiveInstance<Panorama>::Get()) {
    Destroy();
    return;
  }
  // An object's emitter follows the art it lies on (a difference scene has two).
  SceneObject* art = nullptr;
  for (auto* o = gameObject().parent(); o && !art; o = o->parent())
    if (o->name() == "BackgroundArt") art = o;
  backArt = art ? art : SceneObject::Find("BackgroundArt");
  // The handler captures this, so the subscription must end with the component, which OnDestroy
  // sees to.
  if (auto* screen = fit::Screen())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters*, const ScreenSizeEventArgs&) { AdjustZooming(); });
}

float ParticleResizer::ItemSpan(Vec2 anchorSpan, Vec2 art) {
  // With anchors spanning 0.1 by 0.5 of a 1000 by 800 art, the larger side is 400 and the limit of
  // 240 wins.
  return std::min(std::max(anchorSpan.x * art.x, anchorSpan.y * art.y), 0.3f * art.y);
}

void ParticleResizer::AdjustZooming() {
  auto* art = backArt.get();
  if (isItemParticle) {
    auto* item = parentItem.get();
    auto* r = item ? item->rect() : nullptr;
    float span = 0;
    if (r && LiveInstance<Panorama>::Get()) {
      span = std::max(r->size().x, r->size().y);
    } else if (r && art && art->rect()) {
      span = ItemSpan(r->anchorMax - r->anchorMin, art->rect()->size());
    }
    // A span of 240 gives a scale of 2.4; when no size could be found the span is still 0 and the
    // object shrinks to nothing.
    gameObject().transform().setLocalScale({span / 100, span / 100, span / 100});
    return;
  }
  auto* level = art ? art->GetComponent<LevelController>() : nullptr;
  if (level && currentZoom != level->zoom) {
    // FollowZoom sets currentZoom only after its wait, so another call during the wait gets here
    // again and restarts it instead of running two.
    StopSequences();
    StartSequence(FollowZoom());
  }
}

// The art is refitted first on a screen-size change; this follows a moment later.
Sequence ParticleResizer::FollowZoom() {
  co_await Wait::Seconds(0.05f);
  // Looked up after the wait, since the art may have gone or changed its zoom meanwhile.
  auto* art = backArt.get();
  auto* level = art ? art->GetComponent<LevelController>() : nullptr;
  if (!level) co_return;
  kZoom = level->cummulativeZoom;
  currentZoom = level->zoom;
  gameObject().transform().setLocalScale({kZoom, kZoom, kZoom});
}

REGISTER_COMPONENT(ParticleResizer);

}  // namespace hr
