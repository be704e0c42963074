/*
 * Runs a puzzle of pieces that are swapped, turned or both. Start prepares the pieces, sizes one
 * position flag and one rotation flag per piece, mixes them and starts the clock. The check
 * methods sum those flags and call Complete when all are set. Complete raises endGame, after which
 * Update stops the clock and records the beaten time limits once.
 */
#include "play/GameLogicPuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/PuzzlePick.h"
#include "play/TextPanelWorker.h"
#include "scripting/GamePlayManager.h"

namespace hr {

REGISTER_COMPONENT(GameLogicPuzzle);

namespace {

constexpr Color kClockRed{1, 0, 0, 1};

// Gives null for a missing object as well as for one without the component, so callers test once.
PuzzlePick* PieceOf(const Handle<SceneObject>& h) {
  auto* o = objects::Present(h);
  return o ? o->GetComponent<PuzzlePick>() : nullptr;
}

std::string TwoDigits(float value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld", std::lround(value));
  return buf;
}

}  // namespace

void GameLogicPuzzle::Fields(FieldVisitor& f) {
  f("currentForm", currentForm);
  f("allActiveItems", allActiveItems);
  f("fonTexturesList", fonTexturesList);
  f("fonOffsetList", fonOffsetList);
  f("rects", rects);
  f("puzzleFonSize", puzzleFonSize);
  f("textureUnscaledSize", textureUnscaledSize);
  f("levelSize", levelSize);
  f("puzzlePrefab", puzzlePrefab);
  f("items", items);
  f("autoPuzzleList", autoPuzzleList);
  f("exclusiveGroups", exclusiveGroups);
  f("findText", findText);
  f("timer", timer);
  f("skipable", skipable);
  f("isAutopuzzle", isAutopuzzle);
  f("isSwapable", isSwapable);
  f("isSwapableAndRotating", isSwapableAndRotating);
  f("puzzleSize", puzzleSize);
  f("top", top);
  f("bottom", bottom);
  f("right", right);
  f("left", left);
  f("columnCount", columnCount);
  f("rowCount", rowCount);
}

void GameLogicPuzzle::Awake() {
  if (!enabled()) return;
  Instance = this;
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Puzzle, *this, *this);
}

void GameLogicPuzzle::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Puzzle, *this);
  BrelUtils::BrelDebugOut("GameLogicPuzzle : destroyed");
}

// The angle is one turn between equal positions: 120 gives 3 per circle, 90 gives 4, 60 gives 6
// and 45 gives 8. It must not be 0, because RandomRotatePuzzles divides by it.
float GameLogicPuzzle::RotationAngleFor(PuzzleForm form) {
  switch (form) {
    case PuzzleForm::triangle: return 120;
    case PuzzleForm::hexagonal: return 60;
    case PuzzleForm::circle: return 45;
    default: return 90;
  }
}

void GameLogicPuzzle::Start() {
  // The pieces must be in place before ResetFlags, which sizes the flag arrays from
  // allActiveItems.
  if (isAutopuzzle) {
    startPositions.clear();
    GetPuzzleForPass();
    SlicePuzzle();
  }
  rotationAngle = RotationAngleFor(currentForm);
  // The hint and the rules read the flags even when a rule drives the puzzle.
  ResetFlags();
  // The flags and the angle are ready by now, but the task text, the mixing and the clock are
  // skipped.
  if (cancelStandardLogic) return;
  std::string scene = HelpFunctions::GetSceneName(-1);
  auto* language = LanguageController::Instance.get();
  if (language && language->GetString("Solve the puzzle").empty())
    BrelUtils::BrelDebugError("GameLogicPuzzle : taskPanelText is empty in " + scene);
  auto* panel = findText.get() ? findText->GetComponent<TextPanelWorker>() : nullptr;
  if (panel)
    panel->DisplayText(true, "Solve the puzzle");
  else
    BrelUtils::BrelDebugError("GameLogicPuzzle : " + scene + " has empty findText field");
  // Swap puzzles are only shuffled. Others are rotated, and the combined kind is shuffled first
  // and then rotated.
  if (isSwapable) {
    ShufflePuzzle();
  } else {
    if (isSwapableAndRotating) ShufflePuzzle();
    RandomRotatePuzzles(allActiveItems);
  }
  StartClock();
}

// Flags hold 0 or 1, so their sum is the number of correct pieces. An empty entry in
// allActiveItems takes a slot too, which keeps the arrays as long as the list.
void GameLogicPuzzle::ResetFlags() {
  puzzlesWithCorrectRotation.assign(allActiveItems.size(), 0);
  puzzlesWithCorrectPosition.assign(allActiveItems.size(), 0);
  // A misnamed piece is reported at once, not first when it moves.
  for (const auto& h : allActiveItems)
    if (auto* o = objects::Present(h)) PieceIndex(*o);
}

