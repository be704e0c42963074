/*
 * Carries, swaps and turns one picture piece in answer to the pointer, then reports the outcome to
 * the puzzle logic. A press or a drag, depending on the mode, picks the piece up; Update keeps it
 * under the pointer, and the release sends it and the piece below it to each other's places. The
 * static Instance and the puzzle's currentSwappingItem both mark the held piece, and the end of
 * its flight clears them. Flights and turns run as sequences whose closing steps set the piece's
 * flags and have the puzzle check itself.
 */
#include "play/PuzzlePick.h"

#include <cmath>
#include <limits>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicPuzzle.h"

namespace hr {

REGISTER_COMPONENT(PuzzlePick);

namespace {

// Longest distance a flight covers in one step, in the units of position().
constexpr float kFlightStep = 200;
constexpr float kPlaceTolerance = 4;

// Degrees a turn adds per frame; half of it also serves as the tolerance for counting as upright.
float Speed() { return GameSettings::puzzleRotationAngleSpeed; }

}  // namespace

void PuzzlePick::Awake() {
  logic = GameLogicPuzzle::Instance;
  if (auto* puzzle = logic.get()) {
    rectBackground = puzzle->items;
    isSwapable = puzzle->isSwapable;
    isSwapableAndRotating = puzzle->isSwapableAndRotating;
  }
  StartSequence(DisableAtStart(), "start");
}

// Blocks picking up for half a second after Awake. Turning is not held back, since RotatePuzzle
// looks at pushButton instead.
Sequence PuzzlePick::DisableAtStart() {
  isTargetable = false;
  co_await Wait::Seconds(0.5f);
  isTargetable = true;
}

Vec2 PuzzlePick::PointerPosition() { return Input::Current().mousePosition(); }

Vec2 PuzzlePick::position() const {
  if (auto* rt = gameObject().rect()) return rt->anchoredPosition;
  return gameObject().transform().localPosition();
}

void PuzzlePick::setPosition(Vec2 p) {
  if (auto* rt = gameObject().rect())
    rt->anchoredPosition = p;
  else
    gameObject().transform().setLocalPosition({p.x, p.y, 0});
}

float PuzzlePick::Angle() const {
  // std::fmod keeps the sign, so a rotation of -90 stays negative here and becomes 270 below.
  float a = std::fmod(gameObject().transform().localRotation(), 360.f);
  return a < 0 ? a + 360.f : a;
}

// The accepted band lies on both sides of zero: with a speed of 10, angles below 5 or above 355
// count. Rounding first turns 359.7 into 360, which wraps to 0.
bool PuzzlePick::IsUpright() const {
  float a = std::fabs(std::fmod(std::nearbyint(Angle()), 360.f));
  return a < Speed() / 2 || a > 360.f - Speed() / 2;
}

bool PuzzlePick::IsHome() const {
  return Vec2::Distance(position(), startPosition) < kPlaceTolerance;
}

void PuzzlePick::SetHittable(bool on) {
  auto* puzzle = logic.get();
  // A solved puzzle takes no more taps, whatever a landing piece does.
  if (on && puzzle && puzzle->endGame) on = false;
  if (auto* image = GetComponent<UIImage>()) image->raycastTarget = on;
  if (auto* button = GetComponent<Button>()) button->interactable = on;
}

void PuzzlePick::SetFlag(bool rotation, bool value) {
  auto* puzzle = logic.get();
  if (!puzzle) return;
  // A piece the puzzle does not list gets a negative index and leaves both flag arrays untouched.
  int i = puzzle->PieceIndex(gameObject());
  if (i < 0) return;
  (rotation ? puzzle->puzzlesWithCorrectRotation : puzzle->puzzlesWithCorrectPosition)[size_t(i)] =
      value ? 1 : 0;
}

// Hangs the piece beside the board rather than inside it while it travels; MoveTo puts it back on
// landing.
void PuzzlePick::Lift() {
  auto* board = rectBackground.get();
  if (board && board->parent()) gameObject().SetParent(board->parent(), true);
}

void PuzzlePick::PickUp() {
  Instance = this;
  if (auto* puzzle = logic.get()) puzzle->currentSwappingItem = &gameObject();
  // Read before Lift changes the parent, because position() is relative to it. This is where
  // FlyBack returns the piece and where Drop sends the other one.
  startMovingPosition = position();
  Lift();
  mouseOverPosition.reset();
  checkPress = true;
  // The held piece stays under the pointer, so its own image must stop taking raycasts or the
  // pieces below would not get the enter events that choose the drop target.
  SetHittable(false);
}

void PuzzlePick::OnPointerDown(PointerEventData&) {
  auto* puzzle = logic.get();
  if (!puzzle) return;
  // Plain swapping picks up on the press itself. With rotation added, a press may still turn out
  // to be a tap, so picking up waits for BeginDrag.
  if (isSwapable) {
    if (isTargetable && !puzzle->currentSwappingItem.get()) PickUp();
  } else if (isSwapableAndRotating) {
    // A second finger or click ends a drag: the held piece flies back on the next frame.
    Instance.reset();
    isDragging = false;
  }
}

void PuzzlePick::OnBeginDrag(PointerEventData&) { BeginDrag(); }

void PuzzlePick::BeginDrag() {
  auto* puzzle = logic.get();
  if (!puzzle || !isSwapableAndRotating) return;
  auto* current = puzzle->currentSwappingItem.get();
  BrelUtils::BrelDebugOut("PuzzlePick : BeginDrag " + gameObject().name() + " targetable " +
                          (isTargetable ? "True" : "False") + " swapping " +
                          (current ? current->name() : "null"));
  // Refuses while this piece is in flight, or while another is held or has not yet landed.
  if (!isTargetable || current || Instance.get()) return;
  isDragging = true;
  PickUp();
}

void PuzzlePick::Update() {
  if (!checkPress) return;
  if (auto* canvas = Canvas::Of(gameObject())) {
    Vec2 world = canvas->ScreenToWorldPoint(PointerPosition());
    Vec3 at = gameObject().transform().position();
    gameObject().transform().setPosition({world.x, world.y, at.z});
  }
  // Instance no longer naming this piece means the hold was broken off, so the piece goes home
  // without waiting for the release.
  if (Instance.get() == this) return;
  checkPress = false;
  isDragging = false;
  SetHittable(true);
  FlyBack();
}

void PuzzlePick::OnPointerUp(PointerEventData&) {
  if (isSwapable) {
    if (!checkPress) return;
    checkPress = false;
    SetHittable(true);
    Drop();
    return;
  }
  if (!isSwapableAndRotating) return;
  // A release that ends no drag is a tap, and PuzzlePush finds the piece to turn by distance,
  // which need not be this one.
  if (!isDragging || Instance.get() != this) {
    BrelUtils::BrelDebugOut("PuzzlePick : tap " + gameObject().name() + " dragging " +
                            (isDragging ? "True" : "False"));
    PuzzlePush();
    return;
  }
  BrelUtils::BrelDebugOut("PuzzlePick : drop " + gameObject().name() + " held " +
                          (checkPress ? "True" : "False"));
  if (!checkPress) return;
  checkPress = false;
  isDragging = false;
  SetHittable(true);
  Drop();
}

void PuzzlePick::OnPointerClick(PointerEventData&) {
  // In rotate-only mode the clicked piece turns itself; the mode with both actions handles its
  // taps in OnPointerUp.
  if (RotateOnly()) RotatePuzzle();
}

// The event arrives at the piece under the pointer, but the target is stored in the held piece,
// where Drop reads it.
void PuzzlePick::OnPointerEnter(PointerEventData&) {
  auto* held = Instance.get();
  if (held && held != this && !RotateOnly()) held->mouseOverPosition = &gameObject();
}

void PuzzlePick::OnPointerExit(PointerEventData&) {
  auto* held = Instance.get();
  if (held && held != this && !RotateOnly()) held->mouseOverPosition.reset();
}

// Both flights run at once. A piece taken from (0, 0) and dropped on one at (100, 0) flies to
// (100, 0) while the other flies to (0, 0); with no piece below, it returns.
void PuzzlePick::Drop() {
  auto* other = mouseOverPosition.get();
  auto* otherPick = other ? other->GetComponent<PuzzlePick>() : nullptr;
  if (!otherPick) return FlyBack();
  Vec2 there = otherPick->position();
  MoveToPosition({there.x, there.y, 0});
  otherPick->MoveToPosition({startMovingPosition.x, startMovingPosition.y, 0});
}

void PuzzlePick::FlyBack() { MoveToPosition({startMovingPosition.x, startMovingPosition.y, 0}); }

void PuzzlePick::MoveToPosition(Vec3 target) {
  isTargetable = false;
  // One flight at a time: a newer target replaces the old one.
  StopSequences("move");
  StartSequence(MoveTo({target.x, target.y}), "move");
}

Sequence PuzzlePick::MoveTo(Vec2 target) {
  Lift();
  // A flight of 450 moves 200, 200 and then 50. The distance is measured before each step, so one
  // more pass finds 0 and leaves the loop.
  for (;;) {
    Vec2 from = position();
    float d = Vec2::Distance(from, target);
    setPosition(d <= kFlightStep ? target : from + (target - from) * (kFlightStep / d));
    co_await Wait::Seconds(Time::deltaTime());
    if (d <= 1) break;
  }
  setPosition(target);
  isTargetable = true;
  // Frees the hold for the next pick-up. The piece displaced by a swap lands here too and must not
  // clear marks that name another piece.
  if (Instance.get() == this) Instance.reset();
  auto* puzzle = logic.get();
  if (puzzle && puzzle->currentSwappingItem.get() == &gameObject())
    puzzle->currentSwappingItem.reset();
  if (auto* board = rectBackground.get()) {
    // Back under the board before the checks below, which read a position relative to the parent.
    gameObject().SetParent(board, true);
    if (puzzle) gameObject().SetSiblingIndex(puzzle->SiblingAbovePicture(puzzle->PieceCount()));
  }
  CheckPosition();
  if (puzzle) puzzle->CheckForSamePositions(position());
}

void PuzzlePick::PuzzlePush() {
  auto* puzzle = logic.get();
  auto* board = rectBackground.get();
  if (isSwapable || Instance.get() || !puzzle || !board || !board->rect()) return;
  Vec2 local;
  if (!Canvas::ScreenPointToLocal(*board, PointerPosition(), local)) return;
  Vec2 corner = board->rect()->rect().min();
  Vec2 pointer = local - corner;
  PuzzlePick* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& h : puzzle->allActiveItems) {
    auto* o = objects::Present(h);
    auto* pick = o ? o->GetComponent<PuzzlePick>() : nullptr;
    if (!pick) continue;
    // Piece and pointer are both brought into the board's own space, so the distances do not
    // depend on screen scale.
    Vec2 at = board->transform().InverseTransformPoint(o->transform().position()) - corner;
    float d = Vec2::Distance(at, pointer);
    if (d < best) best = d, nearest = pick;
  }
  if (!nearest) return;
  BrelUtils::BrelDebugOut("PuzzlePick : push " + nearest->gameObject().name());
  nearest->RotatePuzzle();
}

