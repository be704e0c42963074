/*
 * Presses the hint and photo-hint buttons in small hand-built scenes and checks what gets circled,
 * scrolled to, counted and timed. The tests put objects into the lists of the live game logic,
 * call the panel directly, then step the fixture frame by frame and read the scene, the panel's
 * flags and the captured log. Game logic, repository and panorama are reached through static
 * instances, so the scene structs set them up and clear them again on destruction. Time is counted
 * in frames at 45 a second, and many checks sit a frame or two either side of a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/GameButtonsPanel.h"
#include "hud/PanoramaScrollingManager.h"
#include "hud/ParallaxScrollviewManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"
#include "scripting/AnimatedItemController.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

using Level = GameSettings::LevelType;

// A location reduced to what the hint reads: the level canvas holding a 600-high room with the
// objects, the panel with its lasso template, hint button and countdown, and the live logic of
// the kind asked for, with lists the test fills.
struct HintScene {
  // The lasso template goes into the loader under the same name that the panel's ovalTemplate gets
  // below, so the hint can build lassoes without any asset on disk.
  explicit HintScene(Level kind, Vec2 lassoSize = {40, 40}) {
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    fx.scenes.loader().AdoptTemplate(
        "Lasso", nlohmann::json::parse(R"({"name": "Lasso", "rect": {"sizeDelta": [)" +
                                       std::to_string(lassoSize.x) + ", " +
                                       std::to_string(lassoSize.y) + "]}}"));
    canvas = SceneObject::Create(kind == Level::Difference ? "LevelCanvasLeft" : "LevelCanvas",
                                 nullptr, true);
    canvas->rect()->sizeDelta = {1200, 600};
    room = SceneObject::Create("Room", canvas, true);
    // Anchors at both corners with a zero sizeDelta stretch the room over the canvas, which makes
    // it 1200 by 600. The lasso limits in the size test are fractions of that 600.
    room->rect()->anchorMin = {0, 0};
    room->rect()->anchorMax = {1, 1};
    room->rect()->sizeDelta = {0, 0};
    auto* gui = SceneObject::Create("GuiPanel", nullptr, true);
    button = SceneObject::Create("HintButton", gui, true);
    buttonImage = button->AddComponent<UIImage>();
    press = SceneObject::Create("Press", button, true)->AddComponent<Button>();
    timer = SceneObject::Create("Timer", gui, true)->AddComponent<Text>();
    timer->gameObject().SetActive(false);
    panel = gui->AddComponent<GameButtonsPanel>();
    panel->ovalTemplate.name = "Lasso";
    panel->hintButton = button;
    panel->timer = timer;
    // Two blank sprites are enough, because the tests compare only which pointer the button image
    // holds, not a picture.
    empty = std::make_shared<Sprite>();
    full = std::make_shared<Sprite>();
    panel->hintButtonEmptySprite.sprite = empty;
    panel->hintButtonSprite.sprite = full;
    auto* controller = SceneObject::Create("GameController", nullptr, false);
    // Whatever the kind, find ends up pointing at the live logic, so shared fields such as
    // activeItems and timeScore are reached one way. The pair and difference pointers stay null
    // for other kinds, and tests use that to tell which kind they run.
    switch (kind) {
      case Level::Difference:
        difference = controller->AddComponent<GameLogicDifference>();
        GameLogicDifference::Instance = difference;
        find = difference;
        break;
      case Level::FindPair:
        pair = controller->AddComponent<GameLogicFindPair>();
        GameLogicFindPair::Instance = pair;
        find = pair;
        break;
      default: find = controller->AddComponent<GameLogicFind>(); GameLogicFind::Instance = find;
    }
    // A non-zero start value makes it visible whether a hint reset the score to 0 or left it
    // alone.
    find->timeScore = 5;
    fx.Step();
    // Set after the first frame, so the kind asked for stands whatever the panel's start-up did in
    // that frame.
    panel->levelType = kind;
  }
  // The instances are static and outlive the scene. Without this the next scene, often built in
  // the same loop, would start with pointers to objects of this one.
  ~HintScene() {
    GameLogicFind::Instance = nullptr;
    GameLogicFindPair::Instance = nullptr;
    GameLogicDifference::Instance = nullptr;
    RepositoryCatcher::Instance = nullptr;
  }

  // Adds a 60 by 60 object to the room and records it in named, which Lassoed and the scroll
  // checks go through. Names must differ within a scene, since a repeated one replaces the earlier
  // entry.
  SceneObject* Object(const std::string& name, Vec2 at, int group = 0, bool pick = true) {
    auto* o = SceneObject::Create(name, room, true);
    o->rect()->anchoredPosition = at;
    o->rect()->sizeDelta = {60, 60};
    if (pick) o->AddComponent<PickItem>()->group = group;
    named[name] = o;
    return o;
  }
  // A slot starts empty, waits for a single id and is listed in the repository at once. It carries
  // no PickItem, and its on flag chooses between the active and the passive type.
  PlaceKeysController* Slot(const std::string& name, Vec2 at, bool on, const std::string& waits) {
    auto* s = Object(name, at, 0, false)->AddComponent<PlaceKeysController>();
    s->type = on ? GameSettings::ItemType::active : GameSettings::ItemType::passive;
    s->waitID = {waits};
    Repository().slots.push_back(&s->gameObject());
    return s;
  }
  // Makes the key but does not put it among the collected objects; a test that wants it collected
  // has to add it to repoItems itself.
  TransformKeys* Key(const std::string& name, Vec2 at, const std::string& id) {
    auto* k = Object(name, at, 0, false)->AddComponent<TransformKeys>();
    k->repoID = id;
    return k;
  }
  // Created on first use, so scenes without slots or keys run with no repository instance at all.
  RepositoryCatcher& Repository() {
    if (!repository) {
      repository =
          SceneObject::Create("Repository", nullptr, true)->AddComponent<RepositoryCatcher>();
      RepositoryCatcher::Instance = repository;
    }
    return *repository;
  }

  // The names of the objects the lassoes sit on, sorted.
  std::vector<std::string> Lassoed() const {
    std::vector<std::string> out;
    // A lasso may be a sibling of its target or a child of it, so the target is recognised by
    // world position, within half a unit, and not by parent. A lasso over no named object is
    // reported as "?". Those already marked destroyed are passed over, and those outside the level
    // canvas are not seen.
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
      for (auto* c : o->children()) {
        if (c->name() == "HintLasso" && !c->destroyed()) {
          std::string on = "?";
          for (auto& [name, target] : named)
            if (Vec2::Distance(Vec2(target->transform().position()),
                               Vec2(c->transform().position())) < 0.5f)
              on = name;
          out.push_back(on);
        }
        walk(c);
      }
    };
    walk(canvas);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The line break at the end makes the name match whole: a search for "a" does not count a line
  // about "ab".
  int Scrolls(const std::string& name) const {
    return log.Count("ScrollMoveToObj - Pick " + name + "\n");
  }
  // True only while both the countdown and the shorter press lock run, so it describes the first
  // three seconds after a hint.
  bool Cooling() const { return panel->useHints && panel->blockUseHints; }

  test::SceneFixture fx;
  LogCapture log;
  SceneObject* canvas = nullptr;
  SceneObject* room = nullptr;
  SceneObject* button = nullptr;
  UIImage* buttonImage = nullptr;
  Button* press = nullptr;
  Text* timer = nullptr;
  GameButtonsPanel* panel = nullptr;
  GameLogicFind* find = nullptr;
  GameLogicFindPair* pair = nullptr;
  GameLogicDifference* difference = nullptr;
  RepositoryCatcher* repository = nullptr;
  std::shared_ptr<Sprite> empty, full;
  std::map<std::string, SceneObject*> named;
};

// Rounds to the nearest frame, halves upwards: 3 s is 135 frames, 1.5 s is 67.5 and becomes 68.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 45)); }

// Each row runs with three seeds and must give the same answer every time, so a row with several
// candidates also shows that the choice among them is not random.
TEST(Hint, EachKindOfLocationLassoesItsTargetScrollsToTheFirstAndCoolsDown) {
  struct Case {
    const char* what;
    Level kind;
    std::function<void(HintScene&)> setup;
    std::vector<std::string> lassoed;
    const char* scrolledTo;  // "" for none
    // Whether the press counts as a hint and starts the cooldown. This is separate from lassoed: a
    // hint can count although nothing was circled.
    bool found;
  } cases[] = {
      {"find: the one listed object",
       Level::Find,
       [](HintScene& s) {
         s.find->activeItems = {s.Object("cup", {100, 0})};
         s.Object("pen", {-100, 0});
       },
       {"cup"},
       "cup",
       true},
      {"find: only script-activated, a slot skipped",
       Level::Find,
       [](HintScene& s) {
         // The door is also an empty, switched-on slot in the repository, yet the hint goes to the
         // note behind it in the list.
         s.find->activatedItems = {&s.Slot("door", {0, 100}, true, "k")->gameObject(),
                                   s.Object("note", {50, 50})};
       },
       {"note"},
       "note",
       true},
      {"find: an empty slot and the key that fits",
       Level::Find,
       [](HintScene& s) {
         // Both slots wait for "k", but in a find location the switched-off one is passed over.
         // The bolt carries another id, so door and key are circled, and the view scrolls to the
         // slot rather than to the key.
         s.Slot("off", {-200, 0}, false, "k");
         s.Slot("door", {0, 100}, true, "k");
         s.Repository().repoItems = {&s.Key("bolt", {-50, -200}, "b")->gameObject(),
                                     &s.Key("key", {50, -200}, "k")->gameObject()};
       },
       {"door", "key"},
       "door",
       true},
      {"find: an empty slot no key fits",
       Level::Find,
       [](HintScene& s) {
         // The slot is found but has no partner to show: the cooldown starts and the hint counts,
         // while no lasso appears, nothing scrolls and timeScore keeps its 5.
         s.Slot("door", {0, 100}, true, "k");
         s.Repository().repoItems = {&s.Key("bolt", {-50, -200}, "b")->gameObject()};
       },
       {},
       "",
       true},
      {"find: the script's target",
       Level::Find,
       [](HintScene& s) {
         s.find->selectedItemToHint = s.Object("clock", {-150, 80});
       },
       {"clock"},
       "clock",
       true},
      {"find: nothing left",
       Level::Find,
       [](HintScene& s) {
         // The pen is in the room but in none of the lists. Such a press leaves count, cooldown
         // and button picture as they were.
         s.Object("pen", {0, 0});
       },
       {},
       "",
       false},
      {"pairs: the last partner of the waiting object",
       Level::FindPair,
       [](HintScene& s) {
         // Group 1 holds a, b and d. The waiting object a is not its own partner, and of b and d
         // the later one in the list is taken.
         auto* a = s.Object("a", {0, 0}, 1);
         s.pair->activeItems = {a, s.Object("b", {100, 0}, 1), s.Object("c", {200, 0}, 2),
                                s.Object("d", {-100, 0}, 1)};
         s.pair->newItem = a;
       },
       {"d"},
       "d",
       true},
      {"pairs: a waiting object without partner",
       Level::FindPair,
       [](HintScene& s) {
         // With an object waiting and no partner listed, the hint does not fall back to c; the
         // press counts for nothing.
         auto* a = s.Object("a", {0, 0}, 1);
         s.pair->activeItems = {a, s.Object("c", {200, 0}, 2)};
         s.pair->newItem = a;
       },
       {},
       "",
       false},
      {"pairs: nothing waits, the first object",
       Level::FindPair,
       [](HintScene& s) {
         // List order decides here, not the group number: c of group 2 stands before b of group 1.
         s.pair->activeItems = {s.Object("c", {200, 0}, 2), s.Object("b", {100, 0}, 1)};
       },
       {"c"},
       "c",
       true},
      {"pairs: a switched-off empty slot counts",
       Level::FindPair,
       [](HintScene& s) {
         // Unlike in a find location, a passive slot is used here as well.
         s.Slot("door", {0, 100}, false, "k");
         s.Repository().repoItems = {&s.Key("key", {50, -200}, "k")->gameObject()};
       },
       {"door", "key"},
       "door",
       true},
      {"differences: one left",
       Level::Difference,
       [](HintScene& s) {
         // Only the right object links to its counterpart. Both are circled through that link, and
         // the scroll goes to the right one.
         auto* r = s.Object("r1", {300, 0});
         r->GetComponent<PickItem>()->diffPair = s.Object("l1", {-300, 0});
         s.difference->selectedItemsRight = {r};
         s.difference->selectedItemsCount = 1;
       },
       {"l1", "r1"},
       "r1",
       true},
      {"differences: two left, never the last",
       Level::Difference,
       [](HintScene& s) {
         // The same r1 must come out for all three seeds, so r2 at the end of the list is not
         // drawn while another is left.
         auto* r = s.Object("r1", {300, 0});
         r->GetComponent<PickItem>()->diffPair = s.Object("l1", {-300, 0});
         auto* r2 = s.Object("r2", {300, 200});
         r2->GetComponent<PickItem>()->diffPair = s.Object("l2", {-300, 200});
         s.difference->selectedItemsRight = {r, r2};
         s.difference->selectedItemsCount = 2;
       },
       {"l1", "r1"},
       "r1",
       true},
  };
  for (const auto& c : cases) {
    for (int seed = 0; seed < 3; ++seed) {
      // Seeded before the scene is built, so that random draws during set-up and in the hint
      // itself repeat from run to run.
      Random::Seed(seed);
      HintScene s(c.kind);
      c.setup(s);
      s.log.Clear();
      s.panel->HintButton();
      const std::string what = std::string(c.what) + " seed " + std::to_string(seed);
      EXPECT_EQ(s.Lassoed(), c.lassoed) << what;
      // Exactly one scroll line for the expected target and none for the other objects. An empty
      // scrolledTo equals no name, so then none may be scrolled to.
      for (auto& [name, o] : s.named)
        EXPECT_EQ(s.Scrolls(name), name == std::string(c.scrolledTo) ? 1 : 0)
            << what << " " << name;
      EXPECT_EQ(s.Cooling(), c.found) << what;
      EXPECT_EQ(s.panel->countHint, c.found ? 1 : 0) << what;
      // The button image never got a sprite in set-up, so null means that the press did not touch
      // it.
      EXPECT_EQ(s.buttonImage->sprite.sprite, c.found ? s.empty : nullptr) << what;
      // The score is reset only when something was circled, which is why this looks at lassoed and
      // not at found.
      EXPECT_FLOAT_EQ(s.find->timeScore, c.lassoed.empty() ? 5 : 0) << what;
    }
  }
}

// One object is circled per hint, and twelve seeds together must reach all three. The test
// therefore depends on the sequence the generator gives for these seeds.
TEST(Hint, TheListedObjectIsDrawnAtRandomFromTheSeed) {
  std::map<std::string, int> drawn;
  for (int seed = 0; seed < 12; ++seed) {
    Random::Seed(seed);
    HintScene s(Level::Find);
    s.find->activeItems = {s.Object("a", {100, 0}), s.Object("b", {-100, 0}),
                           s.Object("c", {0, 150})};
    s.panel->HintButton();
    auto lassoed = s.Lassoed();
    ASSERT_EQ(lassoed.size(), 1u);
    ++drawn[lassoed[0]];
  }
  EXPECT_EQ(drawn.size(), 3u);
}

TEST(Hint, AWrongKeyInASwitchedOnSlotGoesHomeAndNothingIsLassoed) {
  HintScene s(Level::Find);
  auto* slot = s.Slot("door", {0, 100}, true, "k");
  auto* key = s.Key("bolt", {0, 100}, "b");
  // Slot and key point at each other, as they do when a key lies in a slot, so both sides are set
  // by hand. The ids "b" and "k" differ, which makes the key a wrong one, and the hint is spent on
  // clearing the slot.
  slot->keyAtThePlace = &key->gameObject();
  key->myCurrentPlace = &slot->gameObject();
  s.panel->HintButton();
  EXPECT_EQ(slot->keyAtThePlace.get(), nullptr);
  EXPECT_TRUE(s.Lassoed().empty());
  EXPECT_TRUE(s.Cooling());
}

// The lock holds 3 s, the countdown 4: a press while locked does nothing, one while cooling only
// ends choice mode, and the countdown reads 00:04 down to 00:01, one second each.
TEST(Hint, CooldownByFrames) {
  HintScene s(Level::Find);
  auto* a = s.Object("a", {100, 0});
  auto* b = s.Object("b", {-100, 0});
  s.find->activeItems = {a, b};
  s.panel->HintButton();
  EXPECT_FALSE(s.press->enabled());
  EXPECT_TRUE(s.timer->gameObject().activeSelf());
  std::vector<std::string> texts;
  s.panel->lightItem = true;
  s.panel->HintButton();  // locked: choice mode stays
  EXPECT_TRUE(s.panel->lightItem);
  EXPECT_EQ(s.panel->countHint, 1);
  // At the top of each pass, frame equals the number of frames stepped since the hint. The 203
  // passes run beyond the 180 of the countdown, so its end is seen too.
  for (int frame = 0; frame < Frames(4.5f); ++frame) {
    // Only changes are collected. The text still reads 00:01 when the timer is hidden, so no 00:00
    // turns up in the list.
    if (texts.empty() || texts.back() != s.timer->text) texts.push_back(s.timer->text);
    if (frame == Frames(3) + 2) {
      EXPECT_FALSE(s.panel->blockUseHints);
      EXPECT_TRUE(s.press->enabled());
      s.panel->HintButton();  // cooling: ends choice mode, no hint
      EXPECT_FALSE(s.panel->lightItem);
      EXPECT_EQ(s.panel->countHint, 1);
    }
    // The limits are exact: the lock is on after 134 frames and off after 135, the countdown on
    // after 179 and off after 180.
    EXPECT_EQ(s.panel->blockUseHints, frame < Frames(3)) << frame;
    EXPECT_EQ(s.panel->useHints, frame < Frames(4)) << frame;
    s.fx.Step();
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"00:04", "00:03", "00:02", "00:01"}));
  EXPECT_FALSE(s.timer->gameObject().activeSelf());
  EXPECT_EQ(s.buttonImage->sprite.sprite, s.full);
  s.panel->HintButton();
  EXPECT_EQ(s.panel->countHint, 2);
}

TEST(Hint, DeactivateTimerEndsTheCountdownOnlyAndDoesNothingWithoutOne) {
  HintScene s(Level::Find);
  s.find->activeItems = {s.Object("a", {100, 0})};
  s.log.Clear();
  // No countdown is running yet, so the call must leave not even its log line.
  s.panel->DeactivateTimer();
  EXPECT_FALSE(s.log.Contains("Deactivate Timer"));
  s.panel->HintButton();
  s.fx.Step(Frames(1));
  s.panel->DeactivateTimer();
  EXPECT_TRUE(s.log.Contains("Deactivate Timer"));
  EXPECT_FALSE(s.panel->useHints);
  EXPECT_FALSE(s.timer->gameObject().activeSelf());
  EXPECT_EQ(s.buttonImage->sprite.sprite, s.full);
  const std::string shown = s.timer->text;
  // 45 frames have passed and 68 follow, 113 in all. That is more than a second, so a running
  // countdown would have changed its text, yet below the 135 at which lock and lasso end.
  s.fx.Step(Frames(1.5f));
  EXPECT_EQ(s.timer->text, shown);      // the countdown stopped
  EXPECT_TRUE(s.panel->blockUseHints);  // the lock goes on
  EXPECT_EQ(s.Lassoed().size(), 1u);    // and so does the lasso
}

// Sizes in a 600-high room: a fifth is 120, a half 300.
TEST(Hint, TheLassoIsSquaredBetweenAFifthAndAHalfOfTheRoomAndGoesAfterThreeSeconds) {
  // One side out of range makes the lasso square. 200 by 40 becomes 120 by 120 because of its
  // height alone, and 400 by 100 becomes 300 by 300, so too large wins over too small. Both limits
  // are inclusive: 120 by 300 stays as it is.
  struct Case {
    Vec2 template_, shown;
  } cases[] = {{{40, 40}, {120, 120}},   {{200, 40}, {120, 120}},  {{150, 200}, {150, 200}},
               {{400, 100}, {300, 300}}, {{120, 300}, {120, 300}}, {{301, 200}, {300, 300}}};
  for (auto c : cases) {
    HintScene s(Level::Find, c.template_);
    auto* a = s.Object("a", {100, 50});
    s.find->activeItems = {a};
    s.panel->HintButton();
    auto* lasso = a->GetComponent<PickItem>()->lassoGO.get();
    ASSERT_NE(lasso, nullptr);
    // The lasso hangs beside its target in the room, not under it, and the limits come from the
    // room's height.
    EXPECT_EQ(lasso->parent(), s.room);
    EXPECT_EQ(lasso->rect()->size(), c.shown) << c.template_.x << "x" << c.template_.y;
    EXPECT_EQ(s.Lassoed(), std::vector<std::string>{"a"});
    EXPECT_EQ(s.panel->hintedObject.get(), a);
    // 133 frames after the hint the lasso is still there; three more make 136, one past the three
    // seconds, and it is gone along with hintedObject.
    s.fx.Step(Frames(3) - 2);
    EXPECT_EQ(s.Lassoed().size(), 1u);
    s.fx.Step(3);
    EXPECT_TRUE(s.Lassoed().empty());
    EXPECT_EQ(s.panel->hintedObject.get(), nullptr);
  }
}

TEST(Hint, ALassoWithoutGrandparentRectangleKeepsTheTemplateSize) {
  HintScene s(Level::Find, {40, 70});
  // The target is built outside the room, under a parent that has none itself. With no room height
  // to measure against, 40 by 70 stays, where the room would have made it 120 by 120.
  auto* top = SceneObject::Create("Top", nullptr, true);
  auto* a = SceneObject::Create("a", top, true);
  a->AddComponent<PickItem>();
  s.find->activeItems = {a};
  s.panel->HintButton();
  auto* lasso = a->GetComponent<PickItem>()->lassoGO.get();
  ASSERT_NE(lasso, nullptr);
  EXPECT_EQ(lasso->rect()->size(), (Vec2{40, 70}));
}

// The collected object that fits the slot gets its lasso in repository form: stretched over it
// with a fifth of its size around, left where it is; the slot's is squared in the room.
TEST(Hint, TheFittingObjectsLassoIsStretchedOverItWithAFifthAround) {
  HintScene s(Level::Find);
  s.Slot("door", {0, 100}, true, "k");
  auto* key = s.Key("key", {50, -200}, "k");
  s.Repository().repoItems = {&key->gameObject()};
  s.panel->HintButton();
  SceneObject* lasso = key->gameObject().FindChild("HintLasso");
  ASSERT_NE(lasso, nullptr);
  // The anchors run from -0.2 to 1.2, which is 1.4 times the key's 60, or 84. The lasso is a child
  // of the key, so it stays centred on it.
  EXPECT_EQ(lasso->rect()->anchorMin, (Vec2{-0.2f, -0.2f}));
  EXPECT_EQ(lasso->rect()->anchorMax, (Vec2{1.2f, 1.2f}));
  EXPECT_NEAR(lasso->rect()->size().x, 84, 1e-3);  // 60 and a fifth each side
  EXPECT_NEAR(lasso->rect()->size().y, 84, 1e-3);
  EXPECT_EQ(s.Lassoed(), (std::vector<std::string>{"door", "key"}));
  s.fx.Step(Frames(3) + 2);
  EXPECT_TRUE(s.Lassoed().empty());
}

TEST(Hint, AFoundObjectHidesItsLassoAndTheRemovalStillClears) {
  HintScene s(Level::Find);
  auto* a = s.Object("a", {100, 50});
  s.find->activeItems = {a};
  s.panel->HintButton();
  auto* item = a->GetComponent<PickItem>();
  // Copied before the pick, so the test keeps following this lasso whatever the item does with its
  // own handle.
  Handle<SceneObject> lasso = item->lassoGO;
  item->Pick();
  ASSERT_TRUE(lasso.get());
  EXPECT_FALSE(lasso->activeSelf());
  s.fx.Step(Frames(3) + 2);
  // Removal may show either as an emptied handle or as an object marked destroyed; both count.
  EXPECT_TRUE(!lasso.get() || lasso->destroyed());
  EXPECT_EQ(s.panel->hintedObject.get(), nullptr);
}

// A panorama's level canvas beside the hint's room: the main panel "BackgroundArt" that moves
// (offset 100) and a parallax layer's "LayerArt" (offset 50, zoom 0.5, a 4000-wide period). The
// managers only say where things are: they are switched off, so nothing else moves the panels.
struct PanoramaHint : HintScene {
  explicit PanoramaHint(Level kind = Level::Find) : HintScene(kind) {
    auto* level = SceneObject::Create("LevelPanel", canvas, true);
    art = SceneObject::Create("BackgroundArt", level, true);
    panorama = level->AddComponent<PanoramaScrollingManager>();
    panorama->scrollPanel = art;
    panorama->offset = 100;
    panorama->setEnabled(false);
    auto* layerObject = SceneObject::Create("Layer", canvas, true);
    layerArt = SceneObject::Create("LayerArt", layerObject, true);
    layer = layerObject->AddComponent<ParallaxScrollviewManager>();
    layer->scrollPanel = layerArt;
    layer->offset = 50;
    layer->kZoom = 0.5f;
    layer->sizeBG = {4000, 1000};
    layer->setEnabled(false);
  }
  // Runs before the base destructor, which clears the other instances but not this one.
  ~PanoramaHint() { PanoramaScrollingManager::Instance = nullptr; }
  // These objects are not entered in named and carry no PickItem; they serve only as scroll
  // targets.
  SceneObject* On(SceneObject* panel, const std::string& name, Vec2 at) {
    auto* o = SceneObject::Create(name, panel, true);
    o->rect()->anchoredPosition = at;
    return o;
  }
  SceneObject* art = nullptr;
  SceneObject* layerArt = nullptr;
  PanoramaScrollingManager* panorama = nullptr;
  ParallaxScrollviewManager* layer = nullptr;
};

// The move to a target takes 0.5 s from the frame after the call, covering elapsed / 0.5 s of the
// way each frame, and stops one frame's share short: x to -x, y to -y within the panel's offset.
TEST(ScrollToObject, APanoramaPanelMovesToTheTargetWithinItsOffset) {
  // The main panel's y is held within 100 either way, so 250 gives -100; the layer's within 50, so
  // 80 gives -50. For the animated object half of (2600 - 2000) is 300 and half of 800 is 400, so
  // x ends at -700 and its own -900 plays no part.
  struct Case {
    const char* what;
    bool onLayer;
    Vec2 at;
    Vec2 end;
    float startX = 0, positionOffset = 0;  // an animated object's
  } cases[] = {
      {"main, inside the offset", false, {300, 40}, {-300, -40}},
      {"main, above it", false, {-120, 250}, {120, -100}},
      {"main, below it", false, {0, -250}, {0, 100}},
      {"main, on it", false, {10, 100}, {-10, -100}},
      {"layer", true, {200, 80}, {-200, -50}},
      {"layer, animated: k (start - half a period) + k offset",
       true,
       {-900, 10},
       {-700, -10},
       2600,
       800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PanoramaHint s;
    auto* panel = c.onLayer ? s.layerArt : s.art;
    auto* target = s.On(panel, "target", c.at);
    if (c.startX != 0) {
      auto* animated = target->AddComponent<AnimatedItemController>();
      animated->startPosition = {c.startX, 0, 0};
      animated->positionOffset = c.positionOffset;
    }
    const Vec2 start{30, -20};
    panel->rect()->anchoredPosition = start;
    s.panel->ScrollMoveToObj(target, 0);
    EXPECT_EQ(s.layer->pauseScrolling, c.onLayer);
    EXPECT_EQ(panel->rect()->anchoredPosition, start);
    for (int frame = 1; frame <= 30; ++frame) {
      s.fx.Step();
      // Half a second is 22.5 frames. The first frame covers nothing, the second 1/22.5, and from
      // the 23rd on the share stays at 22/22.5, about 0.978. Moving from 30 towards -300 thus
      // stops near -292.7.
      const float t = std::min(float(frame - 1), 22.f) / 22.5f;
      const Vec2 expected = start + (c.end - start) * t;
      ASSERT_NEAR(panel->rect()->anchoredPosition.x, expected.x, 0.01f) << frame;
      ASSERT_NEAR(panel->rect()->anchoredPosition.y, expected.y, 0.01f) << frame;
      // The layer's own scrolling is paused from the call through frame 22 and released on frame
      // 23. Moving the main panel does not pause it.
      EXPECT_EQ(s.layer->pauseScrolling, c.onLayer && frame < 23) << frame;
    }
  }
}

// A second move of the same panel takes over from where the first had got to; the first's end
// leaves the view counted as moving until the second's end.
TEST(ScrollToObject, ASecondMoveOfThePanelStopsTheFirst) {
  for (Level kind : {Level::Find, Level::Difference}) {
    PanoramaHint s(kind);
    auto* a = s.On(s.layerArt, "a", {400, 0});
    auto* b = s.On(s.layerArt, "b", {-200, 20});
    s.panel->ScrollMoveToObj(a, 0);
    // Eight frames cover 7/22.5 of the way to -400, about -124, so the second move starts from a
    // place that is clearly neither end.
    s.fx.Step(8);
    const Vec2 from = s.layerArt->rect()->anchoredPosition;
    ASSERT_LT(from.x, -50);
    s.panel->ScrollMoveToObj(b, 0);
    EXPECT_TRUE(s.layer->pauseScrolling);
    if (s.difference) EXPECT_TRUE(s.difference->levelPanelIsMoving);
    // 25 frames after the first call, when the first move would have ended at 23, but only 17 into
    // the second. A flag cleared by the first one's end would show here.
    s.fx.Step(17);  // past the end the first would have had
    EXPECT_TRUE(s.layer->pauseScrolling);
    if (s.difference) EXPECT_TRUE(s.difference->levelPanelIsMoving);
    s.fx.Step(13);
    const Vec2 expected = from + (Vec2{200, -20} - from) * (22 / 22.5f);
    EXPECT_NEAR(s.layerArt->rect()->anchoredPosition.x, expected.x, 0.01f);
    EXPECT_NEAR(s.layerArt->rect()->anchoredPosition.y, expected.y, 0.01f);
    EXPECT_FALSE(s.layer->pauseScrolling);
    if (s.difference) EXPECT_FALSE(s.difference->levelPanelIsMoving);
  }
}

// What cannot be moved is said and moves nothing: no level canvas, a panorama's target on no
// layer, a view without a zoomable canvas.
TEST(ScrollToObject, WithoutAPanelToMoveItIsSaidAndNothingMoves) {
  {
    PanoramaHint s(Level::Difference);
    // Sits in the room, which is neither under the main panel nor under the layer's.
    auto* loose = s.Object("loose", {100, 100});
    s.panel->ScrollMoveToObj(loose, 0);
    EXPECT_TRUE(s.log.Contains("ScrollMoveToObj - loose is on no scrolling layer"));
    EXPECT_FALSE(s.difference->levelPanelIsMoving);
    s.fx.Step(30);
    EXPECT_EQ(s.art->rect()->anchoredPosition, Vec2{});
    EXPECT_EQ(s.layerArt->rect()->anchoredPosition, Vec2{});
  }
  {
    // Without the panorama parts the same call looks for a zoomable canvas instead, and this scene
    // has none.
    HintScene s(Level::Difference);
    auto* a = s.Object("a", {100, 100});
    s.panel->ScrollMoveToObj(a, 0);
    EXPECT_TRUE(s.log.Contains("ScrollMoveToObj - no ZoomCanvas"));
    EXPECT_FALSE(s.difference->levelPanelIsMoving);
    // Renaming the canvas is enough to make it missing, so it is looked up by name at each call.
    s.canvas->setName("Elsewhere");
    s.panel->ScrollMoveToObj(a, 0);
    EXPECT_TRUE(s.log.Contains("ScrollMoveToObj - LevelCanvas == null"));
  }
}

// The size is in the sprite's rect while the texture is a single pixel, so the sizes expected in
// the tests can come only from the rect.
std::shared_ptr<Sprite> Picture(float w, float h, const std::string& name = "Images/Items/cup") {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->rect = {0, 0, w, h};
  sprite->texture = std::make_shared<Image>(1, 1);
  return sprite;
}

// The photo-hint frame with its picture on the panel of a find scene.
struct PhotoScene : HintScene {
  PhotoScene() : HintScene(Level::Find) {
    frame = SceneObject::Create("PhotoHint", &panel->gameObject(), true);
    frame->SetActive(false);
    image = SceneObject::Create("Picture", frame, true)->AddComponent<UIImage>();
    counter = SceneObject::Create("Counter", &panel->gameObject(), true)->AddComponent<Text>();
    // The counter is wired to the logic's scope field, through which the panel reaches the text it
    // changes.
    find->scope = counter;
    panel->photoHintBG = frame;
    panel->photoHintImage = image;
  }
  SceneObject* frame = nullptr;
  UIImage* image = nullptr;
  Text* counter = nullptr;
};

// One factor scales both sides: 2, 1.5, 1, 0.5 or 0.3. A small width is looked at before a large
// height, so 59 by 2000 is doubled to 118 by 4000 and 99 by 1100 grows by 1.5 instead of
// shrinking.
TEST(PhotoHint, NativeSizeThenTheThresholdsInOrder) {
  struct Case {
    Vec2 native, shown;
  } cases[] = {{{50, 80}, {100, 160}},       {{80, 300}, {120, 450}},
               {{700, 400}, {350, 200}},     {{1200, 500}, {360, 150}},
               {{300, 300}, {300, 300}},     {{59, 2000}, {118, 4000}},
               {{99, 1100}, {148.5f, 1650}}, {{1001, 601}, {300.3f, 180.3f}}};
  for (auto c : cases) {
    PhotoScene s;
    s.image->SetSprite(Picture(c.native.x, c.native.y));
    s.panel->SetPhotoHint();
    const Vec2 size = s.image->gameObject().rect()->sizeDelta;
    EXPECT_NEAR(size.x, c.shown.x, 0.01f) << c.native.x << "x" << c.native.y;
    EXPECT_NEAR(size.y, c.shown.y, 0.01f) << c.native.x << "x" << c.native.y;
    EXPECT_TRUE(s.frame->activeSelf());
    EXPECT_EQ(s.counter->text, "\u221E");
    EXPECT_EQ(s.panel->countScope, 1);
  }
}

TEST(PhotoHint, NoPictureOrAnEnginePlaceholderShowsAndCountsNothing) {
  for (const char* name : {"", "UISprite", "Background"}) {
    PhotoScene s;
    s.counter->setText("3");
    // The empty name stands for no sprite at all. For the other two the last part of the path is
    // what marks the placeholder, as the size of 100 by 100 would be fine.
    if (*name) s.image->SetSprite(Picture(100, 100, std::string("Images/UI/") + name));
    s.panel->SetPhotoHint();
    EXPECT_FALSE(s.frame->activeSelf()) << name;
    EXPECT_EQ(s.panel->countScope, 0) << name;
    EXPECT_EQ(s.counter->text, "3") << name;
  }
}

TEST(PhotoHint, ANewOneRestartsTheFiveSeconds) {
  PhotoScene s;
  s.image->SetSprite(Picture(100, 100));
  s.panel->SetPhotoHint();
  s.fx.Step(Frames(3));
  s.panel->SetPhotoHint();
  // 223 frames after the second call but 358 after the first. If the first call's 225 still ran,
  // the frame would be hidden by now; three more frames pass the second call's limit.
  s.fx.Step(Frames(5) - 2);
  EXPECT_TRUE(s.frame->activeSelf());
  s.fx.Step(3);
  EXPECT_FALSE(s.frame->activeSelf());
  EXPECT_EQ(s.panel->countScope, 2);
}

// Once the list is empty the first script-activated object that is no slot is shown; when none
// qualifies nothing is, not the picture left from before.
TEST(PhotoHint, SpecialItemsShowTheFirstActivatedObjectOrNothing) {
  PhotoScene s;
  // Makes the logic count as having an empty list, which is what turns the scope button to the
  // activated objects.
  s.find->isNullItems = true;
  s.panel->levelType = Level::Find;
  s.image->SetSprite(Picture(100, 100, "Images/Items/old"));
  auto* slot = s.Slot("door", {0, 0}, true, "k");
  // The slot gets a picture of its own, so it is passed over for being a slot and not for lack of
  // something to show.
  slot->gameObject().AddComponent<UIImage>()->SetSprite(Picture(100, 100, "Images/Items/door"));
  s.find->activatedItems = {&slot->gameObject()};
  s.panel->OnButtonClickScope();
  EXPECT_FALSE(s.frame->activeSelf());
  EXPECT_EQ(s.panel->countScope, 0);
  auto* note = s.Object("note", {50, 50});
  note->AddComponent<UIImage>()->SetSprite(Picture(100, 100, "Images/Items/note"));
  // Added behind the door, so the search has to go past the slot to reach it.
  s.find->activatedItems.push_back(note);
  s.panel->OnButtonClickScope();
  EXPECT_TRUE(s.frame->activeSelf());
  EXPECT_EQ(s.image->sprite.sprite->name, "Images/Items/note");
  // Other kinds of location only click.
  s.frame->SetActive(false);
  // The note would still qualify, so only the kind of location keeps the frame hidden and the
  // count at 1.
  s.panel->levelType = Level::FindPair;
  s.panel->OnButtonClickScope();
  EXPECT_FALSE(s.frame->activeSelf());
  EXPECT_EQ(s.panel->countScope, 1);
}

}  // namespace
}  // namespace hr
