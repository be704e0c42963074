/*
 * Sizes a pair of bars from the space between this panel and its parent. Both public calls stop
 * the running sequences first, so a ShowBars still waiting for its frame cannot switch the bars
 * back on after DeactivateBorders. Empty handles in the bar lists are skipped.
 */
#include "hud/BorderResiser.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"

namespace hr {

void BorderResiser::Fields(FieldVisitor& f) {
  f("topAndBottomBorders", topAndBottomBorders);
  f("leftAndRightBorders", leftAndRightBorders);
  f("check", check);
}

void BorderResiser::ActivateBorders() {
  StopSequences();
  StartSequence(ShowBars());
}

void BorderResiser::DeactivateBorders() {
  StopSequences();
  for (auto* bars : {&topAndBottomBorders, &leftAndRightBorders})
    for (auto& bar : *bars)
      if (auto* o = bar.get()) o->SetActive(false);
}

Sequence BorderResiser::ShowBars() {
  co_await Wait::Frame();
  auto* panel = gameObject().rect();
  auto* parent = gameObject().parent() ? gameObject().parent()->rect() : nullptr;
  if (!panel || !parent) co_return;
  // A panel larger than its parent leaves no gap: the bars then have no thickness.
  auto show = [](std::vector<Handle<SceneObject>>& bars, Vec2 sizeDelta) {
    for (auto& bar : bars) {
      auto* o = bar.get();
      if (!o) continue;
      o->SetActive(true);
      if (auto* r = o->rect()) r->sizeDelta = sizeDelta;
    }
  };
  // With a parent 1080 high and a panel 900 high, each bar gets 90 and the side bars are not
  // touched. With both 1080 high the gap is 0, so the side bars each take half of the spare width.
  size = (parent->size().y - panel->size().y) / 2;
  show(topAndBottomBorders, {0, std::max(size, 0.f)});
  if (size > 0) co_return;
  topOrBottom = false;
  size = std::max((parent->size().x - panel->size().x) / 2, 0.f);
  show(leftAndRightBorders, {size, 0});
}

REGISTER_COMPONENT(BorderResiser);

}  // namespace hr
