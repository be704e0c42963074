#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "platform/scene/SceneObject.h"
#include "services/ConsentDialog.h"

namespace hr {
namespace {

// The consent form covers every scene until it is answered; the bot agrees, as most players do.
class ConsentPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    auto* form = SceneObject::FindObjectOfType<ConsentDialog>();
    agree_ =
        form
            ? SceneObject::Find(std::string(ConsentDialog::kTemplate) + "/Panel/ConsentAgreeButton")
            : nullptr;
    return form != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto at = agree_ ? AutoplayTargets::ButtonPoint(*agree_) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the consent form's agree button");
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "agreed on the consent form";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*agree_));
  }

 private:
  SceneObject* agree_ = nullptr;
};

AUTOPLAY_PLAYER(ConsentPlayer, 100);

}  // namespace
}  // namespace hr
