/*
 * Plays the timed effects of the script: fades, moves, zooms and the shake of the display. Fades
 * and moves count fixed steps, while a zoom follows the frame time and changes the canvas scale
 * and the content position together. The sequences outlive the call that starts them, so they hold
 * their objects by handle and look again after a wait before touching them. ScaleTo first settles
 * what to move and where to, with separate arithmetic for a panorama and a plain level, and then
 * runs one loop for both.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/BrelUtils.h"
#include "core/LiveInstance.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItem.h"
#include "scripting/GamePlayManager.h"
#include "scripting/LevelArt.h"
#include "scripting/Panorama.h"
#include "scripting/ParticleEmitter.h"
#include "scripting/ScriptApp.h"
#include "scripting/ScriptGroup.h"
#include "scripting/ScriptPlay.h"
#include "scripting/StepCount.h"

namespace hr {
namespace {

constexpr float kStep = 0.015f;

// At least one step, so that a duration of 0 neither divides by zero nor skips the change; 0.5 s
// gives 30.
int StepsFor(float duration) { return std::max(1, StepCount(duration, 60)); }

// The scripting types need not derive from Component, so enabling them or stopping their sequences
// goes through this cast. Null gives null.
template <class T>
Component* AsComponent(T* part) {
  return dynamic_cast<Component*>(part);
}

bool SwitchedOn(ParticleEmitter* emitter) {
  auto* c = AsComponent(emitter);
  return c && c->enabled();
}

// The image when it shows a sprite, else the switched-on emitter.
void ApplyAlpha(SceneObject& object, float alpha) {
  if (auto* image = object.GetComponent<UIImage>(); image && image->sprite) {
    image->color.a = alpha;
  } else if (auto* emitter = object.GetComponent<ParticleEmitter>(); SwitchedOn(emitter)) {
    emitter->SetAlpha(alpha);
  }
}

// Falls back to 1, which leaves script distances unscaled when there is no level art.
float ArtScale() {
  auto* art = SceneObject::Find("BackgroundArt");
  auto* scale = art ? art->GetComponent<LevelArt>() : nullptr;
  return scale ? scale->Zoom() : 1.f;
}

float MinZoom() {
  auto* app = ScriptApp::Current();
  return app ? app->MinZoom() : 1.f;
}

// The object lies under `ancestor`.
bool Under(const SceneObject& object, const SceneObject& ancestor) {
  // Starts at the parent: an object does not lie under itself.
  for (auto* p = object.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

void NoZoom(std::string_view missing) {
  BrelUtils::BrelDebugOut("GamePlayManager : no zoom without " + std::string(missing));
}

}  // namespace

// Fades from the present opacity to the given one. Objects with an AnimatedItem are the exception:
// on showing they take the final alpha and start playing at once, without a fade.
Sequence GamePlayManager::SetAlpha(Handle<SceneObject> target, float alpha, float duration) {
  const int steps = StepsFor(duration);
  auto* object = target.get();
  if (!object) co_return;
  auto* image = object->GetComponent<UIImage>();
  auto* emitter = object->GetComponent<ParticleEmitter>();
  // Off at the start of a fade to 0, so an emitter vanishes at once instead of fading, as
  // ApplyAlpha passes over one that is switched off.
  if (auto* c = AsComponent(emitter)) c->setEnabled(alpha != 0);
  if (auto* animated = object->GetComponent<AnimatedItem>()) {
    auto* c = AsComponent(animated);
    if (alpha == 0 && c) {
      // The animation is stopped before the fade out; its picture then fades like any other.
      c->StopSequences();
      c->setEnabled(false);
    } else if (alpha > 0) {
      if (c) c->setEnabled(true);
      animated->TriggerActive();
      if (image && image->sprite) image->color.a = alpha;
      co_return;
    }
  }
  // The image decides even when it has no sprite; then a switched-on emitter, else 0. From 1 to 0
  // in 0.5 s each of the 30 steps takes off 1/30.
  const float start = image ? image->color.a : (SwitchedOn(emitter) ? emitter->Alpha() : 0.f);
  const float alphaStep = (alpha - start) / static_cast<float>(steps);
  // The group gets the whole duration once and runs its own fade beside this one.
  if (auto* group = object->GetComponent<ScriptGroup>()) group->SetAlpha(alpha, duration);
  for (int i = 0; i < steps; ++i) {
    ApplyAlpha(*object, start + alphaStep * static_cast<float>(i + 1));
    co_await Wait::Seconds(kStep);
    // The object may have been destroyed during the wait. ApplyAlpha also looks up the components
    // afresh, so no older pointer is used here.
    object = target.get();
    if (!object) co_return;
  }
  // Sets the exact value, free of the rounding summed up over the steps.
  ApplyAlpha(*object, alpha);
}

// The art scale is read once, at the start. With dx 30, scale 2 and 0.5 s, each of the 30 steps
// moves 2 units.
Sequence GamePlayManager::MoveBy(Handle<SceneObject> target, float dx, float dy, float duration) {
  const int steps = StepsFor(duration);
  const float k = ArtScale();
  const Vec2 step{dx * k / static_cast<float>(steps), dy * k / static_cast<float>(steps)};
  for (int i = 0; i < steps; ++i) {
    auto* object = target.get();
    if (!object) co_return;
    if (auto* rect = object->rect()) {
      // Script y grows downwards and scene y upwards, hence the minus sign.
      rect->anchoredPosition += Vec2{step.x, -step.y};
    } else {
      auto p = object->transform().localPosition();
      object->transform().setLocalPosition({p.x + step.x, p.y - step.y, p.z});
    }
    co_await Wait::Seconds(kStep);
  }
}

Sequence GamePlayManager::ScaleTo(Handle<SceneObject> target, float duration, Rect area) {
  auto* canvas = SceneObject::Find("LevelCanvas");
  Handle<CanvasScaler> scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler) {
    NoZoom("\"LevelCanvas\" and its scaler");
    co_return;
  }
  // The all-zero rectangle is the mark for "use the object", which then needs a rect of its own.
  const bool toObject = area == Rect{};
  auto* object = target.get();
  if (toObject && (!object || !object->rect())) co_return;
  const float s0 = scaler->scaleFactor;
  // Ends at least 0.5 above both the present scale and the smallest zoom: with a smallest zoom of
  // 1, scale 1.2 goes to 1.7 and scale 0.8 to 1.5.
  const float scaleTarget = std::max(MinZoom() + 0.5f, s0 + 0.5f);

  Handle<SceneObject> content;
  Vec2 start;
  Vec2 goal;
  // In a panorama the content closes in on a goal whose vertical part follows the freedom the
  // zoom leaves.
  std::function<float()> freedom;
  Vec2 hit;
  if (auto* panorama = LiveInstance<Panorama>::Get()) {
    ParallaxLayer* layer = nullptr;
    // No break on a match: if layers are nested, the last one found is used.
    if (object)
      for (auto* l : SceneObject::FindObjectsOfType<ParallaxLayer>())
        if (Under(*object, AsComponent(l)->gameObject())) layer = l;
    if (layer) {
      content = layer->ScrollPanel();
      hit = object->rect()->anchoredPosition;
      // An animated object is placed by its start position, not by where it is now. With KZoom 2,
      // start x 300, background width 1000 and offset 50, hit.x is 2 x (300 - 500) + 100 = -300.
      if (auto* animated = object->GetComponent<AnimatedItem>())
        hit.x = layer->KZoom() * (animated->StartPosition().x - layer->SizeBG().x * 0.5f) +
                animated->PositionOffset() * layer->KZoom();
      // The owner's handle guards the plain layer pointer, which the loop below still uses in
      // later frames; once the layer is gone the freedom is 0.
      Handle<Component> owner = AsComponent(layer);
      freedom = [owner, layer] { return owner.get() ? layer->Offset() : 0.f; };
    } else if (!object || Under(*object, AsComponent(panorama)->gameObject())) {
      auto* panel = canvas->FindChild("LevelPanel");
      auto* scroll = panel ? panel->GetComponentInChildren<ScrollRect>() : nullptr;
      auto* art = panel ? panel->GetComponentInChildren<LevelArt>() : nullptr;
      if (!scroll || !scroll->content.get() || !art) {
        NoZoom("\"LevelPanel\" with a scroll view and the level art");
        co_return;
      }
      content = scroll->content;
      if (toObject) {
        hit = object->rect()->anchoredPosition;
      } else {
        const float zoom = art->CummulativeZoom();
        auto* view = scroll->viewport.get() ? scroll->viewport.get() : &scroll->gameObject();
        const Vec2 viewSize = view->rect() ? view->rect()->size() : Vec2{};
        const float period = panorama->GetLevelPanelOffset(0.5f);
        // The centre of the rectangle relative to the centre of the view. With zoom 1, view height
        // 600, y 100 and height 100, hit.y is 300 - 150 = 150.
        hit = {zoom * (area.width * 0.5f + (period + area.x)) - viewSize.x * 0.5f,
               viewSize.y * 0.5f - zoom * (area.y + area.height * 0.5f)};
      }
      freedom = [] {
        auto* p = LiveInstance<Panorama>::Get();
        return p ? p->Offset() : 0.f;
      };
    } else {
      co_return;
    }
    if (!content.get() || !content->rect()) co_return;
    const float f = std::abs(freedom());
    // The content moves against the hit to bring it to the middle, vertically no further than the
    // freedom: hit.y 150 with f 100 gives -100.
    goal = {-hit.x, -std::clamp(hit.y, -f, f)};
  } else {
    auto* scroll = canvas->GetComponentInChildren<ScrollRect>();
    auto* art = canvas->GetComponentInChildren<LevelArt>();
    if (!scroll || !scroll->content.get() || !scroll->content->rect() || !art) {
      NoZoom("a scroll view and the level art under \"LevelCanvas\"");
      co_return;
    }
    content = scroll->content;
    const Vec2 size = content->rect()->size();
    const float zoom = art->Zoom();
    if (toObject) {
      const auto* r = object->rect();
      // Works from the anchors alone. Anchors 0.7 and 0.9 on a width of 1000 give (1 - 1.6) x 500
      // = -300.
      goal = {(1 - r->anchorMin.x - r->anchorMax.x) * size.x * 0.5f,
              (1 - r->anchorMin.y - r->anchorMax.y) * size.y * 0.5f};
    } else {
      // The rectangle's y counts from the top, so it is flipped first. With height 600, zoom 1 and
      // a centre 100 below the top, goal.y is 300 - 500 = -200.
      goal = {size.x * 0.5f - (area.x + area.width * 0.5f) * zoom,
              size.y * 0.5f - (size.y - (area.y + area.height * 0.5f) * zoom)};
    }
    start = content->rect()->anchoredPosition;
  }

  float elapsed = 0;
  while (elapsed < duration) {
    const float c = std::clamp(elapsed / duration, 0.f, 1.f);
    if (auto* s = scaler.get()) s->scaleFactor = s0 + c * (scaleTarget - s0);
    if (auto* moved = content.get(); moved && moved->rect()) {
      auto& pos = moved->rect()->anchoredPosition;
      if (freedom) {
        // Closes a share c of the gap that is left, not of the whole way: from a gap of 100, c 0.1
        // moves 10, then c 0.2 moves 18 of the remaining 90. The goal is worked out again since
        // the freedom shifts with the scale.
        pos = pos + (goal - pos) * c;
        const float f = std::abs(freedom());
        goal.y = -std::clamp(hit.y, -f, f);
      } else {
        // Straight interpolation from the start: from 0 to -200, c 0.25 gives -50.
        pos = start + (goal - start) * c;
      }
    }
    elapsed += Time::deltaTime();
    co_await Wait::Frame();
  }
}

// Handed to the tween library, so the step timing above and the zoom tag don't apply to it.
void GamePlayManager::ShakeDisplay(float duration) {
  auto* panel = SceneObject::Find("LevelPanel");
  if (!panel) {
    BrelUtils::BrelDebugOut("GamePlayManager : no \"LevelPanel\" to shake");
    return;
  }
  Tweens::ShakePosition(*panel, duration, 5.f, 30, 90, true);
}

}  // namespace hr
