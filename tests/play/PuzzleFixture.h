#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr::test {

enum class PuzzleKind { Swap, SwapAndTurn, Turn };

// A puzzle scene "Harbour" on a content folder of its own: a 640 x 360 board on a 1280 x 720
// screen, two pass pictures (1400 x 800 pixels for 700 x 400 units) whose pixels tell their own
// place, the piece template of the game, a task panel, a clock and a rule engine. Load() builds
// it; the first Step() runs the puzzle's set-up, so a test may change the scene values between.
class PuzzleFixture {
 public:
  explicit PuzzleFixture(PuzzleKind kind = PuzzleKind::SwapAndTurn, std::string rules = {});
  ~PuzzleFixture();

  void Load();
  // Load, then the set-up and the pieces' start guard.
  void Start();
  void Step(int frames = 1) { fx.Step(frames); }
  // Steps until no piece flies or turns, at most `frames`.
  bool Settle(int frames = 200);

  std::vector<PuzzlePick*> Pieces() const;
  PuzzlePick* Piece(int number) const;
  PuzzlePick* PieceAt(Vec2 place) const;
  // Drags `from` onto `onto` as the pointer events of a player would reach them.
  void Drag(PuzzlePick& from, PuzzlePick& onto);
  // Puts every piece home and upright through drags and turns.
  void Solve();
  std::string TaskText() const;

  static std::shared_ptr<Image> Picture(int width, int height, uint8_t blue);

  PuzzleKind kind;
  TempDir dir;
  MemoryPreferences prefs;
  LogCapture log;
  Resources resources;
  SceneFixture fx;
  GameLogicPuzzle* logic = nullptr;
};

}  // namespace hr::test
