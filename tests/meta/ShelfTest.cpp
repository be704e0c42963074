/*
 * Checks how the shelf of rewards on the map decides what is won, what is locked and how a replay
 * starts. The first tests call the rules directly; the others boot a whole game in MapShelf. There
 * the order matters: progress and route step are written once the harness is up but before Open,
 * because the items show the state found when the shelf appears. Outcomes are then read from
 * preferences, the active dialog and AppController's loading flags.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/SelectLevel.h"
#include "meta/StandConfirmManager.h"
#include "meta/StandItemController.h"
#include "meta/StandRowManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Type = StandItemType;

// Completion by kind, over passes, stars stored a tenth at a time and the found-in-time flags.
TEST(Shelf, CompletionByKindOverPassesStarsAndFoundInTimeFlags) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  auto& prefs = h.game().prefs();
  struct Case {
    const char* what;
    Type type;
    int passes, tenths;
    const char* flag;
    bool done;
  };
  // Achieved is asked below about the Cellar with a limit of 150. For a Timer item the flag named
  // with 150 or with no number counts, while one ending in 120 does not. The last case has three
  // passes and three stars and still fails, so neither stands in for finding everything in time.
  const Case cases[] = {
      {"never passed", Type::FirstPass, 0, 0, nullptr, false},
      {"passed once", Type::FirstPass, 1, 0, nullptr, true},
      {"once is no second pass", Type::SecondPass, 1, 0, nullptr, false},
      {"passed twice", Type::SecondPass, 2, 0, nullptr, true},
      {"2.9 stars", Type::ThreeStars, 5, 29, nullptr, false},
      {"3.0 stars in tenths", Type::ThreeStars, 5, 30, nullptr, true},
      {"found in its time", Type::Timer, 1, 0, "FindInTimeCellar150", true},
      {"found in an untimed run", Type::Timer, 1, 0, "FindInTimeCellar", true},
      {"found in another time", Type::Timer, 1, 0, "FindInTimeCellar120", false},
      {"never found in time", Type::Timer, 3, 30, nullptr, false},
  };
  for (const auto& c : cases) {
    // Passes, stars and flags share one store, so it is emptied first; otherwise the stars of one
    // case would add to the next.
    prefs.DeleteAll();
    if (c.passes) prefs.SetInt("FindGameCellar", c.passes);
    // 0.1f has no exact binary form, so thirty tenths added up need not be exactly 3, yet they
    // have to count as three stars.
    for (int i = 0; i < c.tenths; ++i) HelpFunctions::SetStarsForLevel("Cellar", 0.1f);
    if (c.flag) prefs.SetInt(c.flag, 1);
    EXPECT_EQ(StandItemController::Achieved(c.type, "Cellar", 150), c.done) << c.what;
  }
}

TEST(Shelf, TheConfirmationSaysWhatTheAchievementAsks) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  // The limit is in seconds and shown as two-digit minutes and seconds: 150 is 2 * 60 + 30, so
  // 02:30, and 59 stays under a minute as 00:59.
  EXPECT_EQ(StandConfirmManager::InfoText(Type::Timer, false, 150),
            "A reward for speed: find everything within 02:30 to own it!");
  EXPECT_EQ(StandConfirmManager::InfoText(Type::Timer, false, 59),
            "A reward for speed: find everything within 00:59 to own it!");
  EXPECT_EQ(StandConfirmManager::InfoText(Type::ThreeStars, false, 0), "Reward for 3 \u2605");
  EXPECT_EQ(StandConfirmManager::InfoText(Type::FirstPass, false, 0),
            "Finish the location to win this reward.");
  EXPECT_EQ(StandConfirmManager::InfoText(Type::SecondPass, false, 0),
            "Play the location a second time to win this reward.");
  EXPECT_EQ(StandConfirmManager::InfoText(Type::Timer, true, 150),
            "You own this reward already. Play the location again?");
}

// The map with its shelf open, each item in its state.
// The route moved on to a step, as the game moves it.
void RouteAt(const std::string& step) {
  // Needs a live AppController, so call it after the harness is up. The index is looked up from
  // the step name to keep the two in agreement.
  auto* app = AppController::Instance.get();
  app->CurrentStep(step);
  app->CurrentStepIndex(app->GetRouteIndexByStep(step));
}

struct MapShelf {
  explicit MapShelf(std::vector<std::string> args = {}, std::filesystem::path content = {})
      : h(std::move(content), std::move(args)) {}
  bool Open() {
    if (!h.ok() || !h.StepUntilScene("MainMenu", 1500)) return false;
    h.Step(2);
    // A script may still be running when the map appears. The wait is capped at 600 steps so that
    // a stuck script cannot hang the test.
    for (int i = 0; i < 600 && AppController::Instance->prescriptInProgress; ++i) h.Step();
    holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
    if (!holder || !holder->standPanel.get()) return false;
    // The map's own button opens it.
    if (!h.Tap("MenuCanvas/ShelfButton")) return false;
    h.Step(3);
    return KeyInputManager::Instance->currentActiveDialog.get() == holder->standPanel.get();
  }
  // Closes and shows the same panel, so item pointers taken before the call stay in use after it.
  // The 30 steps let the closing finish before the button is tapped again.
  void Reopen() {
    h.Tap(*holder->standPanel->FindChild("Box/CloseButton"));
    h.Step(30);
    h.Tap("MenuCanvas/ShelfButton");
    h.Step(3);
  }
  StandItemController* Item(const std::string& name) const {
    for (auto* i : holder->standPanel->GetComponentsInChildren<StandItemController>(true))
      if (i->gameObject().name() == name) return i;
    return nullptr;
  }
  SceneObject* Message() const { return SceneObject::Find("DialogCanvas/Dialog"); }
  Preferences& prefs() { return h.game().prefs(); }

  test::GameHarness h;
  // Null until Open has found it. Item and Reopen go through it, so both need an Open that
  // returned true.
  MainMenuObjectHolder* holder = nullptr;
};

// Callers compare sprite addresses, which relies on loading one path twice giving the same Sprite
// object.
std::shared_ptr<Sprite> Picture(const char* path) { return HelpFunctions::LoadAsset<Sprite>(path); }

// On the map a first completion is granted where no end screen can queue its box: the effect
// plays once, the artefact shows, a puzzle award opens its location; the next showing grants
// nothing again. An item still to win shows its closed box.
TEST(Shelf, TheMapsShelfGrantsAFirstCompletionOnceWithoutAnEndScreen) {
  MapShelf m;
  ASSERT_TRUE(m.h.ok());
  m.prefs().SetInt("FindGameAttic", 1);
  m.prefs().SetFloat("Stars_LAttic", 3);
  ASSERT_TRUE(m.Open());
  auto* first = m.Item("stand_attic_first");
  auto* second = m.Item("stand_attic_second");
  auto* stars = m.Item("stand_attic_stars");
  ASSERT_TRUE(first && second && stars);
  EXPECT_TRUE(first->completed && stars->completed);
  EXPECT_FALSE(second->completed);
  EXPECT_TRUE(first->Particle->activeSelf());
  // The grant is remembered under the item's own name. For an item not yet won the key stays
  // absent rather than 0.
  EXPECT_EQ(m.prefs().GetInt("stand_attic_first"), 1);
  EXPECT_FALSE(m.prefs().HasKey("stand_attic_second"));
  auto* image = first->GetComponent<UIImage>();
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->sprite.get(), Picture("Images/Artefacts/key").get());
  EXPECT_FALSE(first->goldLootboxLockedAnimation->activeSelf());
  EXPECT_EQ(second->GetComponent<UIImage>()->sprite.get(),
            Picture("Images/Artefacts/lootbox_common.png").get());
  // The three-stars award opens the Kitchen on the map.
  EXPECT_EQ(m.prefs().GetInt("location_Kitchen_unlocked"), 1);
  SelectLevel* kitchen = nullptr;
  for (auto* b : SceneObject::Find("MapCanvas")->GetComponentsInChildren<SelectLevel>(true))
    if (b->currentLevelName == "Kitchen") kitchen = b;
  ASSERT_NE(kitchen, nullptr);
  kitchen->UpdateLevelState();
  EXPECT_FALSE(kitchen->levelIsClosed);

  // Undo two results of the first grant. If reopening granted again, the effect would be active
  // and the unlock would be back at 1.
  first->Particle->SetActive(false);
  m.prefs().SetInt("location_Kitchen_unlocked", 0);
  m.Reopen();
  EXPECT_TRUE(first->completed);
  EXPECT_FALSE(first->Particle->activeSelf());
  EXPECT_EQ(m.prefs().GetInt("location_Kitchen_unlocked"), 0);
  EXPECT_EQ(first->GetComponent<UIImage>()->sprite.get(), Picture("Images/Artefacts/key").get());
}

// Items and rows lock by the route where there is one, else by how far the player has come; a
// tap on a locked one says so and starts nothing.
TEST(Shelf, LocksByTheRouteOrByTheFurthestLocationAndALockedTapSaysSo) {
  // A copy of the demo content without its route file makes locking depend on MaxPlayedLevel. It
  // is declared outside the loop so the folder outlives the games that read it.
  test::TempDir noRoute;
  std::filesystem::copy(test::GameHarness::DemoContent(), noRoute.path(),
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(noRoute.path() / "Resources/Images/Map/route.xml");
  struct Case {
    const char* what;
    std::filesystem::path content;
    const char* step;
    int maxPlayed;
    bool atticLocked, libraryLocked;
  };
  // With a route the step decides: at the Library both items are open although MaxPlayedLevel is
  // 1, a value that locks both without a route. Without one, 2 opens the Attic and 3 opens the
  // Library as well. A maxPlayed of 0 writes nothing.
  const Case cases[] = {
      {"route at its first step", {}, nullptr, 0, false, true},
      {"route at the Library, nothing played", {}, "library", 1, false, false},
      {"no route, nothing played", noRoute.path(), nullptr, 1, true, true},
      {"no route, the Attic reached", noRoute.path(), nullptr, 2, false, true},
      {"no route, the Library reached", noRoute.path(), nullptr, 3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapShelf m({}, c.content);
    ASSERT_TRUE(m.h.ok());
    if (c.maxPlayed) m.prefs().SetInt("MaxPlayedLevel", c.maxPlayed);
    if (c.step) RouteAt(c.step);
    ASSERT_TRUE(m.Open());
    auto* attic = m.Item("stand_attic_first");
    auto* library = m.Item("stand_library_first");
    ASSERT_TRUE(attic && library);
    EXPECT_EQ(attic->locked, c.atticLocked);
    EXPECT_EQ(attic->LockImage->activeSelf(), c.atticLocked);
    EXPECT_EQ(library->locked, c.libraryLocked);
    auto* row = library->gameObject().parent()->GetComponent<StandRowManager>();
    EXPECT_EQ(row->locked, c.libraryLocked);
    EXPECT_EQ(row->levelImageLock->activeSelf(), c.libraryLocked);
    if (!c.libraryLocked) continue;
    // Called directly in place of a tap. The refusal must show a message and leave a log line, and
    // no confirmation may appear.
    library->LoadLevel();
    m.h.Step(2);
    auto* message = m.Message();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(m.h.log().Contains("SelectLevel : not enought stars"));
    EXPECT_EQ(SceneObject::Find("StandConfirmDialog"), nullptr);
    row->LoadLevel();
    m.h.Step(30);
    EXPECT_EQ(m.h.sceneName(), "MainMenu");
    EXPECT_FALSE(AppController::Instance->loadSceneInProgress);
  }
}

// The confirmation's Play on a location short of stars says so and stops there.
TEST(Shelf, TheConfirmationsPlayStopsAtAClosedLocation) {
  MapShelf m;
  ASSERT_TRUE(m.h.ok());
  RouteAt("library");
  // The route has reached the Library, but half a star is too little for it, so it is the star
  // check that has to refuse.
  m.prefs().SetFloat("Stars_LAttic", 0.5f);
  m.prefs().SetInt("FindGameAttic", 1);
  ASSERT_TRUE(m.Open());
  ASSERT_FALSE(AppController::Instance->LevelAvailableByStars("Library"));
  auto* dialog =
      SceneManager::Current()->loader().Instantiate("StandConfirmDialog", &m.holder->gameObject());
  ASSERT_NE(dialog, nullptr);
  auto* confirm = dialog->GetComponent<StandConfirmManager>();
  confirm->SetupDialog(Type::Timer, "Library", false, 150);
  confirm->PlayButton();
  m.h.Step(30);
  EXPECT_NE(m.Message(), nullptr);
  // A stored "timer" makes a location start as a countdown, so a refused Play must not leave one
  // behind.
  EXPECT_FALSE(m.prefs().HasKey("timer"));
  EXPECT_FALSE(AppController::Instance->loadSceneInProgress);
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
}

// With progress up to the Cellar, its timed item explains its limit, writes "timer" before the
// location loads, and the Cellar then runs as a countdown.
TEST(Shelf, ATimedReplayFromTheShelfRunsAsACountdown) {
  MapShelf m;
  ASSERT_TRUE(m.h.ok());
  RouteAt("cellar");
  // One pass and 1.5 stars in seven locations give 10.5 stars, enough for Play to go through. An
  // ordinary pass does not win the timed item.
  for (std::string l : {"Attic", "Library", "Garden", "Kitchen", "Harbour", "Market", "Cellar"}) {
    m.prefs().SetInt("FindGame" + l, 1);
    m.prefs().SetFloat("Stars_L" + l, 1.5f);
  }
  m.prefs().SetInt("MaxPlayedLevel", 9);
  ASSERT_TRUE(m.Open());
  auto* timed = m.Item("stand_cellar_timer");
  ASSERT_NE(timed, nullptr);
  EXPECT_FALSE(timed->locked);
  EXPECT_FALSE(timed->completed);
  timed->LoadLevelWithTimer();
  m.h.Step(2);
  auto* dialog = SceneObject::Find("DialogCanvas/StandConfirmDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->FindChild("Box/InfoText")->GetComponent<Text>()->text,
            "A reward for speed: find everything within 02:30 to own it!");
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), dialog);
  ASSERT_TRUE(m.h.Tap(*dialog->FindChild("Box/PlayButton")));
  // Two steps in, the limit is stored while the map is still the current scene. The order matters
  // because the location picks "timer" up when it starts.
  m.h.Step(2);
  EXPECT_EQ(m.prefs().GetInt("timer"), 150);
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
  ASSERT_TRUE(m.h.StepUntilScene("Cellar", 900));
  ASSERT_TRUE(m.h.PassIntroScript());
  m.h.Step(10);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_NE(logic, nullptr);
  EXPECT_TRUE(logic->isTimer);
  EXPECT_EQ(logic->time, 150);
  // The location uses the stored limit up, so that a later ordinary run is not timed.
  EXPECT_EQ(m.prefs().GetInt("timer"), 0);
}

// Without a confirmation the timed item starts the run at once, "timer" written first.
TEST(Shelf, ATimedItemWithoutAConfirmationStartsAtOnce) {
  MapShelf m;
  ASSERT_TRUE(m.h.ok());
  RouteAt("cellar");
  m.prefs().SetInt("MaxPlayedLevel", 9);
  ASSERT_TRUE(m.Open());
  auto* timed = m.Item("stand_cellar_timer");
  ASSERT_NE(timed, nullptr);
  timed->confirmDialogPrefab = {};
  timed->LoadLevelWithTimer();
  // Read with no step in between: both the limit and the start of loading have to come from the
  // call itself.
  EXPECT_EQ(m.prefs().GetInt("timer"), 150);
  EXPECT_TRUE(AppController::Instance->loadSceneInProgress);
  EXPECT_TRUE(AppController::Instance->forceLoadMap);
}

}  // namespace
}  // namespace hr
