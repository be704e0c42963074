#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The in-scene drawer until its own work lands: toggled by the panel's menu button, it shows or
// hides its buttons at once; the map button leaves for the map and the time jump skips the
// location through the panel.
class GameButtonsScrollBar : public Component {
 public:
  static inline Handle<GameButtonsScrollBar> Instance;

  void Awake() override;

  void OpenOrCloseDrawer(bool open);
  void CloseDrawerInstantly() { OpenOrCloseDrawer(false); }
  void MapInGame();
  void JumpTimeInGame();
};

}  // namespace hr
