/*
 * Runs a dialog's grow-in and fade-out as sequences started from request flags. Awake records the
 * alphas that a later reset restores, and Update turns the flags into work. Hiding has two forms:
 * a CanvasGroup on the object is faded as a whole, otherwise the images and texts below it are
 * faded one by one. Awake, RestoreAlphas and Hide make that same choice and have to agree on it.
 */
#include "core/PanelFadeAnimationScript.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace hr {
namespace {

// From 0.3 to 1 this takes 14 steps, one per frame.
constexpr float kOpenStep = 0.05f;
constexpr float kGroupStep = 0.05f;
// In seconds: about twenty steps of 0.05 make a group fade last roughly 0.6 s, plus what frame
// timing adds.
constexpr float kGroupWait = 0.03f;
constexpr float kGraphicStep = 0.01f;

// The first object with a rect below the root, depth first, inactive ones included.
SceneObject* FirstChildRect(SceneObject& root) {
  for (auto* child : root.children()) {
    if (child->rect()) return child;
    if (auto* deeper = FirstChildRect(*child)) return deeper;
  }
  return nullptr;
}

// The fades keep subtracting after a graphic has reached 0, so the alpha is held there.
void SetAlpha(Graphic& g, float alpha) { g.color.a = std::max(0.f, alpha); }

}  // namespace

void PanelFadeAnimationScript::Fields(FieldVisitor& f) {
  f("hidePanel", hidePanel);
  f("openPanel", openPanel);
  f("resetPanel", resetPanel);
}

void PanelFadeAnimationScript::Awake() {
  panel_ = FirstChildRect(gameObject());
  SetScale(kStartScale);
  if (auto* group = GetComponent<CanvasGroup>()) {
    canvasGroupAlphaValue = group->alpha;
    // With a group the single alpha is enough, and the two lists stay empty.
    return;
  }
  for (auto* image : gameObject().GetComponentsInChildren<UIImage>(true))
    imagesAlphaValue.push_back(image->color.a);
  for (auto* text : gameObject().GetComponentsInChildren<Text>(true))
    textAlphaValue.push_back(text->color.a);
}

void PanelFadeAnimationScript::Update() {
  // Reset comes first, so a dialog that is reset and opened in the same frame has its alphas back
  // before it grows.
  if (resetPanel) {
    resetPanel = false;
    RestoreAlphas();
  }
  if (hidePanel) {
    // Running sequences are stopped first, so that an opening and a fade don't both write the
    // scale. With both flags set, the opening is started last and replaces the fade.
    StopSequences();
    StartSequence(Hide());
  }
  if (openPanel) {
    StopSequences();
    StartSequence(Open());
  }
}

void PanelFadeAnimationScript::SetScale(float scale) {
  if (auto* panel = panel_.get()) panel->transform().setLocalScale({scale, scale, scale});
}

void PanelFadeAnimationScript::RestoreAlphas() {
  if (auto* group = GetComponent<CanvasGroup>()) {
    group->alpha = canvasGroupAlphaValue;
    return;
  }
  auto images = gameObject().GetComponentsInChildren<UIImage>(true);
  // Alphas are matched by position in the search order, so adding or reordering children after
  // Awake shifts them. The second bound keeps extra children from reading past the recorded
  // values.
  for (size_t i = 0; i < images.size() && i < imagesAlphaValue.size(); ++i)
    images[i]->color.a = imagesAlphaValue[i];
  auto texts = gameObject().GetComponentsInChildren<Text>(true);
  for (size_t i = 0; i < texts.size() && i < textAlphaValue.size(); ++i)
    texts[i]->color.a = textAlphaValue[i];
}

Sequence PanelFadeAnimationScript::Open() {
  float scale = kStartScale;
  SetScale(scale);
  co_await Wait::EndOfFrame();
  openPanel = false;
  // Steps of 0.05 from 0.3 land on 1 give or take float noise: snap there, never past it.
  while (true) {
    scale = std::min(1.f, scale + kOpenStep);
    if (1.f - scale < 1e-3f) scale = 1.f;
    SetScale(scale);
    if (scale >= 1.f) break;
    co_await Wait::Frame();
  }
}

Sequence PanelFadeAnimationScript::Hide() {
  hidePanel = false;
  if (GetComponent<CanvasGroup>())
    co_await HideGroup();
  else
    co_await HideGraphics();
}

Sequence PanelFadeAnimationScript::HideGroup() {
  float step = 0;
  while (true) {
    // Fetched again after each wait, as the group may have been removed meanwhile.
    auto* group = GetComponent<CanvasGroup>();
    if (!group || step > 1.f) break;
    step += kGroupStep;
    // The fade counts down from 1, not from the group's own alpha: the first step sets 0.95.
    group->alpha = std::max(0.f, 1.f - step);
    co_await Wait::Seconds(kGroupWait);
  }
  SetScale(kStartScale);
}

Sequence PanelFadeAnimationScript::HideGraphics() {
  float step = 0;
  while (step <= 1.f) {
    co_await Wait::EndOfFrame();
    // The step grows and is taken off the already lowered alpha, so the fade speeds up: 0, 0.01,
    // 0.03, 0.06 in total. An image starting at 1 is gone on the 15th pass, and a text, at three
    // times the rate, on the 9th.
    for (auto* image : gameObject().GetComponentsInChildren<UIImage>(true))
      SetAlpha(*image, image->color.a - step);
    for (auto* text : gameObject().GetComponentsInChildren<Text>(true))
      SetAlpha(*text, text->color.a - 3 * step);
    step += kGraphicStep;
  }
  for (auto* image : gameObject().GetComponentsInChildren<UIImage>(true)) SetAlpha(*image, 0);
  for (auto* text : gameObject().GetComponentsInChildren<Text>(true)) SetAlpha(*text, 0);
  // Back to the small size only after the fade, so the shrinking isn't seen and the next opening
  // starts from here.
  SetScale(kStartScale);
}

REGISTER_COMPONENT(PanelFadeAnimationScript);

}  // namespace hr