void GameLogicPuzzle::StartClock() {
  if (auto* clock = timer.get())
    if (auto* panel = clock->gameObject().parent()) panel->SetActive(!GameSettings::haveModes);
  std::string scene = HelpFunctions::GetSceneName(-1);
  auto timeouts = AppController::GetTimeoutForLevel(scene);
  if (!timeouts.empty()) time = *std::max_element(timeouts.begin(), timeouts.end());
  auto* prefs = Engine::prefs;
  int seconds = prefs ? prefs->GetInt("timer", 0) : 0;
  // Without a stored timer the clock counts up, and time serves only as the limit that
  // WriteFoundInTime compares with.
  if (seconds <= 0) return;
  isTimer = true;
  time = seconds;
  // Cleared once read, so the timer applies to this scene alone.
  prefs->SetInt("timer", 0);
  if (auto* clock = timer.get()) clock->setText("00:00");
  // A timer of 150 seconds becomes 2 minutes and 30 seconds.
  min = time / 60;
  sec = static_cast<float>(time % 60);
}

void GameLogicPuzzle::Update() {
  if (!endGame) {
    TickClock();
  } else if (!checkForTime) {
    WriteFoundInTime();
    checkForTime = true;
  }
}

void GameLogicPuzzle::TickClock() {
  // Total time runs even while the visible clock is paused or the opening script is playing.
  timeSpend += Time::deltaTime();
  if (pauseTimer || !isPrescriptEnds) return;
  if (isTimer) {
    // A run out of time stays red at 00:00.
    if (min == 0 && sec <= 0) return;
    sec -= Time::deltaTime();
    if (sec <= 0) {
      if (min == 0) {
        if (auto* clock = timer.get()) clock->color = kClockRed;
        return;
      }
      // Borrows a minute when counting down; the other branch carries one at 60.
      sec = 59;
      min -= 1;
    }
  } else {
    sec += Time::deltaTime();
    if (sec >= 60) {
      sec = 0;
      min += 1;
    }
  }
  ShowClock();
}

void GameLogicPuzzle::ShowClock() {
  if (auto* clock = timer.get()) clock->setText(TwoDigits(float(min)) + ":" + TwoDigits(sec));
}

void GameLogicPuzzle::WriteFoundInTime() {
  // A countdown is in time while anything is left on it. A clock counting up must be below the
  // longest limit: 1 minute 20 is 80, which passes a limit of 90.
  bool inTime = isTimer ? !(min == 0 && sec <= 0) : sec + 60.f * float(min) < float(time);
  auto* prefs = Engine::prefs;
  if (!inTime || !prefs) return;
  std::string scene = HelpFunctions::GetSceneName(-1);
  // Each limit is tested by itself against the total time, so 80 seconds marks 90 but not 60.
  for (int t : AppController::GetTimeoutForLevel(scene))
    if (timeSpend < float(t)) prefs->SetInt("FindInTime" + scene + std::to_string(t), 1);
}

// Pieces are named from 1 and flags are indexed from 0, so "7" gives 6. A name that is not a
// number, or one beyond the piece count or either flag array, is logged and gives -1, which
// callers must not use as an index.
int GameLogicPuzzle::PieceIndex(const SceneObject& piece) const {
  auto number = HelpFunctions::ParseInteger(piece.name());
  int index = number ? *number - 1 : -1;
  int flags = static_cast<int>(
      std::min(puzzlesWithCorrectPosition.size(), puzzlesWithCorrectRotation.size()));
  if (index >= 0 && index < PieceCount() && index < flags) return index;
  BrelUtils::BrelDebugError("GameLogicPuzzle : piece \"" + piece.name() + "\" in " +
                            HelpFunctions::GetSceneName(-1) + " is not a number from 1 to " +
                            std::to_string(PieceCount()));
  return -1;
}

// Without a picture, the index is counted from 0.
int GameLogicPuzzle::SiblingAbovePicture(int above) const {
  auto* picture = currentAutoPuzzle.get();
  return (picture ? picture->siblingIndex() : 0) + above;
}

void GameLogicPuzzle::ShufflePuzzle() {
  std::vector<PuzzlePick*> pieces;
  for (const auto& h : allActiveItems)
    if (auto* p = PieceOf(h)) pieces.push_back(p);
  // Every home position must be stored before the first swap, or a piece already moved would take
  // a wrong place for its home.
  for (auto* p : pieces) p->startPosition = p->position();
  const int n = static_cast<int>(pieces.size());
  for (auto* p : pieces) {
    // In the combined kind about one piece in five makes no swap of its own, though another piece
    // may still swap with it.
    if (isSwapableAndRotating && Random::Range(0, 5) == 0) continue;
    // A piece may draw itself and stay put. Since places are only exchanged, the set of occupied
    // positions stays the same.
    auto* other = pieces[size_t(Random::Range(0, n))];
    Vec2 mine = p->position();
    p->setPosition(other->position());
    other->setPosition(mine);
  }
  // Checked after all swaps, because a later swap can move a piece that was already tested.
  for (auto* p : pieces) p->CheckPosition();
}