void PuzzlePick::RotatePuzzle() {
  // pushButton stays set until MoveRotate ends, so taps during a turn are dropped rather than
  // queued.
  if (isSwapable || pushButton) return;
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayRotate();
  pushButton = true;
  StartSequence(MoveRotate(), "turn");
}

Sequence PuzzlePick::MoveRotate() {
  auto* puzzle = logic.get();
  float step = puzzle ? puzzle->rotationAngle : 90;
  if (puzzle) gameObject().SetSiblingIndex(puzzle->PieceCount());
  const float start = Angle();
  Transform& t = gameObject().transform();
  // With a step of 90 and a speed of 10, a turn from 0 runs while the angle is below 85 and stops
  // at 90. Aiming half a step short absorbs small errors in the angle read back.
  while (start + step - Speed() / 2 > Angle()) {
    t.setLocalRotation(std::nearbyint(Angle() + Speed()));
    // Past 360 the angle reads near 0 again: the turn is complete.
    if (Angle() < start) break;
    co_await Wait::Frame();
  }
  t.setLocalRotation(std::nearbyint(Angle()));
  // Frames have passed since the first read, so the handle is asked again before the puzzle is
  // used.
  puzzle = logic.get();
  bool upright = IsUpright();
  // When pieces both move and turn, full size needs upright and home together; otherwise the piece
  // stays at 0.98.
  if (upright) {
    if (!isSwapableAndRotating || IsHome()) t.setLocalScale({1, 1, 1});
  } else {
    t.setLocalScale({0.98f, 0.98f, 1});
  }
  SetFlag(true, upright);
  pushButton = false;
  if (!puzzle) co_return;
  if (isSwapableAndRotating)
    puzzle->CheckPuzzleRotationAndPosition();
  else
    puzzle->CheckPuzzleRotation();
}

// The counterpart of the end of MoveRotate for position: it sets the other flag, and each routine
// consults the other's condition before restoring full size.
void PuzzlePick::CheckPosition() {
  Transform& t = gameObject().transform();
  bool home = IsHome();
  if (home) {
    if (!isSwapableAndRotating || IsUpright()) t.setLocalScale({1, 1, 1});
  } else {
    t.setLocalScale({0.98f, 0.98f, 1});
  }
  SetFlag(false, home);
  auto* puzzle = logic.get();
  if (!puzzle) return;
  if (isSwapable)
    puzzle->CheckPuzzlePosition();
  else if (isSwapableAndRotating)
    puzzle->CheckPuzzleRotationAndPosition();
}

}  // namespace hr
