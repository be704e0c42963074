/*
 * Toggles the drawer's children together and serves its two buttons, registered by name before any
 * scene needs them. Awake publishes the component through Instance, so other panels can open or
 * close the drawer without holding a reference to it.
 */
#include "hud/standins/GameButtonsScrollBar.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "hud/GameButtonsPanel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(GameButtonsScrollBar);

namespace {
const bool kDrawerWired [[maybe_unused]] = [] {
  UiActions::Register<GameButtonsScrollBar>("GameButtonsScrollBar", "MapInGame",
                                            &GameButtonsScrollBar::MapInGame);
  UiActions::Register<GameButtonsScrollBar>("GameButtonsScrollBar", "JumpTimeInGame",
                                            &GameButtonsScrollBar::JumpTimeInGame);
  return true;
}();
}  // namespace

void GameButtonsScrollBar::Awake() { Instance = this; }

void GameButtonsScrollBar::OpenOrCloseDrawer(bool open) {
  // Only the children are switched. The drawer's own object keeps its state, so closing does not
  // by itself disable this component.
  for (auto* child : gameObject().children()) child->SetActive(open);
}

void GameButtonsScrollBar::MapInGame() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  if (auto* audio = app->AudioManager()) audio->PlayMenuButton();
  AnalyticsLink::LogEvent("LoadMenuBeforeEndLevel");
  app->MoveToLevel(1, false, "", false);
}

void GameButtonsScrollBar::JumpTimeInGame() {
  // Without a panel in the scene the button does nothing.
  if (auto* panel = GameButtonsPanel::Instance.get()) panel->Skip();
}

}  // namespace hr