// Turns each piece by a random number of whole steps. At 90 degrees steps is 4 and the draw is 1
// to 3, giving 90, 180 or 270, so a turned piece never ends upright.
void GameLogicPuzzle::RandomRotatePuzzles(const ObjectList& pieces) {
  int steps = static_cast<int>(std::ceil(360.f / rotationAngle));
  for (const auto& h : pieces) {
    auto* o = objects::Present(h);
    if (!o) continue;
    if (isSwapableAndRotating && Random::Range(0, 5) == 0) {
      // A piece left upright must be flagged here, since it may never be turned and the rotation
      // sum would stay short.
      if (int i = PieceIndex(*o); i >= 0) puzzlesWithCorrectRotation[size_t(i)] = 1;
      continue;
    }
    o->transform().setLocalRotation(float(Random::Range(1, steps)) * rotationAngle);
    o->transform().setLocalScale({0.98f, 0.98f, 1});
  }
}

// Compares the sum of the flags with the piece count, so one piece out of place is enough to hold
// the end back.
void GameLogicPuzzle::CheckPuzzlePosition() {
  int placed =
      std::accumulate(puzzlesWithCorrectPosition.begin(), puzzlesWithCorrectPosition.end(), 0);
  if (placed == PieceCount()) Complete();
}

void GameLogicPuzzle::CheckPuzzleRotation() {
  int upright =
      std::accumulate(puzzlesWithCorrectRotation.begin(), puzzlesWithCorrectRotation.end(), 0);
  if (upright == PieceCount()) Complete();
}

void GameLogicPuzzle::CheckPuzzleRotationAndPosition() {
  int both =
      std::accumulate(puzzlesWithCorrectPosition.begin(), puzzlesWithCorrectPosition.end(), 0) +
      std::accumulate(puzzlesWithCorrectRotation.begin(), puzzlesWithCorrectRotation.end(), 0);
  // Each piece contributes two flags: 12 pieces need a sum of 24.
  if (both == 2 * PieceCount()) Complete();
}

void GameLogicPuzzle::Complete() {
  // Pieces still landing after the solution test again; the scene ends once.
  if (endGame) return;
  // Pieces stop receiving taps before anything else happens, so the solved picture cannot be
  // disturbed.
  for (const auto& h : allActiveItems)
    if (auto* o = objects::Present(h))
      if (auto* image = o->GetComponent<UIImage>()) image->raycastTarget = false;
  endGame = true;
  std::string scene = HelpFunctions::GetSceneName(-1);
  auto* rules = GamePlayManager::Instance.get();
  auto* end = GetComponent<EndGame>();
  // When a rule handles the last-item event, it takes over the ending: the end screen is held back
  // and the standard text and dialog are skipped.
  if (rules && rules->RiseEvent(Rule::ET_didFindLastItem, scene)) {
    if (end) end->readyToShowEndscreen = false;
    return;
  }
  if (AppController::ShowAutoWellDoneForLevel(scene))
    if (auto* text = findText.get()) text->setText(LanguageController::TextOf("Well done!"));
  if (!end) {
    BrelUtils::BrelDebugError("GameLogicPuzzle : no EndGame beside the puzzle in " + scene);
    return;
  }
  end->InvokeDialogTrue(2.0f);
}

// Separates two pieces lying on the same spot by moving the later one in the list to the first
// free start position. With fewer than two pieces there, or no free place, nothing moves.
void GameLogicPuzzle::CheckForSamePositions(Vec2 position) {
  auto at = [](Vec2 a, Vec2 b, float within) {
    Vec2 d = a - b;
    // Compares squared distances, so the limit passed in is squared too: 1e-10 means 0.00001
    // apart, and 0.1 * 0.1 means 0.1.
    return d.x * d.x + d.y * d.y < within;
  };
  PuzzlePick* second = nullptr;
  bool first = false;
  for (const auto& h : allActiveItems) {
    auto* p = PieceOf(h);
    if (!p || !at(p->position(), position, 1e-10f)) continue;
    if (first) {
      second = p;
      break;
    }
    first = true;
  }
  if (!second) return;
  for (Vec2 place : startPositions) {
    // A place counts as taken when any piece lies within 0.1 of it, which allows for small
    // offsets.
    bool taken = std::any_of(allActiveItems.begin(), allActiveItems.end(), [&](const auto& h) {
      auto* p = PieceOf(h);
      return p && at(p->position(), place, 0.1f * 0.1f);
    });
    if (taken) continue;
    second->setPosition(place);
    // Its flags follow its new place, or the puzzle could never see it home.
    second->CheckPosition();
    return;
  }
}

}  // namespace hr
