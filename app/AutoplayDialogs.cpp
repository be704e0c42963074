#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/DialogPanelManager.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// The generic message box ("level_locked" and the like): read, then OK.
class MessageBoxPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    box_ = nullptr;
    for (auto* d : SceneObject::FindObjectsOfType<DialogPanelManager>())
      if (d->gameObject().activeInHierarchy()) box_ = d;
    return box_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    SceneObject* ok = box_->okButton.get();
    auto at = ok ? AutoplayTargets::ButtonPoint(*ok) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the message box's OK button");
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "closed a message box";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*ok));
  }

 private:
  DialogPanelManager* box_ = nullptr;
};

AUTOPLAY_PLAYER(MessageBoxPlayer, 150);

}  // namespace
}  // namespace hr
