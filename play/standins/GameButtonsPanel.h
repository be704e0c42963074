#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The in-scene button panel until the HUD brings the real one: the fields the play reads, and the
// tap wall registered for the shared helpers.
class GameButtonsPanel : public Component {
 public:
  static inline Handle<GameButtonsPanel> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void LightItem(bool on) { wordsLit = on; }
  void textItemClick(std::string_view itemName);

  Handle<SceneObject> WallGO;
  Handle<SceneObject> prescriptPanel;
  int countHint = 0;
  bool wordsLit = false;
};

}  // namespace hr
