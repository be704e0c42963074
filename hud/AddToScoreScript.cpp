/*
 * Starts the flight, the fade and the delayed removal together in Start; the removal is timed to
 * come after both tweens.
 */
#include "hud/AddToScoreScript.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace hr {

void AddToScoreScript::Start() {
  rect = Component::rect();
  Invoke(
      "Remove", [this] { gameObject().Destroy(); }, kLifeSeconds);
  // The place is in screen pixels, y up; the canvas turns it into its own world space.
  const Vec2 screen = Canvas::ScreenSize();
  // On a 1000 by 800 screen this is (880, 760). The canvas call below gets y counted from the top,
  // here 40.
  Vec2 to{0.88f * screen.x, 0.95f * screen.y};
  if (auto* canvas = Canvas::Of(gameObject()))
    to = canvas->ScreenToWorldPoint({to.x, screen.y - to.y});
  Tweens::Move(gameObject(), {to.x, to.y, transform().position().z}, kFlySeconds);
  if (auto* text = GetComponent<Text>()) {
    // The tween outlives this call, so it keeps a handle and checks it on each use.
    Handle<Text> handle(text);
    Tweens::Fade(
        TweenTarget(*this), [handle] { return handle ? handle->color : Color{}; },
        [handle](Color c) {
          if (auto* t = handle.get()) t->color = c;
        },
        0.f, kFadeSeconds);
  }
}

REGISTER_COMPONENT(AddToScoreScript);

}  // namespace hr
