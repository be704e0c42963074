/*
 * Plays the pairs mode by calling Pick on objects directly and stepping frames, without real
 * pointer input. Pairs builds a scene whose objects come in groups of two; a test then sets the
 * choice, calls Build and taps. The controller remembers the last tapped object in oldItem, and a
 * second tap either completes its group or moves the selection. Task entries and the end of the
 * scene follow over later frames, hence the steps between taps and checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Outline.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "tests/play/ModeScene.h"

namespace hr {
namespace {

// A pairs scene with `groups` pairs "p<g>a" and "p<g>b" sharing the task name "p<g>".
struct Pairs {
  // The cast relies on the type name passed to the scene on this line, so the two must change
  // together. Outlines start disabled, which lets Lit show that a tap did the lighting.
  explicit Pairs(int groups, const std::string& fields = {}) : s("GameLogicFindPair", fields) {
    pairs = static_cast<GameLogicFindPair*>(s.logic);
    for (int g = 0; g < groups; ++g)
      for (const char* m : {"a", "b"}) {
        std::string name = "p" + std::to_string(g);
        auto* o = s.AddObject(name + m, name);
        auto* outline = o->AddComponent<Outline>();
        outline->setEnabled(false);
        o->GetComponent<PickItem>()->highlightOutline = outline;
        o->GetComponent<PickItem>()->group = g;
        pairs->allActiveItems.push_back(o);
      }
  }
  // There is no check for a missing child, so the name must be one the test has added.
  PickItem* P(const std::string& name) { return s.art->FindChild(name)->GetComponent<PickItem>(); }
  bool Lit(const std::string& name) {
    return s.art->FindChild(name)->GetComponent<Outline>()->enabled();
  }
  // Gives -1 when the task list has no such entry, which keeps a removed entry apart from one
  // whose count has reached 0.
  int Count(const std::string& itemName) {
    auto* e = s.list->GetElementWithName(itemName, false);
    return e ? e->GetComponent<TaskObjectScript>()->Count : -1;
  }

  test::ModeScene s;
  GameLogicFindPair* pairs = nullptr;
};

// After six passes the play is 7 and "1:5" still applies. Groups are not split, so five becomes
// three groups of two. The other six objects are hidden and leave the pool.
TEST(Pairs, TheRandomFillTakesWholeGroupsAndKeepsNoDecoys) {
  Pairs p(6, R"("adjustMaxItemsToFind": "1:5")");
  p.s.SetPasses(6);
  p.s.Build();
  EXPECT_EQ(p.pairs->selectedItemsCount, 6);  // five asked, groups come whole
  EXPECT_EQ(p.pairs->allActiveItems.size(), 6u);
  int shown = 0;
  for (auto* o : p.s.art->children()) shown += o->activeSelf();
  EXPECT_EQ(shown, 6);
  for (const auto& h : p.pairs->allActiveItems)
    EXPECT_EQ(p.Count(h->GetComponent<PickItem>()->itemName), 2);
}

// Tapping the selected object again changes nothing, and tapping another group moves the highlight
// there. Neither may lower a count or remove an object.
TEST(Pairs, OnlyTwoMembersOfOneGroupTappedInTurnMakeAPair) {
  Pairs p(2);
  p.pairs->firstElements = p.pairs->allActiveItems;
  p.pairs->itemsToFind = 4;
  p.s.Build();
  ASSERT_EQ(p.pairs->activeItems.size(), 4u);
  p.P("p0a")->Pick();
  EXPECT_TRUE(p.Lit("p0a"));
  p.P("p0a")->Pick();  // the selected one again: nothing
  EXPECT_EQ(p.pairs->oldItem.get(), &p.P("p0a")->gameObject());
  p.P("p1a")->Pick();
  EXPECT_FALSE(p.Lit("p0a"));
  EXPECT_TRUE(p.Lit("p1a"));
  p.P("p0b")->Pick();
  EXPECT_FALSE(p.Lit("p1a"));
  p.s.fx.Step();
  EXPECT_EQ(p.Count("p0"), 2);
  EXPECT_EQ(p.pairs->activeItems.size(), 4u);

  // "p0b" is still selected from the tap before the step, so this single tap completes the pair,
  // in the opposite order to the names. The entry's count drops from 2 to 0 at once.
  p.P("p0a")->Pick();
  EXPECT_TRUE(p.P("p0a")->isPick);
  EXPECT_TRUE(p.P("p0b")->isPick);
  EXPECT_EQ(p.Count("p0"), 0);
  p.s.fx.Step();
  EXPECT_EQ(p.pairs->activeItems.size(), 2u);
  EXPECT_EQ(p.pairs->selectedItemsCount, 2);
  EXPECT_EQ(p.pairs->oldItem.get(), nullptr);
  // A found member takes no more taps: the other pair's first tap selects afresh.
  p.P("p0b")->Pick();
  EXPECT_EQ(p.pairs->oldItem.get(), nullptr);
}

// The pair without an entry is found first and must not block the scene. The second pair is tapped
// b before a, since order within a group doesn't matter.
TEST(Pairs, TheLastPairEndsTheSceneAndAPairWithoutEntryIsStillFound) {
  Pairs p(2);
  p.pairs->firstElements = p.pairs->allActiveItems;
  p.pairs->itemsToFind = 4;
  p.s.Build();
  // A rule took the task entry of the second pair away.
  p.s.list->RemoveComponent(p.s.list->GetElementWithName("p1", false));
  p.s.fx.Step();
  for (const char* name : {"p1a", "p1b", "p0b", "p0a"}) {
    p.P(name)->Pick();
    p.s.fx.Step();
  }
  EXPECT_TRUE(p.P("p1a")->isPick && p.P("p1b")->isPick);
  EXPECT_FALSE(p.pairs->isNullItems);
  // The fixture runs 45 frames a second, so 1.7 s is 76.5 frames and 74 to 79 pass. The cap of 225
  // frames, 5 s, keeps a scene that doesn't end from hanging the test.
  int frames = 0;
  while (!p.pairs->isNullItems && frames < 45 * 5) p.s.fx.Step(), ++frames;
  EXPECT_TRUE(p.pairs->isNullItems);
  EXPECT_NEAR(frames, 45 * 1.7, 3);  // the entry leaves 1.7 s after the find
  EXPECT_EQ(p.pairs->selectedItemsCount, 0);
  p.s.fx.Step();
  EXPECT_TRUE(p.pairs->isEndGame);
}

// The capture has to exist before Build, which is when groups are checked and the message is
// logged.
TEST(Pairs, AGroupOfOneIsReported) {
  LogCapture log;
  Pairs p(1);
  auto* single = p.s.AddObject("lonely", "lonely");
  single->GetComponent<PickItem>()->group = 7;
  p.pairs->allActiveItems.push_back(single);
  p.s.Build();
  EXPECT_TRUE(log.Contains("pair group 7 has only lonely"));
}

}  // namespace
}  // namespace hr
