/*
 * Picks what to press in the MainMenu scene. While the greeting menu is up, its player is asked
 * first and presses Play; otherwise the map player ranks the open locations and taps the best one.
 * Each presses once per scene load and then waits for the location to load.
 */
#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "meta/MainMenuObjectHolder.h"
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
      // A closed, unnamed or currently untappable location is no candidate. The tap below relies
      // on this when it dereferences the point unchecked.
      if (b->levelIsClosed || b->currentLevelName.empty() ||
          !AutoplayTargets::ButtonPoint(b->gameObject()))
        continue;
      int passes = HelpFunctions::GetPassCountForLevel(b->currentLevelName);
      auto* pointer = b->whiteBackground.get();
      int rank = b->isCurrentRouteLevel ? 0 : (pointer && pointer->activeInHierarchy() ? 1 : 2);
      // The cap keeps passes within their group: group 1 with 7 passes is 100007 and beats group 2
      // with none at 200000. On a tie the first one found stays.
      rank = rank * 100000 + std::min(passes, 99999);
      if (!best || rank < bestRank) best = b, bestRank = rank;
    }
    if (!best) {
      // Counted from the scene's load, so time spent on dialogs or the greeting menu is included.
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

// The menu that greets the player over the map on the first visit: Play, as a player starts.
class GreetingMenuPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { pressed_ = false; }

  bool Handles(const AutoplayTurn& turn) override {
    if (turn.scene != "MainMenu") return false;
    auto* canvas = SceneObject::Find("DialogCanvas");
    auto* holder = canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr;
    auto* menu = holder ? holder->menuPanel.get() : nullptr;
    // Looked up afresh for the Next that follows in the same turn. It can be null while the menu
    // is shown, and Next then waits.
    play_ = holder ? holder->playButton.get() : nullptr;
    return menu && menu->activeInHierarchy();
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    if (pressed_) return AutoplayMove::Wait("the location to load");
    auto at = play_ ? AutoplayTargets::ButtonPoint(*play_) : std::nullopt;
    if (!at) return AutoplayMove::Wait("the greeting menu's Play button");
    pressed_ = true;
    *turn.result = "pressed Play on the greeting menu";
    return AutoplayMove::Tap(*at, AutoplayTargets::Describe(*play_));
  }

 private:
  SceneObject* play_ = nullptr;
  bool pressed_ = false;
};

AUTOPLAY_PLAYER(GreetingMenuPlayer, 290);

}  // namespace
}  // namespace hr
