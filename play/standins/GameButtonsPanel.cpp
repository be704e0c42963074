#include "play/standins/GameButtonsPanel.h"

#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace hr {

REGISTER_COMPONENT(GameButtonsPanel);

void GameButtonsPanel::Fields(FieldVisitor& f) {
  f("WallGO", WallGO);
  f("prescriptPanel", prescriptPanel);
  f("countHint", countHint);
}

void GameButtonsPanel::Awake() {
  Instance = this;
  if (auto* wall = WallGO.get()) GameLogicRegistry::RegisterScreenWall(*this, *wall);
}

void GameButtonsPanel::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void GameButtonsPanel::textItemClick(std::string_view itemName) {
  BrelUtils::BrelDebugOut("GameButtonsPanel : textItemClick - " + std::string(itemName));
  wordsLit = false;
}

}  // namespace hr
