#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/DialogPanelManager.h"
#include "core/standins/OfferDialogStandIn.h"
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

// An offer shown on the way to a location (the hint bonus and the like): a player says no.
class OfferPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    offer_ = nullptr;
    for (auto* d : SceneObject::FindObjectsOfType<OfferDialogStandIn>())
      if (d->gameObject().activeInHierarchy()) offer_ = d;
    return offer_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    SceneObject* no = offer_->gameObject().FindChild("Panel/NoButton");
    auto at = no ? AutoplayTargets::ButtonPoint(*no) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the offer's No button");
    if (!turn.result->empty()) *turn.result += "; ";
    *turn.result += "declined the offer " + offer_->gameObject().name();
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*no));
  }

 private:
  OfferDialogStandIn* offer_ = nullptr;
};

AUTOPLAY_PLAYER(OfferPlayer, 160);

}  // namespace
}  // namespace hr
