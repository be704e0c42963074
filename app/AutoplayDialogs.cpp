#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/DialogPanelManager.h"
#include "core/standins/OfferDialogStandIn.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// The last shown dialog of a kind: the one on top.
template <class T>
T* ShownDialog() {
  T* shown = nullptr;
  for (auto* d : SceneObject::FindObjectsOfType<T>())
    if (d->gameObject().activeInHierarchy()) shown = d;
  return shown;
}

// A tap on a dialog's button, said in the turn's line; a wait while it cannot be reached.
AutoplayMove TapDialogButton(AutoplayTurn& turn, SceneObject* button, const std::string& what,
                             const std::string& said) {
  auto at = button ? AutoplayTargets::ButtonPoint(*button) : std::nullopt;
  if (!at) return AutoplayMove::Wait(what);
  if (!turn.result->empty()) *turn.result += "; ";
  *turn.result += said;
  return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*button));
}

// The generic message box ("level_locked" and the like): read, then OK.
class MessageBoxPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    box_ = ShownDialog<DialogPanelManager>();
    return box_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    return TapDialogButton(turn, box_->okButton.get(), "the message box's OK button",
                           "closed a message box");
  }

 private:
  DialogPanelManager* box_ = nullptr;
};

AUTOPLAY_PLAYER(MessageBoxPlayer, 150);

// An offer shown on the way to a location (the hint bonus and the like): a player says no.
class OfferPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    offer_ = ShownDialog<OfferDialogStandIn>();
    return offer_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    return TapDialogButton(turn, offer_->gameObject().FindChild("Panel/NoButton"),
                           "the offer's No button",
                           "declined the offer " + offer_->gameObject().name());
  }

 private:
  OfferDialogStandIn* offer_ = nullptr;
};

AUTOPLAY_PLAYER(OfferPlayer, 160);

}  // namespace
}  // namespace hr
