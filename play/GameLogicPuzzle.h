#pragma once
#include "core/PlayFlags.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The picture-puzzle controller, as far as the mode selection and the shared helpers need it.
class GameLogicPuzzle : public Component, public PlayFlags {
 public:
  static inline Handle<GameLogicPuzzle> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // The board in canvas units.
  Vec2 levelSize{1280, 720};
};

}  // namespace hr
