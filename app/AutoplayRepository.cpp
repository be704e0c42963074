#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"

namespace hr {
namespace {

// The repository bar: drags each entry lying in its cell to a switched-on slot that waits for it
// and does not hold it yet. Asked before the find player, which goes on once nothing is to drag.
class RepositoryPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { placed_ = 0; }

  bool Handles(const AutoplayTurn&) override {
    auto* keys = KeyInputManager::Instance.get();
    if (keys && keys->isDialogOpened()) return false;
    return Pending().has_value();
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto move = Pending();
    if (!move) return AutoplayMove::Wait("an entry to drag");
    ++placed_;
    *turn.result =
        "dragged " + std::to_string(placed_) + " repository entr" + (placed_ == 1 ? "y" : "ies");
    return *move;
  }

 private:
  static std::optional<AutoplayMove> Pending() {
    auto* repo = RepositoryCatcher::Instance.get();
    if (!repo || repo->endGame || TransformKeys::Instance.get()) return std::nullopt;
    for (auto* entry : repo->repoItemsName()) {
      auto* key = entry->GetComponent<TransformKeys>();
      if (!key || !key->isTargetable || key->currentState != TransformKeys::ItemState::inRepository)
        continue;
      auto from = AutoplayTargets::TapPoint(*entry);
      if (!from) continue;
      for (auto& s : repo->slots) {
        auto* slot = s.get();
        auto* place = slot ? slot->GetComponent<PlaceKeysController>() : nullptr;
        if (!place || !place->IsActive() || place->keyAtThePlace.get() ||
            !place->Waits(key->repoID))
          continue;
        Rect r;
        if (!slot->activeInHierarchy() || !Canvas::ScreenRectOf(*slot, r)) continue;
        return AutoplayMove::Drag(
            *from, r.center(), "'" + key->repoID + "' to " + AutoplayTargets::Describe(*slot), 20);
      }
    }
    return std::nullopt;
  }

  int placed_ = 0;
};

AUTOPLAY_PLAYER(RepositoryPlayer, 390);

}  // namespace
}  // namespace hr
