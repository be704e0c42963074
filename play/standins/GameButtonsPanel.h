#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class TextPanelWorker;

// The in-scene button panel until the HUD brings the real one: the fields the play reads, the
// tap wall registered for the shared helpers, and the task list as the rule actions reach it.
class GameButtonsPanel : public Component {
 public:
  static inline Handle<GameButtonsPanel> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void LightItem(bool on) { wordsLit = on; }
  void textItemClick(std::string_view itemName);

  void DisplayText(bool show, std::string_view key);
  void DisplayImage(bool show, std::string_view path);
  bool SetTaskHidden(std::string_view name, bool hidden);

  Handle<SceneObject> WallGO;
  Handle<SceneObject> prescriptPanel;
  int countHint = 0;
  bool wordsLit = false;

 private:
  TextPanelWorker* TaskList() const;
};

}  // namespace hr
