#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/DialogPanelManager.h"
#include "platform/scene/SceneObject.h"
#include "services/HintBonusPanelManager.h"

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

// The cross-promotion card, as the loading screen's farewell or as a hint-bonus offer on the way
// to a location: a player says no, by whichever way out the card shows.
class OfferPlayer : public AutoplayPlayer {
 public:
  bool Handles(const AutoplayTurn&) override {
    offer_ = ShownDialog<HintBonusPanelManager>();
    return offer_ != nullptr;
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    SceneObject* no = offer_->noButton.get();
    SceneObject* button = no && no->activeInHierarchy() ? no : offer_->closeButton.get();
    return TapDialogButton(turn, button, "the offer's way out",
                           "declined the offer " + offer_->gameObject().name());
  }

 private:
  HintBonusPanelManager* offer_ = nullptr;
};

AUTOPLAY_PLAYER(OfferPlayer, 160);

}  // namespace
}  // namespace hr
