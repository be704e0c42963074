#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;

// The generic message box: a title and a text, or one big text, and an OK button that closes and
// destroys the box. Title and text are localisation keys.
class DialogPanelManager : public Component {
 public:
  Handle<SceneObject> titleText, infoText, bigText, okButton;
  Handle<Text> titleTextText, infoTextText, bigTextText, okButtonText;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void SetDialog(std::string_view title, std::string_view info);
  void OkButton();
};

}  // namespace hr
