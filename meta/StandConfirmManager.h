#pragma once
#include <string>

#include "meta/Lootbox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;

// The shelf's confirmation dialog: what the achievement asks, then Play or Cancel.
class StandConfirmManager : public Component {
 public:
  void Fields(FieldVisitor& f) override;

  void SetupDialog(StandItemType type, const std::string& location, bool completed, int timeLimit);
  void PlayButton();
  void CancelButton();

  // The dialog's text for an achievement, in the current language.
  static std::string InfoText(StandItemType type, bool completed, int timeLimit);

  StandItemType currentType = StandItemType::FirstPass;
  std::string levelName;
  int time = 0;
  Handle<Text> infoText;
};

}  // namespace hr
