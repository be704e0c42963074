#include "core/ControllerValues.h"

#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace hr {

GameSettings::UISize ControllerValues::UISize() {
  using Size = GameSettings::UISize;
  std::string stored = Engine::prefs ? Engine::prefs->GetString("UISize", "Default") : "Default";
  if (stored == "Small") return Size::Small;
  if (stored == "Big") return Size::Big;
  if (stored == "Medium" || stored == "Default") return Size::Medium;
  return Size::Null;
}

void ControllerValues::PlayMenuButton() {
  // The click joins the controller's audio component when that lands; until then it is silent.
}

}  // namespace hr
