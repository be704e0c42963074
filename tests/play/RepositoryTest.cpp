/*
 * Checks the bar as a whole: filling cells, choosing pictures, the tutorial bubble, the clock and
 * score, and the end of the scene. Entries go in through the fixture's Add, which gives each a
 * cell and a picture and may open the bubble; drags into slots then lead to the completion test.
 * Completion first sets endGame on the bar, which stops the clock, and EndGame ends the level two
 * seconds later. The parser of the picture description is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/RepositoryDescription.h"
#include "tests/play/RepositoryFixture.h"

namespace hr {
namespace {

using test::RepositoryFixture;
using test::SlotSpec;

const Rect kLeft{0.1f, 0.5f, 0.1f, 0.2f};
const Rect kRight{0.7f, 0.5f, 0.1f, 0.2f};

// Gives an empty string both for a key without an image and for an image without a sprite, so a
// picture that was not found compares equal to "".
std::string SpritePath(const TransformKeys& key) {
  auto* image = key.GetComponent<UIImage>();
  return image && image->sprite.sprite ? image->sprite.sprite->name : "";
}

TEST(Repository, AddsFillTheNextCellOrTheOneGivenAndOnePastTheLastIsLeftOut) {
  RepositoryFixture f({});
  auto* a = f.Add("book");
  auto* b = f.Add("clock");
  EXPECT_EQ(a, f.KeyAt(0));
  EXPECT_EQ(b, f.KeyAt(1));
  EXPECT_TRUE(f.Cell(0)->activeSelf());
  EXPECT_EQ(a->repoID, "book");
  EXPECT_EQ(a->gameObject().name(), "book");
  EXPECT_EQ(b->index, 1);
  // A given index also moves the counter: after star in cell 4 the next free add goes to 5 and
  // leaves repoIndex at 6, while cells 2 and 3 stay empty and switched off.
  f.Add("star", 4);
  f.Add("bell");
  EXPECT_EQ(f.KeyAt(4)->repoID, "star");
  EXPECT_EQ(f.KeyAt(5)->repoID, "bell");
  EXPECT_FALSE(f.Cell(2)->activeSelf());
  EXPECT_EQ(f.repo->repoIndex, 6);
  f.Add("ring");  // six cells only
  EXPECT_TRUE(f.log.Contains(LogLevel::Error, "no cell 6 for ring"));
  EXPECT_EQ(f.repo->repoIndex, 6);
  // Book, clock, star and bell: skipped cells add no blank names, and the rejected ring leaves no
  // trace.
  EXPECT_EQ(f.repo->repoItemsName().size(), 4u);
  EXPECT_TRUE(f.repo->IsRepositoryActive());
}

TEST(Repository, AnAddFadesTheLockOfItsCellAndThenHidesIt) {
  RepositoryFixture f({});
  auto* lock = SceneObject::Create("Lock1", &f.repo->gameObject(), true);
  auto* image = lock->AddComponent<UIImage>();
  image->color = Color{0.3f, 0.3f, 0.3f, 1};
  // Locks are matched to cells by position, and a null entry means that the cell has no lock to
  // fade.
  f.repo->locks = {nullptr, lock};  // the first cell has none
  f.Add("cup");
  f.Add("book");
  f.Settle(5);
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_EQ(image->color.r, 1.f);
  // Five frames, 0.11 s, take away about a quarter of the opacity. At that pace it is gone after
  // some 20 frames, so the 25 stepped in all are enough to see the lock hidden.
  EXPECT_NEAR(image->color.a, 0.75f, 0.06f);
  f.Settle(20);
  EXPECT_FALSE(lock->activeSelf());
}

TEST(Repository, PictureComesFromTheIdThenTheDescriptionElseStays) {
  const char* description = R"(<repository>
    <item id="book" image="/shelf_book"><place slot="A" image="Repository/book_open"/></item>
    <item id="cup" image="/shelf_cup"><place slot="A" image="Repository/cup_full"/></item>
    <item id="vase" image="/nowhere"><place slot="A" image="Repository/vase_full"/></item>
  </repository>)";
  // There are no files for cup, vase or nowhere, so cup has to fall back on the description and
  // vase finds nothing at either step.
  RepositoryFixture f({}, {}, {"book", "shelf_book", "shelf_cup"}, description);
  struct Case {
    const char* id;
    const char* picture;
  } cases[] = {
      {"book", "Images/Repository/book"},      // its own picture beats the description's
      {"cup", "Images/Repository/shelf_cup"},  // the description's default
      {"vase", ""},                            // neither: the entry keeps what it had
  };
  for (auto& c : cases) {
    auto* key = f.Add(c.id);
    EXPECT_EQ(SpritePath(*key), c.picture) << c.id;
    // The pictures for slots are taken from the description whichever way the entry's own picture
    // was chosen, even when none was found.
    EXPECT_EQ(key->activeImagesBySlot.size(), 1u) << c.id;
  }
}

TEST(Repository, HashedEntriesTakeTheDescriptionDefaultAndNoPlacedPicture) {
  RepositoryFixture f({}, {}, {"gem", "shelf_gem"},
                      R"(<r><item id="gem" image="/shelf_gem"><p slot="A" image="x"/></item></r>)");
  // Must be set before the add, which is when the picture is chosen. Hashed mode turns the order
  // round: gem has a file of its own, yet the description's default wins.
  f.repo->isHashed = true;
  auto* key = f.Add("gem");
  EXPECT_EQ(SpritePath(*key), "Images/Repository/shelf_gem");
  EXPECT_FALSE(key->activeImage);
}

// Slot and image are running values that a child overwrites only where it has the attribute. In
// the second case the second child gives B the picture p left by the first; the third brings q but
// still has slot B, so it is a duplicate, is logged and changes nothing.
TEST(Repository, DescriptionRules) {
  struct Case {
    const char* name;
    const char* xml;
    const char* image;
    std::map<std::string, std::string, std::less<>> bySlot;
    bool fault;
  } cases[] = {
      {"an item without children gives nothing, not even its default",
       R"(<r><item id="k" image="/a"/><item id="k"><s slot="A" image="p"/></item></r>)",
       "",
       {{"A", "p"}},
       false},
      {"missing attributes carry over from the child before",
       R"(<r><item id="k"><s slot="A" image="p"/><s slot="B"/><s image="q"/></item></r>)",
       "",
       {{"A", "p"}, {"B", "p"}},
       true},  // the third names slot B again
      {"values carry across items, the first default wins",
       R"(<r><item id="k" image="/a"><s slot="A" image="p"/></item>
           <item id="k" image="/b"><s slot="B"/></item></r>)",
       "Images/Repository/a",
       {{"A", "p"}, {"B", "p"}},
       false},
      {"a pair with an empty slot or picture is skipped",
       R"(<r><item id="k"><s slot="" image="p"/><s slot="B" image=""/><s slot="C" image="r"/></item></r>)",
       "",
       {{"C", "r"}},
       false},
      {"ids compare exactly; items at any depth count",
       R"(<r><g><item id="k"><s slot="A" image="p"/></item></g><item id="K"><s slot="Z" image="z"/></item></r>)",
       "",
       {{"A", "p"}},
       false},
      {"a comment among the children is a fault and skipped",
       R"(<r><item id="k"><!-- note --><s slot="A" image="p"/></item></r>)",
       "",
       {{"A", "p"}},
       true},
      {"a slot named twice keeps its first picture",
       R"(<r><item id="k"><s slot="A" image="p"/><s slot="A" image="q"/></item></r>)",
       "",
       {{"A", "p"}},
       true},
      {"a document that does not parse is empty, and said so",
       R"(<r><item id="k"><s slot="A" image="p"/>)",
       "",
       {},
       true},
  };
  for (auto& c : cases) {
    // A new capture for each case, so that a fault logged by an earlier one cannot satisfy the
    // check below.
    LogCapture log;
    pugi::xml_document doc;
    RepositoryDescription::Parse(doc, c.xml);
    RepositoryPictures pictures;
    RepositoryDescription::Read(doc, "k", pictures);
    EXPECT_EQ(pictures.image, c.image) << c.name;
    // pugixml keeps what it had read before an error, so the empty result expected for the broken
    // document means that this partial tree must not be used.
    EXPECT_EQ(pictures.bySlot, c.bySlot) << c.name;
    EXPECT_EQ(log.Contains(LogLevel::Error, "Images/Map/repository"), c.fault) << c.name;
  }
  LogCapture log;
  pugi::xml_document doc;
  RepositoryDescription::Parse(doc, "<r>\n<item id=\"k\"><s slot=\"A\" image=\"p\"/></r>");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Images/Map/repository error: line 2, column "));
}

TEST(Repository, TutorialBubbleOpensOnceOnTheFirstCellForAWaitingActiveSlot) {
  RepositoryFixture f(
      {{"A", kLeft, {"cup"}}, {"B", kRight, {"cup", "book"}}, {"C", kLeft, {"bell"}, {}, false}});
  f.Add("bell");  // only a switched-off slot waits for it
  EXPECT_FALSE(f.prefs.HasKey("showRepositoryTutorial"));
  f.Add("cup");  // two slots wait for it: still one bubble
  f.Add("book");
  auto* canvas = SceneObject::Find("GuiCanvas");
  auto bubbles = 0;
  // Counts the children by hand because Find returns a single object and would hide a second
  // bubble.
  for (auto* o : canvas->children()) bubbles += o->name() == "RepositoryTutorial";
  EXPECT_EQ(bubbles, 1);
  auto* bubble = SceneObject::Find("GuiCanvas/RepositoryTutorial");
  ASSERT_NE(bubble, nullptr);
  // Above the cell, its arrow on the middle of the cell's top edge.
  Vec3 corners[4];
  // Corners run from bottom left through top left and top right, so 1 and 2 are the ends of the
  // top edge. The cell is the first one, which holds the bell, although the cup in the second cell
  // opened the bubble.
  f.Cell(0)->rect()->GetWorldCorners(corners);
  const Vec2 top = (Vec2(corners[1]) + Vec2(corners[2])) * 0.5f;
  EXPECT_NEAR(bubble->transform().position().x, top.x, 1e-3);
  EXPECT_NEAR(bubble->transform().position().y, top.y, 1e-3);
  // With the pivot at the middle of its lower edge, the bubble's position is the point its arrow
  // touches.
  EXPECT_EQ(bubble->rect()->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(f.prefs.GetInt("showRepositoryTutorial"), 1);
  f.Drag(*f.KeyAt(1), {640, 700});  // picking an entry up closes it
  EXPECT_EQ(SceneObject::Find("RepositoryTutorial"), nullptr);
}

TEST(Repository, CompletesWhenEverySlotHoldsWhatItWaitsForThenEndsTwoSecondsLater) {
  RepositoryFixture f({{"A", kLeft, {"cup"}, {"cup", "book"}}, {"B", kRight, {"book"}}});
  auto* end = SceneObject::Find("GameController")->GetComponent<EndGame>();
  auto* cup = f.Add("cup");
  auto* book = f.Add("book");
  // Neither this nor the refused cup may complete the scene: accepting is not enough, each slot
  // must hold an id it waits for.
  f.Drag(*book, f.SlotCentre("A"), "A");  // accepted but not awaited there
  f.Settle();
  f.Drag(*cup, f.SlotCentre("B"), "B");  // refused: home
  f.Settle();
  EXPECT_FALSE(f.repo->endGame);
  f.Drag(*book, f.SlotCentre("B"), "B");
  f.Settle();
  f.Drag(*cup, f.SlotCentre("A"), "A");
  f.Settle(10);
  EXPECT_TRUE(f.repo->endGame);
  EXPECT_FALSE(end->levelEnded);
  // Ninety frames are the two seconds of delay; endGame was already set before they began.
  f.Settle(2 * 45);
  EXPECT_TRUE(end->levelEnded);
}

// With no slot to fill the condition holds by default, so a single check completes the scene while
// the entry still lies in the bar.
TEST(Repository, WithoutSlotsTheFirstSettledEntryCompletes) {
  RepositoryFixture f({});
  auto* key = f.Add("cup");
  f.repo->CheckKeysAtPosition();
  EXPECT_TRUE(f.repo->endGame);
  EXPECT_EQ(key->currentState, TransformKeys::ItemState::inRepository);
}

TEST(Repository, ClockTextAndTheScoreFromTheClockWhenNoneWasEarned) {
  EXPECT_EQ(RepositoryCatcher::ClockText(0, 5.4f), "00:05");
  EXPECT_EQ(RepositoryCatcher::ClockText(0, 59.5f), "00:60");  // rounds before it rolls over
  EXPECT_EQ(RepositoryCatcher::ClockText(12, 0.0f), "12:00");
  RepositoryFixture f({});
  auto* app = AppController::Instance.get();
  ASSERT_NE(app, nullptr);
  f.repo->min = 1;
  f.repo->sec = 5.7f;
  app->ScoreValue(0);
  f.repo->SetScoreAndEndGame();
  // 1 x 60 + 5.7 is 65.7, and the score drops the fraction, unlike ClockText, which rounds.
  EXPECT_EQ(app->ScoreValue(), 65);
  app->ScoreValue(300);
  f.repo->SetScoreAndEndGame();
  EXPECT_EQ(app->ScoreValue(), 300);
}

TEST(Repository, ClockRunsUntilTheEndAndShowsInItsText) {
  RepositoryFixture f({});
  auto* clock = SceneObject::Create("Clock", &f.repo->gameObject(), true)->AddComponent<Text>();
  f.repo->time = clock;
  // Starts from zero so that 135 frames give exactly three seconds.
  f.repo->sec = 0;
  f.Settle(45 * 3);
  EXPECT_EQ(clock->text, "00:03");
  f.repo->endGame = true;
  f.Settle(45);
  EXPECT_EQ(clock->text, "00:03");
}

TEST(Repository, PressOnTheBarTakesTheNearestEntryAndAPressOnAnEntryIsOnePickUp) {
  RepositoryFixture f({{"A", kLeft, {"cup"}}});
  f.Add("cup");
  f.Add("book");
  f.Add("bell");
  f.fx.Step();
  // Cells start at x 310, 405, 500 on the screen (80 wide); a press at 470 is nearest the second.
  f.PointerAt({470, 720 - 60});
  f.repo->OnMouseDown();
  auto* picked = TransformKeys::Instance.get();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->repoID, "book");
  EXPECT_EQ(picked->currentState, TransformKeys::ItemState::isDragging);
  EXPECT_FALSE(f.Cell(1)->activeSelf());
  f.repo->OnMouseDown();  // one is already out: nothing more
  EXPECT_EQ(TransformKeys::Instance.get(), picked);
  // Far from the one slot, so the release sends the entry back to the cell it came from, not to
  // the first.
  f.PointerAt({1000, 300});
  f.repo->OnMouseUp();
  f.Settle();
  EXPECT_EQ(picked->currentState, TransformKeys::ItemState::inRepository);
  EXPECT_EQ(f.PlaceOf(*picked), "Cell1");
}

TEST(Repository, QueriesAboutSlotsAndTheBar) {
  RepositoryFixture f({{"A", kLeft, {"cup"}}});
  auto* cup = f.Add("cup");
  EXPECT_TRUE(f.repo->IsObjectInRepo("cup"));
  EXPECT_FALSE(f.repo->IsObjectInRepo("Slots"));
  EXPECT_FALSE(f.repo->IsObjectInRepo("no such object"));
  // An empty slot answers with an empty name, the same type of answer as a filled one, so callers
  // need no separate test.
  EXPECT_EQ(f.repo->GetObjectInSlotName("A"), "");
  f.Drag(*cup, f.SlotCentre("A"), "A");
  f.Settle();
  EXPECT_EQ(f.repo->GetObjectInSlotName("A"), "cup");
  // Once placed, the entry no longer counts as being in the bar, though its object still exists.
  EXPECT_FALSE(f.repo->IsObjectInRepo("cup"));
}

}  // namespace
}  // namespace hr
