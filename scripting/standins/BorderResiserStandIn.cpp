/*
 * Sizes and shows the bars that fill the gap between a script panel and its parent canvas,
 * stopping earlier sequences first so that a ShowBars still waiting for its frame cannot show bars
 * after DeactivateBorders hid them.
 */
#include "scripting/standins/BorderResiserStandIn.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"

namespace hr {

void BorderResiserStandIn::Fields(FieldVisitor& f) {
  f("topBottomBars", topBottomBars);
  f("leftRightBars", leftRightBars);
}

void BorderResiserStandIn::ActivateBorders() {
  StopSequences();
  StartSequence(ShowBars());
}

void BorderResiserStandIn::DeactivateBorders() {
  StopSequences();
  for (auto* bars : {&topBottomBars, &leftRightBars})
    for (auto& bar : *bars)
      if (auto* o = bar.get()) o->SetActive(false);
}

Sequence BorderResiserStandIn::ShowBars() {
  co_await Wait::Frame();
  auto* panel = rect();
  auto* canvas = gameObject().parent() ? gameObject().parent()->rect() : nullptr;
  if (!panel || !canvas) co_return;
  // A 1000 x 800 canvas around a 1000 x 600 panel leaves gap.y at 200, so each row bar gets 100.
  const Vec2 gap = canvas->size() - panel->size();
  const bool rows = gap.y > 0;
  for (auto& bar : rows ? topBottomBars : leftRightBars) {
    auto* o = bar.get();
    auto* r = o ? o->rect() : nullptr;
    if (!r) continue;
    o->SetActive(true);
    if (rows) {
      r->sizeDelta.y = gap.y / 2;
    } else {
      r->sizeDelta.x = gap.x / 2;
    }
  }
}

REGISTER_COMPONENT(BorderResiserStandIn);

}  // namespace hr
