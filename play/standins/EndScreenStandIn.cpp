/*
 * Closes a scene: records the pass once, shows the score, and moves to another scene when Next or
 * Map is pressed. Both buttons end in Leave, which asks AppController for the move and does
 * nothing while there is no controller.
 */
#include "play/standins/EndScreenStandIn.h"

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(EndScreenStandIn);

namespace {
const bool kEndWired [[maybe_unused]] = [] {
  UiActions::Register<EndScreenStandIn>("EndScreenStandIn", "Next", &EndScreenStandIn::Next);
  UiActions::Register<EndScreenStandIn>("EndScreenStandIn", "Map", &EndScreenStandIn::Map);
  return true;
}();
}  // namespace

void EndScreenStandIn::Fields(FieldVisitor& f) { f("message", message); }

void EndScreenStandIn::Awake() { Instance = this; }

void EndScreenStandIn::ScoreAndStarsCalculation() {
  // A repeat call must not count the same pass twice.
  if (calculated) return;
  calculated = true;
  auto* app = AppController::Instance.get();
  std::string scene = HelpFunctions::GetSceneName(-1);
  HelpFunctions::SetPassCountForLevel(scene);
  // Finishing is worth at least one star; a count already at 1 or more, say 3, is kept.
  if (HelpFunctions::GetStarsForLevel(scene) < 1) HelpFunctions::SetStarsForLevel(scene, 1);
  if (auto* text = message.get())
    text->setText("Scene complete! Score " + std::to_string(app ? app->ScoreValue() : 0));
}

void EndScreenStandIn::Next() { Leave(true); }
void EndScreenStandIn::Map() { Leave(false); }

void EndScreenStandIn::Leave(bool toNext) {
  auto* app = AppController::Instance.get();
  if (!app) return;
  if (!toNext) {
    app->MoveToLevel(1, true, "", false);
    return;
  }
  // SetCurrentStep is asked only on a route; when it returns false, the move goes to the last
  // scene index, the count minus one.
  if (app->CheckOnRoute() && !app->SetCurrentStep()) {
    app->MoveToLevel(HelpFunctions::GetSceneCountInGame() - 1, false, "", false);
    return;
  }
  app->MoveToLevel(HelpFunctions::GetSceneIndex(HelpFunctions::GetSceneName(-1)) + 1, true,
                   app->GetLocationOnRoute(false), false);
}

}  // namespace hr
