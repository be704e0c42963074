/*
 * Plays a GameLogicFind location by matching the names still open in the task list against the
 * active items and tapping one match per turn. Each tap is remembered with its time, so an object
 * gets a pause before it is tried again. When no match can be tapped, the player turns or drags
 * the view to bring one in, and reports itself stuck after ten seconds without a tap.
 */
#include <map>
#include <set>

#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "scripting/Panorama.h"

namespace hr {
namespace {

// Find by word or picture: taps an object of every entry of the task list, one after the other.
class FindPlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override {
    tapped_.clear();
    found_ = 0;
    nothingSince_ = -1;
  }

  bool Handles(const AutoplayTurn&) override {
    auto* logic = GameLogicFind::Instance.get();
    // With either of the other two logics present this player steps aside, even if GameLogicFind
    // exists too.
    if (!logic || GameLogicFindPair::Instance.get() || GameLogicDifference::Instance.get())
      return false;
    auto* keys = KeyInputManager::Instance.get();
    return !(keys && keys->isDialogOpened());
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto* logic = GameLogicFind::Instance.get();
    if (!logic->logicInitialized) return AutoplayMove::Wait("the task list");
    if (logic->isNullItems) {
      *turn.locationDone = true;
      return AutoplayMove::Wait("the end of the location");
    }
    std::set<std::string> listed = ListedNames(*logic);
    *turn.result = "found " + std::to_string(found_) + " listed object" + (found_ == 1 ? "" : "s");
    const SceneObject* away = nullptr;
    for (auto* item : objects::Raw(logic->activeItems)) {
      auto* pick = item->GetComponent<PickItem>();
      if (!pick || !listed.count(pick->itemName)) continue;
      auto last = tapped_.find(item);
      // The entry may still be listed just after a tap, so the object is left alone for 4 s:
      // tapped at 10 s, it is due again at 14 s.
      if (last != tapped_.end() && turn.sinceLoad - last->second < kRetapSeconds) continue;
      auto at = AutoplayTargets::TapPoint(*item);
      if (!at) {
        if (!away && item->activeInHierarchy()) away = item;
        continue;
      }
      if (last == tapped_.end()) ++found_;
      tapped_[item] = turn.sinceLoad;
      nothingSince_ = -1;
      return AutoplayMove::Tap(*at, "'" + pick->itemName + "' " + AutoplayTargets::Describe(*item));
    }
    if (nothingSince_ < 0) nothingSince_ = turn.sinceLoad;
    // Longer than the retap pause, so an object that can still be tapped is retried before this
    // gives up. Standing ahead of LookFor, it limits the search as well.
    if (turn.sinceLoad - nothingSince_ > kGiveUpSeconds)
      return AutoplayMove::Stuck("nothing to tap: " + std::to_string(listed.size()) +
                                 " listed name(s), no object of them on screen");
    if (away) return LookFor(*away);
    return AutoplayMove::Wait("a listed object to tap");
  }

 private:
  static constexpr float kRetapSeconds = 4.f;
  static constexpr float kGiveUpSeconds = 10.f;
  static constexpr int kKeyFrames = 12;

  // A listed object out of sight: a panorama turns on with the arrow key, always the same way,
  // so what scrolled past comes round again; any other view is dragged towards the object.
  static AutoplayMove LookFor(const SceneObject& item) {
    const std::string what = "looking for " + AutoplayTargets::Describe(item);
    if (LiveInstance<Panorama>::Get())
      return AutoplayMove::Press(Key::RightArrow, kKeyFrames, what);
    Rect r;
    if (!Canvas::ScreenRectOf(item, r)) return AutoplayMove::Wait(what);
    const Vec2 screen = Engine::renderer ? Engine::renderer->screenSize() : Vec2{1280, 720};
    const Vec2 centre = screen * 0.5f;
    Vec2 move = centre - r.center();
    const float most = 0.4f * std::min(screen.x, screen.y), length = move.length();
    // The cap keeps the drag on screen. At 1280x720 it is 288: an object centred at (1640, 360)
    // gives (-1000, 0), cut to (-288, 0), so the finger goes from (640, 360) to (352, 360).
    if (length > most) move = move * (most / length);
    return AutoplayMove::Drag(centre, centre + move, what);
  }

  // Takes entries that are active, not picked and not hidden. Two entries of one name become one;
  // without a list the set is empty and the give-up clock runs.
  static std::set<std::string> ListedNames(const GameLogicFind& logic) {
    std::set<std::string> names;
    auto* list = logic.TextPanelList();
    if (!list) return names;
    for (auto& h : list->wordsList) {
      auto* entry = h.get();
      auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr;
      if (task && entry->activeInHierarchy() && !task->IsPicked && !task->isHidden)
        names.insert(task->ItemName);
    }
    return names;
  }

  // The pointers serve only as keys and are not followed; SceneLoaded clears them.
  std::map<const SceneObject*, float> tapped_;
  int found_ = 0;
  float nothingSince_ = -1;
};

AUTOPLAY_PLAYER(FindPlayer, 400);

}  // namespace
}  // namespace hr
