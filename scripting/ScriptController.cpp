/*
 * Drives a group of scene objects as one: fades their pictures, switches their keypoint animations
 * on and off, changes their findable state and reports when they have all ended. A fade to zero
 * stops the group first, while a fade in starts it through a delayed call. Objects are held by
 * handles, which are checked before use because an object may be gone.
 */
#include "scripting/ScriptController.h"

#include <cmath>

#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/GamePlayManager.h"
#include "scripting/ScriptPlay.h"
#include "scripting/StepCount.h"

namespace hr {

REGISTER_COMPONENT(ScriptController);

void ScriptController::Fields(FieldVisitor& f) {
  f("scriptObjects", scriptObjects);
  f("type", type);
  f("isEnded", isEnded);
}

void ScriptController::SetAlpha(float value, float duration) {
  if (value == 0) StopAnimation();
  for (const auto& item : scriptObjects) StartSequence(ChangeAlpha(item, value, duration));
  // The extra 0.1 seconds put the start after the nominal end of the fade: after a 0.5 second fade
  // the animations start at 0.6.
  if (value > 0)
    Invoke(
        "StartAnimation", [this] { StartAnimation(); }, duration + 0.1f);
}

Sequence ScriptController::ChangeAlpha(Handle<SceneObject> item, float value, float duration) {
  auto* object = item.get();
  if (!object || !object->GetComponent<UIImage>()) co_return;
  const int steps = std::max(1, StepCount(duration, 60));
  // Each step adds an equal share: a fade to 0.6 in 30 steps adds 0.02 a step, so step 15 shows
  // 0.3. A target of 0 clears the picture at the first step.
  const float step = value / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Fades always start from nothing, whatever the picture showed before.
    if (auto* image = item.get() ? item->GetComponent<UIImage>() : nullptr)
      image->color.a = step * static_cast<float>(i + 1);
    co_await Wait::Seconds(GameSettings::animationTimePerFrame);
  }
}

void ScriptController::StartAnimation() {
  for (const auto& item : scriptObjects)
    if (auto* animated = item.get() ? item->GetComponent<AnimatedItemController>() : nullptr)
      animated->triggerActive = true;
}

void ScriptController::StopAnimation() {
  auto* play = ScriptPlay::Current();
  for (const auto& item : scriptObjects) {
    auto* object = item.get();
    if (!object) continue;
    if (auto* animated = object->GetComponent<AnimatedItemController>()) animated->StopSequences();
    if (!play || !play->GetItemType(*object)) continue;
    play->SetItemType(*object, GameSettings::ItemType::latent);
    if (auto* image = object->GetComponent<UIImage>()) image->raycastTarget = false;
    if (auto* button = object->GetComponent<Button>()) button->interactable = false;
  }
}

void ScriptController::SetType(GameSettings::ItemType value) {
  auto* play = ScriptPlay::Current();
  if (!play) return;
  for (const auto& item : scriptObjects)
    if (auto* object = item.get(); object && play->GetItemType(*object))
      play->SetItemType(*object, value);
}

// Missing objects and objects without an animation count as ended, so an empty group ends at the
// first call. isEnded then stays set, and later calls return at once.
void ScriptController::CheckForEndOfAllAnimations() {
  if (isEnded) return;
  for (const auto& item : scriptObjects) {
    auto* animated = item.get() ? item->GetComponent<AnimatedItemController>() : nullptr;
    if (animated && !animated->isEnded) return;
  }
  if (auto* rules = GamePlayManager::Instance.get())
    rules->RiseEvent(Rule::ET_didScriptFinished, HelpFunctions::GetSceneName(-1),
                     gameObject().name());
  isEnded = true;
}

}  // namespace hr
