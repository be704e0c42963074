#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// A text that shows its key's text in the language current on its first frame.
class TextLocalizationController : public Component {
 public:
  std::string key;

  void Fields(FieldVisitor& f) override;
  void Start() override;
};

}  // namespace hr
