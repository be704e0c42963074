/*
 * Scales the end-screen panel and moves it up by half of the banner's share. ResizeDialog gathers
 * the sizes and the share, and FitPanel does the arithmetic alone. A scale of 0 tells the caller
 * to leave the panel as it is.
 */
#include "hud/EndScreenResizer.h"

#include <algorithm>

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "hud/FitHelpers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void EndScreenResizer::Fields(FieldVisitor& f) { f("Panel", Panel); }

EndScreenResizer::Fit EndScreenResizer::FitPanel(Vec2 panel, Vec2 parent, float r) {
  // Written as a negation so that a NaN size is caught along with zero and negative ones.
  if (!(panel.x > 0 && panel.y > 0)) return {0, {}};
  // c is the wanted width. A 1000 by 500 panel in a 1000 by 800 parent with r = 0.1 gives 1296,
  // capped to 900: the scale is 0.9 and the shift 40.
  float c = panel.x / panel.y * (1 - r) * parent.y * 0.9f;
  if (c >= 0.9f * parent.x) c = 0.9f * parent.x;
  return {std::min(c / panel.x, 1.f), {0, r * parent.y * 0.5f}};
}

void EndScreenResizer::ResizeDialog() {
  auto* panel = Panel.get();
  auto* rt = panel ? panel->rect() : nullptr;
  auto* parent = gameObject().parent() ? gameObject().parent()->rect() : nullptr;
  if (!rt || !parent) return;
  float banner = 0;
  if (HelpFunctions::GetBoolConfig("showBanner")) {
    auto* app = AppController::Instance.get();
    auto* ads = app ? app->ADsManager() : nullptr;
    banner = ads ? ads->bannerHeightInPercent : AdsLink::kBannerHeightInPercent;
  }
  const Fit fit = FitPanel(rt->size(), parent->size(), banner);
  if (fit.scale <= 0) {
    // An empty panel has nothing to fit: it keeps its scale and place.
    if (!warnedEmpty_)
      BrelUtils::BrelDebugError("EndScreenResizer : the panel is " + fit::RectText(rt->rect()) +
                                "; its fit is left as it was");
    warnedEmpty_ = true;
    return;
  }
  rt->setLocalScale({fit.scale, fit.scale, fit.scale});
  rt->anchoredPosition = fit.position;
}

REGISTER_COMPONENT(EndScreenResizer);

}  // namespace hr
