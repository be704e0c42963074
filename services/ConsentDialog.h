#pragma once
#include <optional>

#include "platform/scene/Component.h"
#include "platform/services/ConsentService.h"

namespace hr {

// The consent form as the player sees it: the template "ConsentDialog", a canvas of its own above
// every scene, kept across scene changes until the player taps "ConsentAgreeButton" or
// "ConsentDeclineButton".
class ConsentDialog : public Component {
 public:
  static constexpr const char* kTemplate = "ConsentDialog";

  // The consent service's form presenter.
  static void Present(ConsentService::FormAnswer answer);

  void OnDestroy() override;
  void Agree();
  void Decline();

 private:
  static void Shown(SceneObject* dialog, ConsentService::FormAnswer answer);
  void Answer(std::optional<bool> agreed);

  ConsentService::FormAnswer answer_;
};

}  // namespace hr
