#include "play/GameLogicPuzzle.h"

#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace hr {

REGISTER_COMPONENT(GameLogicPuzzle);

void GameLogicPuzzle::Fields(FieldVisitor& f) {
  f("levelSize", levelSize);
  f("skipable", skipable);
}

void GameLogicPuzzle::Awake() {
  if (!enabled()) return;
  Instance = this;
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Puzzle, *this, *this);
}

void GameLogicPuzzle::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Puzzle, *this);
}

}  // namespace hr
