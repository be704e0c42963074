/*
 * Shows a bunch's buttons over a sized background and fades them in, one sequence for each button.
 * SetBunch records what it showed in items, and CloseBunch uses that record to hide the same
 * buttons, so the two calls belong in pairs.
 */
#include "meta/BunchPanelManager.h"

#include "core/KeyInputManager.h"
#include "meta/SelectLevel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(BunchPanelManager);

namespace {

const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<BunchPanelManager>("BunchPanelManager", "CloseBunch",
                                         &BunchPanelManager::CloseBunch);
  return true;
}();

bool Shown(const Handle<SceneObject>& item) {
  auto* o = item.get();
  auto* level = o ? o->GetComponent<SelectLevel>() : nullptr;
  // A destroyed object is not shown; one without a SelectLevel is.
  return o && !(level && level->levelIsHidden);
}

void SetPictureAlpha(SceneObject& item, float alpha) {
  // Images without a sprite keep their alpha.
  for (auto* image : item.GetComponentsInChildren<UIImage>(true))
    if (image->sprite) image->color.a = alpha;
}

}  // namespace

void BunchPanelManager::Fields(FieldVisitor& f) { f("backImage", backImage); }

void BunchPanelManager::SetBunch(const std::vector<Handle<SceneObject>>& currentItems,
                                 std::shared_ptr<Sprite> newBackSprite, float panelSize_x,
                                 float panelSize_y, float panelCenter_x, float panelCenter_y) {
  for (const auto& item : currentItems) {
    if (!Shown(item)) continue;
    items.push_back(item);
    // Alpha drops to zero before activation, so the button does not appear at full strength before
    // its fade begins.
    SetPictureAlpha(*item.get(), 0);
    item->SetActive(true);
    StartSequence(ItemShowUpAnimation(item, 0));
  }
  auto* back = backImage.get();
  // The background is optional; the buttons are already showing by now.
  if (!back) return;
  if (auto* image = back->GetComponent<UIImage>()) image->SetSprite(std::move(newBackSprite));
  if (auto* rt = back->rect()) {
    rt->sizeDelta = {panelSize_x, panelSize_y};
    rt->anchoredPosition = {panelCenter_x, panelCenter_y};
  }
}

void BunchPanelManager::CloseBunch() {
  for (const auto& item : items)
    if (Shown(item)) item->SetActive(false);
  items.clear();
  // A fade cut short leaves its alpha part way; the next SetBunch starts again from zero.
  StopSequences();
  if (auto* keys = KeyInputManager::Instance.get())
    keys->DeactivateDialog(&gameObject(), false);
  else
    gameObject().SetActive(false);
}

Sequence BunchPanelManager::ItemShowUpAnimation(Handle<SceneObject> item, float delay) {
  if (delay > 0) co_await Wait::Seconds(delay);
  // Sixty steps of 0.016 s take about a second; step 15 sets alpha 0.25. The handle is read again
  // after each wait because the button may be destroyed meanwhile.
  for (int i = 1; i <= kFadeSteps; ++i) {
    auto* o = item.get();
    if (!o) co_return;
    SetPictureAlpha(*o, static_cast<float>(i) / kFadeSteps);
    co_await Wait::Seconds(kFadeStepWait);
  }
}

}  // namespace hr
