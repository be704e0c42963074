/*
 * Moves keys between the cells of the bar and the slots of the scene, then checks where each one
 * lands, its state and the events logged. A drag, a tap or a slot's enter starts a flight, and
 * stepping frames carries it on, so a landing is checked after Settle. Frames run at 45 a second,
 * which is how frame counts turn into times here. A key's myCurrentPlace and its slot's
 * keyAtThePlace are two ends of one link and have to change together.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "tests/play/RepositoryFixture.h"

namespace hr {
namespace {

using State = TransformKeys::ItemState;
using test::RepositoryFixture;
using test::SlotSpec;

// Slots on a 1280 x 600 picture: A and B side by side, W far right waiting for the cup.
const Rect kA{0.10f, 0.5f, 0.1f, 0.2f};   // x 128..256, 120..240 from the top
const Rect kB{0.25f, 0.5f, 0.1f, 0.2f};   // x 320..448
const Rect kW{0.70f, 0.5f, 0.1f, 0.2f};   // x 896..1024
const Rect kW2{0.85f, 0.5f, 0.1f, 0.2f};  // x 1088..1216

// A, B and W2 give no accept list and take the id they wait for, while W also accepts a bell it
// does not wait for. The tests on crowded slots and near drops rely on that difference.
std::vector<SlotSpec> Slots() {
  return {{"A", kA, {"cup"}},
          {"B", kB, {"book"}},
          {"W", kW, {"cup"}, {"cup", "bell"}},
          {"W2", kW2, {"bell"}}};
}

// A tenth of the picture's height of 600 is 60 units, measured from a slot's edge. W ends at x
// 1024 and W2 begins at 1088, so a drop at 1040 is 16 from W and is drawn in, and one at 1056 is
// 32 from both, leaving the order of the list to decide. A key dragged out of A gets no such pull:
// the same 1040 sends it home.
TEST(RepositoryKeys, Drops) {
  struct Case {
    const char* name;
    const char* id;
    const char* from;  // the slot it lies in first, or ""
    const char* over;  // the slot entered during the drag, or ""
    Vec2 at;           // the drop point, picture units from the top-left
    const char* lands;
    int unplugs;
  } cases[] = {
      {"on a slot that accepts it", "cup", "", "A", {190, 180}, "A", 0},
      {"on a slot that refuses it", "book", "", "A", {190, 180}, "Cell0", 0},
      {"next to a waiting slot, within a tenth of the height", "cup", "", "", {1040, 180}, "W", 0},
      {"between two waiting slots the later in the list wins",
       "bell",
       "",
       "",
       {1056, 180},
       "W2",
       0},
      {"refused, with an accepting waiting slot near", "cup", "", "B", {880, 180}, "W", 0},
      {"far from every slot", "cup", "", "", {640, 500}, "Cell0", 0},
      {"back onto its own slot", "cup", "A", "A", {190, 180}, "Cell0", 1},
      {"out of a slot near another", "cup", "A", "", {1040, 180}, "Cell0", 1},
      {"out of a slot into another that accepts it", "cup", "A", "W", {960, 180}, "W", 1},
  };
  for (auto& c : cases) {
    RepositoryFixture f(Slots());
    auto* key = f.Add(c.id);
    if (*c.from) {
      f.Drag(*key, f.SlotCentre(c.from), c.from);
      f.Settle();
      ASSERT_EQ(f.PlaceOf(*key), c.from) << c.name;
      // Forgets the plug logged while the key was put into its first slot. Without this, a case
      // that starts in A would count one plug too many.
      f.log.Clear();
    }
    Vec2 at = f.ArtPoint(c.at.x, c.at.y);
    f.Drag(*key, at, c.over);
    f.Settle();
    EXPECT_EQ(f.PlaceOf(*key), c.lands) << c.name;
    // The key is the sole entry of a new fixture, so its home is the first cell.
    bool home = std::string(c.lands) == "Cell0";
    EXPECT_EQ(key->currentState, home ? State::inRepository : State::inSlot) << c.name;
    EXPECT_EQ(key->myCurrentPlace.get() != nullptr, !home) << c.name;
    EXPECT_EQ(f.log.Count("event: didUnplugFromSlot"), c.unplugs) << c.name;
    EXPECT_EQ(f.log.Count("event: didPlugIntoSlot"), home ? 0 : 1) << c.name;
    if (!home) EXPECT_EQ(f.Slot(c.lands)->keyAtThePlace.get(), &key->gameObject()) << c.name;
    // However the drop ends, the key must be let go, since a key still held blocks the next
    // pick-up.
    EXPECT_EQ(TransformKeys::Instance.get(), nullptr) << c.name;
  }
}

TEST(RepositoryKeys, FlightMovesThirtyUnitsAFrameAndSettlesFillingTheSlot) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  key->OnMouseDown();
  // Ten frames are 0.22 s, past the 0.2 s after which a press counts as a tap. Clicking the slot
  // sooner would find no key in hand.
  f.fx.Step(10);
  f.Slot("A")->ClickSlot();  // from the cell, far from the slot
  EXPECT_EQ(key->currentState, State::isMoving);
  EXPECT_FALSE(key->isTargetable);
  Vec3 before = key->transform().position();
  f.fx.Step();
  Vec3 after = key->transform().position();
  float moved = std::hypot(after.x - before.x, after.y - before.y);
  EXPECT_NEAR(moved, 30, 0.01);
  f.Settle();
  EXPECT_EQ(key->currentState, State::inSlot);
  EXPECT_TRUE(key->isTargetable);
  auto* rt = key->gameObject().rect();
  // Anchors from corner to corner make the key stretch with its slot instead of keeping the size
  // it had in the bar.
  EXPECT_EQ(rt->anchorMin, Vec2(0, 0));
  EXPECT_EQ(rt->anchorMax, Vec2(1, 1));
  EXPECT_FALSE(f.Cell(0)->activeSelf());
  EXPECT_TRUE(f.log.Contains("End MoveToStart coroutine"));
}

TEST(RepositoryKeys, TapThenSlotAndATapOnTheKeyInASlotSendsItHome) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  key->OnMouseDown();
  f.fx.Step(5);
  EXPECT_EQ(TransformKeys::Instance.get(), nullptr);  // not before 0.2 s
  f.fx.Step(5);
  EXPECT_EQ(TransformKeys::Instance.get(), key);
  EXPECT_TRUE(key->isAnimated);
  f.Slot("B")->ClickSlot();  // refuses the cup
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*key), "Cell0");
  // A refusal also lets go of the key, so it has to be tapped again before another slot can take
  // it.
  key->OnMouseDown();
  f.fx.Step(10);
  f.Slot("A")->ClickSlot();
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*key), "A");
  EXPECT_EQ(f.log.Count("event: didPlugIntoSlot, actor: A"), 1);
  // For a key lying in a slot the tap alone is the order to go home, carried out once the 0.2 s
  // are over; no slot is clicked.
  key->OnMouseDown();
  f.fx.Step(10);
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*key), "Cell0");
  EXPECT_EQ(f.log.Count("event: didUnplugFromSlot, actor: A"), 1);
  EXPECT_EQ(f.Slot("A")->keyAtThePlace.get(), nullptr);
}

TEST(RepositoryKeys, PressTurningIntoADragIsNoTap) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  key->OnMouseDown();
  key->OnBeginDrag();
  // Waits until the press would have become a tap, to show that the drag cancelled it and did not
  // merely come first.
  f.fx.Step(10);
  EXPECT_EQ(key->currentState, State::isDragging);
  EXPECT_FALSE(key->isAnimated);
}

TEST(RepositoryKeys, PlacingIntoAnOccupiedSlotSendsTheOtherKeyHome) {
  RepositoryFixture f(Slots());
  auto* first = f.Add("cup");
  auto* second = f.Add("bell");
  f.Drag(*first, f.SlotCentre("W"), "W");
  f.Settle();
  // W accepts the bell although it already holds the very cup it waits for: the newcomer wins, and
  // the cup must lose its link to the slot as well as its place.
  f.Drag(*second, f.SlotCentre("W"), "W");
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*second), "W");
  EXPECT_EQ(f.PlaceOf(*first), "Cell0");
  EXPECT_EQ(first->myCurrentPlace.get(), nullptr);
  EXPECT_EQ(f.Slot("W")->keyAtThePlace.get(), &second->gameObject());
}

TEST(RepositoryKeys, SlotToSlotKeepsTheTargetWhenTheNextIsEnteredInTheSameFrame) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  key->OnBeginDrag();
  f.Slot("A")->OnMouseEnter();
  f.fx.Step();
  f.Slot("A")->OnMouseExit();
  // The exit from A comes first, so a target cleared late, after this enter, would wipe out W. An
  // exit with no enter after it does clear the target by the next frame.
  f.Slot("W")->OnMouseEnter();
  f.fx.Step();
  EXPECT_EQ(key->mouseOverPosition.get(), &f.Slot("W")->gameObject());
  EXPECT_EQ(PlaceKeysController::Instance.get(), f.Slot("W"));
  f.Slot("W")->OnMouseExit();
  f.fx.Step();
  EXPECT_EQ(key->mouseOverPosition.get(), nullptr);
}

TEST(RepositoryKeys, HashedSnapsOnEnterSendTheHeldKeyHomeAndLockAtTheEnd) {
  RepositoryFixture f({{"A", kA, {"cup"}, {"cup", "bell"}}, {"B", kB, {"book"}}});
  f.repo->isHashed = true;
  auto* cup = f.Add("cup");
  auto* bell = f.Add("bell");
  auto* book = f.Add("book");
  f.Drag(*bell, f.SlotCentre("A"), "A");  // accepted, not awaited: no snap, a plain drop
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*bell), "A");
  cup->OnBeginDrag();
  f.Slot("A")->OnMouseEnter();  // awaited: snaps at once
  EXPECT_EQ(cup->currentState, State::isMoving);
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*cup), "A");
  EXPECT_EQ(f.PlaceOf(*bell), "Cell1");
  // One for the bell's plain drop and one for the cup's snap: in hashed mode both report this
  // event in place of didPlugIntoSlot.
  EXPECT_EQ(f.log.Count("event: didPutOnPlace, actor: A"), 2);
  EXPECT_EQ(f.log.Count("event: didPlugIntoSlot"), 0);
  book->OnBeginDrag();
  f.Slot("B")->OnMouseEnter();
  f.Settle();
  EXPECT_EQ(f.log.Count("event: didLastHashPutOnPlace"), 1);
  EXPECT_FALSE(cup->isTargetable);
  EXPECT_FALSE(book->isTargetable);
  EXPECT_TRUE(f.repo->endGame);
  cup->OnBeginDrag();  // locked for good
  EXPECT_EQ(cup->currentState, State::inSlot);
}

// A is the one slot and gets the cup it waits for, which would normally complete the scene. The
// rule's cancelstd holds back that test, but not the placing itself.
TEST(RepositoryKeys, RuleTakingOverAPlugStopsTheCompletionTest) {
  RepositoryFixture f({{"A", kA, {"cup"}}},
                      R"(<rule event="didPlugIntoSlot" item="A" cancelstd="yes">
                           <action type="setflag" actor="plugged"/></rule>)");
  auto* key = f.Add("cup");
  f.Drag(*key, f.SlotCentre("A"), "A");
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*key), "A");
  EXPECT_FALSE(f.repo->endGame);
}

TEST(RepositoryKeys, FailedFlightPutsTheKeyBackAndFreesTheSlot) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  // A map that has entries but none for the target slot makes the flight fail, whereas an empty
  // map asks for no special picture, which is why clearing it below lets the same drop succeed.
  key->activeImagesBySlot = {{"W", "Repository/cup_in_w"}};  // names no picture for A
  f.Drag(*key, f.SlotCentre("A"), "A");
  f.Settle();
  EXPECT_TRUE(f.log.Contains(LogLevel::Warning, "SafeMoveToStartAssync Exeption"));
  EXPECT_TRUE(f.log.Contains(LogLevel::Error, "Err:"));
  EXPECT_EQ(f.PlaceOf(*key), "Cell0");
  EXPECT_EQ(key->currentState, State::inRepository);
  EXPECT_TRUE(key->isTargetable);
  EXPECT_EQ(key->myCurrentPlace.get(), nullptr);
  EXPECT_EQ(f.Slot("A")->keyAtThePlace.get(), nullptr);
  EXPECT_TRUE(f.Cell(0)->activeSelf());
  // The slot counts nothing it does not hold: the next drop there is no unplug.
  f.log.Clear();
  key->activeImagesBySlot.clear();
  f.Drag(*key, f.SlotCentre("A"), "A");
  f.Settle();
  EXPECT_EQ(f.PlaceOf(*key), "A");
  EXPECT_EQ(f.log.Count("event: didUnplugFromSlot"), 0);
}

TEST(RepositoryKeys, FlightAskedDuringAFlightKeepsItsHandleAndFocusLossPausesIt) {
  RepositoryFixture f(Slots());
  auto* key = f.Add("cup");
  f.Drag(*key, f.SlotCentre("A"), "A");
  // The flight must still be under way here, or the pause further down would prove nothing.
  SequenceHandle running = key->SafeMoveToStartAssync;
  ASSERT_TRUE(running.IsRunning());
  // Asking to go home in mid-flight neither restarts nor redirects the flight: the key still ends
  // in A.
  key->BackToStart();
  EXPECT_TRUE(key->SafeMoveToStartAssync.IsRunning());
  key->OnApplicationFocus(false);
  EXPECT_TRUE(running.IsPaused());
  Vec3 at = key->transform().position();
  f.fx.Step(5);
  EXPECT_EQ(key->transform().position(), at);
  key->OnApplicationFocus(true);
  f.Settle();
  EXPECT_FALSE(running.IsRunning());
  EXPECT_EQ(key->currentState, State::inSlot);
}

// The pointer is still over the slot M when the key drops, and a waiting slot C lies near:
// C takes the key only when it accepts it and M does not.
TEST(RepositoryKeys, ADropOverOneSlotNearAnotherPrefersTheOneThatAccepts) {
  // R spans x 384 to 512, Q 537.6 to 665.6 and S 691.2 to 819.2. A drop at 480 is inside R and
  // 57.6 from Q, just under the limit of 60; one at 697 is inside S and 31.4 from Q.
  const std::vector<SlotSpec> slots = {{"R", {0.30f, 0.5f, 0.1f, 0.2f}, {"book"}},
                                       {"Q", {0.42f, 0.5f, 0.1f, 0.2f}, {"cup"}},
                                       {"S", {0.54f, 0.5f, 0.1f, 0.2f}, {"bell"}, {"bell", "cup"}}};
  struct Case {
    const char* id;
    const char* over;
    float x;  // the drop, inside M and within a tenth of the picture height of C
    const char* lands;
  } cases[] = {
      {"cup", "R", 480, "Q"},       // M refuses, C accepts
      {"cup", "S", 697, "S"},       // both accept: M
      {"bell", "R", 480, "Cell0"},  // neither accepts
  };
  for (const auto& c : cases) {
    RepositoryFixture f(slots);
    auto* key = f.Add(c.id);
    // The steps of a drag are made by hand so that it ends without an exit from the slot, leaving
    // that slot as the target when the drop is judged.
    key->OnBeginDrag();
    f.fx.Step();
    f.PointerAt(f.ArtPoint(c.x, 240));
    f.Slot(c.over)->OnMouseEnter();
    f.fx.Step();
    ASSERT_EQ(key->mouseOverPosition.get(), &f.Slot(c.over)->gameObject()) << c.id << c.over;
    key->OnEndDrag();
    f.Settle();
    EXPECT_EQ(f.PlaceOf(*key), c.lands) << c.id << " over " << c.over;
  }
}

}  // namespace
}  // namespace hr
