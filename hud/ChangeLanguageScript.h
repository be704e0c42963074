#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// A language button: stores the choice and switches the game to it.
class ChangeLanguageScript : public Component {
 public:
  std::string language;

  void Fields(FieldVisitor& f) override;
  void ChangeLanguage();
};

}  // namespace hr
