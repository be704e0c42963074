/*
 * Sets the hint text and slides the strip between its two resting places. Setting and clearing
 * both go through Slide, which stops the running sequence, records the wanted side in out_ and
 * starts ShowHint. Refit reads out_ to put a resting strip back in place.
 */
#include "hud/ExtraHintPanelManager.h"

#include <algorithm>

#include "core/HelpFunctions.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"

namespace hr {

REGISTER_COMPONENT(ExtraHintPanelManager);

float ExtraHintPanelManager::OutY() const {
  auto* r = gameObject().rect();
  return r ? r->size().y : 0;
}

void ExtraHintPanelManager::SetPosition(float x, float y) {
  if (auto* r = gameObject().rect()) r->anchoredPosition = {x, y};
}

void ExtraHintPanelManager::Slide(bool show, bool instant) {
  slide_.Stop();
  out_ = show;
  // An inactive object gets its end position at once, without a sequence.
  if (!gameObject().activeInHierarchy()) {
    SetPosition(0, show ? OutY() : 0);
    return;
  }
  slide_ = StartSequence(ShowHint(show, instant), "ShowHint");
}

void ExtraHintPanelManager::SetExtraHint(std::string_view textKey) {
  if (auto* text = GetComponentInChildren<Text>(true))
    text->setText(
        HelpFunctions::GetText(textKey, HelpFunctions::GetVarFromGamemap("#markedTextColor")));
  Slide(true, false);
}

void ExtraHintPanelManager::ClearExtraHint(bool instant) {
  if (auto* text = GetComponentInChildren<Text>(true)) text->setText("");
  Slide(false, instant);
}

void ExtraHintPanelManager::Refit() {
  if (!slide_.IsRunning()) SetPosition(0, out_ ? OutY() : 0);
}

Sequence ExtraHintPanelManager::ShowHint(bool show, bool instant) {
  if (instant) {
    SetPosition(0, show ? OutY() : 0);
    co_return;
  }
  co_await Wait::Frame();
  float elapsed = 0;
  while (elapsed < kSlideTime) {
    // Fetched again after every wait, since the rect may be gone by then.
    auto* r = gameObject().rect();
    if (!r) co_return;
    // Read each frame: a refit may change the strip's height on the way.
    const Vec2 target{0, show ? OutY() : 0};
    if (!gameObject().activeInHierarchy()) {
      r->anchoredPosition = target;
      co_return;
    }
    const float t = std::clamp(elapsed / kSlideTime, 0.f, 1.f);
    // The step covers a share t of the distance still left, not of the whole way. The first frame
    // has t = 0 and moves nothing; after 1 s t is 0.5, so each frame halves the rest.
    r->anchoredPosition = r->anchoredPosition + (target - r->anchoredPosition) * t;
    elapsed += Time::deltaTime();
    co_await Wait::Frame();
  }
}

}  // namespace hr
