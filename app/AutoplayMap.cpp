#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "meta/SelectLevel.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// The map: the location the route points at, else the first open one not played yet, else the
// open one played least.
class MapPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { tapped_ = false; }

  bool Handles(const AutoplayTurn& turn) override {
    auto* keys = KeyInputManager::Instance.get();
    return turn.scene == "MainMenu" && !(keys && keys->isDialogOpened());
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    if (tapped_) return AutoplayMove::Wait("the location to load");
    SelectLevel* best = nullptr;
    int bestRank = 0;
    for (auto* b : SceneObject::FindObjectsOfType<SelectLevel>()) {
      if (b->levelIsClosed || b->currentLevelName.empty() ||
          !AutoplayTargets::ButtonPoint(b->gameObject()))
        continue;
      int passes = HelpFunctions::GetPassCountForLevel(b->currentLevelName);
      auto* pointer = b->whiteBackground.get();
      int rank = b->isCurrentRouteLevel ? 0 : (pointer && pointer->activeInHierarchy() ? 1 : 2);
      rank = rank * 100000 + std::min(passes, 99999);
      if (!best || rank < bestRank) best = b, bestRank = rank;
    }
    if (!best) {
      if (turn.sinceLoad > kGiveUpSeconds)
        return AutoplayMove::Stuck("nothing to tap: no open location on the map");
      return AutoplayMove::Wait("an open location on the map");
    }
    tapped_ = true;
    *turn.result = "tapped " + best->currentLevelName;
    return AutoplayMove::Tap(*AutoplayTargets::ButtonPoint(best->gameObject()),
                             AutoplayTargets::Describe(best->gameObject()));
  }

 private:
  static constexpr float kGiveUpSeconds = 10.f;
  bool tapped_ = false;
};

AUTOPLAY_PLAYER(MapPlayer, 300);

}  // namespace
}  // namespace hr
