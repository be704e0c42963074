#include "play/GameLogicFindPair.h"

#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace hr {

REGISTER_COMPONENT(GameLogicFindPair);

void GameLogicFindPair::Fields(FieldVisitor& f) { GameLogicFind::Fields(f); }

void GameLogicFindPair::RegisterInstance() {
  Instance = this;
  RegisterIn(static_cast<int>(GameLogicRegistry::Slot::Pair));
}

void GameLogicFindPair::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Pair, *this);
}

void GameLogicFindPair::AddRandomItemsToSelectedItems(int maxItems) {
  GameLogicFind::AddRandomItemsToSelectedItems(maxItems);
}

void GameLogicFindPair::RemoveInactiveItems(int) {}

}  // namespace hr
