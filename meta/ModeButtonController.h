#pragma once
#include <string_view>

#include "core/GameType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class UIImage;

// One mode button of the play-mode chooser: its look when selected, the mark of a mode never
// played, and the start of the chooser's location in its mode.
class ModeButtonController : public Component {
 public:
  void Fields(FieldVisitor& f) override;

  void CheckModeState(std::string_view levelName);
  void SetAsCurrent();
  void Deselect();
  // Starts the chooser's location in this mode, once: a button that started a load asks no more.
  void OpenSelectedLevel();

  GameType gameType = GameType::FindObject;
  Handle<UIImage> buttonImage;
  SpriteRef selectedSprite, nonselectedSprite;
  Handle<SceneObject> background, lockPanel, lockImage, x3starsImage;
  bool loadingInProcess = false;  // run time
};

}  // namespace hr
