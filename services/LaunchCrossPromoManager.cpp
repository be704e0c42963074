/*
 * Runs the promotion panel shown at launch. Awake switches it off when the remote switch says so,
 * and Start fills in its texts and refits it for tablets. ContinueButton releases whichever start
 * screen is waiting behind the panel, the plain one or the animated one, and then puts the panel
 * away.
 */
#include "services/LaunchCrossPromoManager.h"

#include <string>

#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "core/TAGsManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"
#include "scripting/LoadSceneAnimationController.h"
#include "scripting/PremenuManager.h"

namespace hr {

REGISTER_COMPONENT(LaunchCrossPromoManager);
static const bool kLaunchPromoActions [[maybe_unused]] = [] {
  UiActions::Register<LaunchCrossPromoManager>("LaunchCrossPromoManager", "ContinueButton",
                                               &LaunchCrossPromoManager::ContinueButton);
  return true;
}();

namespace {

// A missing object, or one without a Text, is passed over, so a layout may leave parts out.
void SetText(SceneObject* object, std::string_view key) {
  if (auto* text = object ? object->GetComponent<Text>() : nullptr)
    text->text = LanguageController::TextOf(key);
}

// Anchors changed with a zero size delta, so that the part follows them.
void Anchor(SceneObject* object, const Vec2* min, const Vec2* max) {
  auto* r = object ? object->rect() : nullptr;
  if (!r) return;
  // A null corner keeps its present anchor, which lets FitTablet move just one edge of a part.
  if (min) r->anchorMin = *min;
  if (max) r->anchorMax = *max;
  r->sizeDelta = {0, 0};
}

}  // namespace

void LaunchCrossPromoManager::Fields(FieldVisitor& f) {
  f("topPanel", topPanel);
  f("thisGameText", thisGameText);
  f("scrollPanel", scrollPanel);
  f("scrollView", scrollView);
  f("continueButton", continueButton);
  f("bottomText", bottomText);
  f("bottomImage", bottomImage);
}

void LaunchCrossPromoManager::Awake() {
  if (!HelpFunctions::GetBoolConfig(TAGsManager::showPromo)) gameObject().SetActive(false);
}

void LaunchCrossPromoManager::Start() {
  // The key is built from the running game's prefix: "abc" would look up "brel_name_abc".
  SetText(thisGameText.get(), "brel_name_" + GameSettings::currentGamePrefix);
  // The label is taken to be the button's first child. The empty test must come first, as front()
  // on an empty list is undefined.
  if (auto* button = continueButton.get(); button && !button->children().empty())
    SetText(button->children().front(), "Continue to play");
  SetText(bottomText.get(), "more_games_get");
  auto* screen = GUIParameters::Instance.get();
  if (screen && screen->isTablet) FitTablet();
}

void LaunchCrossPromoManager::FitTablet() {
  // Anchors are fractions of the parent's size. The top panel begins at height 0.85, where the
  // scroll panel ends; the scroll view begins at 0.1, the height at which the bottom text and
  // image end. Changing one figure of a pair opens a gap or an overlap.
  const Vec2 topMin{0, 0.85f}, scrollMax{1, 0.85f}, viewMin{0, 0.1f};
  const Vec2 textMax{0.9f, 0.1f}, imageMax{0.15f, 0.1f};
  Anchor(topPanel.get(), &topMin, nullptr);
  Anchor(scrollPanel.get(), nullptr, &scrollMax);
  if (auto* view = scrollView.get()) {
    if (auto* grid = view->GetComponentInChildren<GridLayoutGroup>(true)) {
      // Scales the size the grid has now, so a second run would shrink it again: 200 becomes 150,
      // then 112.5. Start makes the only call here.
      grid->cellSize = grid->cellSize * 0.75f;
      grid->constraintCount = 2;
    }
  }
  Anchor(scrollView.get(), &viewMin, nullptr);
  Anchor(bottomText.get(), nullptr, &textMax);
  Anchor(bottomImage.get(), nullptr, &imageMax);
}

void LaunchCrossPromoManager::ContinueButton() {
  auto* camera = Camera::main();
  auto* plain = camera ? camera->GetComponent<PremenuManager>() : nullptr;
  // A PremenuManager that is present but switched off does not count, and the animated start
  // screen is looked for instead.
  if (plain && plain->isActiveAndEnabled()) {
    plain->SetReadyToSkip(true);
  } else if (auto* panel = SceneObject::Find("AnimationPanel")) {
    if (auto* story = panel->GetComponent<LoadSceneAnimationController>())
      story->StartAllAnimations();
  }
  // Reached even when neither start screen was found, so the button puts the panel away in any
  // case. Without a key manager the panel is hidden, not destroyed.
  if (auto* keys = KeyInputManager::Instance.get())
    keys->DeactivateDialog(&gameObject(), false);
  else
    gameObject().SetActive(false);
}

}  // namespace hr
