/*
 * Solves a picture puzzle for the bot, reading the pieces afresh for every move. Misplaced pieces
 * are dragged home before turned ones are tapped, and one piece still in motion holds back every
 * move. With nothing left to do it waits for the puzzle to set `endGame`, and reports itself stuck
 * after a time limit. The two counters serve the report alone.
 */
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayTargets.h"
#include "core/KeyInputManager.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"

namespace hr {
namespace {

// The picture puzzle: drags each home place's own piece onto whatever lies there, then taps every
// turned piece until it is upright. Waits while a piece flies or turns.
class PuzzlePlayer : public AutoplayPlayer {
 public:
  void SceneLoaded(std::string_view) override { drags_ = taps_ = 0; }

  bool Handles(const AutoplayTurn&) override {
    if (!GameLogicPuzzle::Instance.get()) return false;
    auto* keys = KeyInputManager::Instance.get();
    return !(keys && keys->isDialogOpened());
  }

  AutoplayMove Next(AutoplayTurn& turn) override {
    auto& puzzle = *GameLogicPuzzle::Instance;
    *turn.result = "solved the puzzle in " + std::to_string(drags_) + " drag" +
                   (drags_ == 1 ? "" : "s") + " and " + std::to_string(taps_) + " tap" +
                   (taps_ == 1 ? "" : "s");
    if (puzzle.endGame) {
      *turn.locationDone = true;
      return AutoplayMove::Wait("the end of the location");
    }
    std::vector<PuzzlePick*> pieces;
    // The whole set is checked before a move is chosen, so the positions compared below belong to
    // pieces at rest.
    for (auto* o : objects::Raw(puzzle.allActiveItems)) {
      auto* p = o->GetComponent<PuzzlePick>();
      if (!p) continue;
      if (!p->isTargetable || p->pushButton || p->runningSequences() > 0)
        return AutoplayMove::Wait("a piece to settle");
      pieces.push_back(p);
    }
    // With `isSwapable` set, pieces are dragged and the tapping below is skipped. With only
    // `isSwapableAndRotating` set, drags come first and taps follow; with neither, there are only
    // taps.
    if (puzzle.isSwapable || puzzle.isSwapableAndRotating)
      for (auto* owner : pieces) {
        if (owner->IsHome()) continue;
        // The drop point is taken from the piece now lying on the owner's home place.
        auto* there = PieceAt(pieces, owner->startPosition);
        auto from = AutoplayTargets::TapPoint(owner->gameObject());
        auto to = there ? AutoplayTargets::TapPoint(there->gameObject()) : std::nullopt;
        if (!from || !to) continue;
        ++drags_;
        return AutoplayMove::Drag(*from, *to, "piece " + owner->gameObject().name() + " home");
      }
    if (!puzzle.isSwapable)
      for (auto* p : pieces) {
        if (p->IsUpright()) continue;
        auto at = AutoplayTargets::TapPoint(p->gameObject());
        if (!at) continue;
        ++taps_;
        return AutoplayMove::Tap(*at, "piece " + p->gameObject().name() + " to turn");
      }
    // Measured from the scene's load, not from the last move: with no move left, 30 s means
    // waiting and 51 s means stuck.
    if (turn.sinceLoad > kGiveUpSeconds)
      return AutoplayMove::Stuck("the puzzle looks solved but has not ended");
    return AutoplayMove::Wait("the puzzle to notice it is solved");
  }

 private:
  static constexpr float kGiveUpSeconds = 50.f;

  // A piece 0.4 units off the place still matches, one exactly 1 unit off does not. The first
  // match wins, and no match gives null.
  static PuzzlePick* PieceAt(const std::vector<PuzzlePick*>& pieces, Vec2 place) {
    for (auto* p : pieces)
      if (Vec2::Distance(p->position(), place) < 1) return p;
    return nullptr;
  }

  int drags_ = 0, taps_ = 0;
};

}  // namespace

AUTOPLAY_PLAYER(PuzzlePlayer, 410);

}  // namespace hr
