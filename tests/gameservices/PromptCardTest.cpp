/*
 * Drives the end screen's prompt card through its four outcomes: a request to rate, a promotion of
 * another game, an untried play mode, or the plain preview. Cards starts a game at a chosen route
 * step, and its Open loads a new end screen, activates it and steps one frame so that the card
 * chooses. Tests then read the card's type, or press it and look at the opened links, recorded
 * events and preferences. Where a random draw decides, they seed the generator and call
 * SetupPromptPanel themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/KeyInputManager.h"
#include "core/TAGsManager.h"
#include "hud/ModeChooserLink.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/ui/Text.h"
#include "services/PromptPanelManager.h"
#include "tests/core/CoreFixture.h"

namespace hr {

// An empty subclass gives the recorder a type name of its own, which the controller's JSON can
// place and events() can search for.
class CardEvents : public test::EventRecorder {};
REGISTER_COMPONENT(CardEvents);

// Stands for the play-mode chooser: what it was asked to open.
class ChooserStandIn : public Component, public ModeChooserLink {
 public:
  void OpenPanelForLocation(std::string_view location, GameType mode) override {
    // The pair builds a std::string from the view, so the record stays valid after the caller's
    // text is gone.
    opened.emplace_back(location, mode);
  }
  std::vector<std::pair<std::string, GameType>> opened;
};
REGISTER_COMPONENT(ChooserStandIn);

namespace {

using Kind = PromptPanelManager::PromptType;

// A location's end screen with the card, the in-scene panel and its mode chooser.
constexpr const char* kScene = R"({"objects": [
  {"name": "GuiPanel", "rect": {}, "components": [{"type": "GameButtonsPanel", "modePanel": "Modes"}]},
  {"name": "Modes", "active": false, "rect": {}, "components": [{"type": "ChooserStandIn"}]},
  {"name": "EndScreen", "active": false, "rect": {}, "children": [
    {"name": "Card", "rect": {}, "components": [{"type": "PromptPanelManager",
      "promptImage": "EndScreen/Card/Picture", "titleText": "EndScreen/Card/Title",
      "descriptionText": "EndScreen/Card/Description",
      "locationImage": "EndScreen/Card/Preview/LocationImage"}],
     "children": [
      {"name": "Picture", "rect": {}, "components": [{"type": "Image"}]},
      {"name": "Title", "rect": {}, "components": [{"type": "Text"}]},
      {"name": "Description", "rect": {}, "components": [{"type": "Text"}]},
      {"name": "Preview", "active": false, "rect": {}, "children": [
        {"name": "LocationImage", "rect": {}, "components": [{"type": "Image"}]}]}]}]}]})";

// A switch of the build flipped for one test.
struct Flip {
  // Holds a reference to the switch, which must outlive this object. The old value is saved before
  // the body overwrites it.
  explicit Flip(bool& s, bool value) : s_(s), old_(s) { s_ = value; }
  // Restoring in the destructor covers an ASSERT that leaves the test early. Tests declare the
  // Flip before their Cards, so the switch holds from the game's start until after its end.
  ~Flip() { s_ = old_; }
  bool& s_;
  bool old_;
};

// The first seed whose first draw of 0 to 99 is `value`: the card's draw for its promotion.
uint64_t SeedDrawing(int value) {
  // The search has no upper limit, so a value outside 0 to 99 would never return. It also leaves
  // the generator one draw past the match, so callers must seed again with the result.
  for (uint64_t seed = 0;; ++seed) {
    Random::Seed(seed);
    if (Random::Range(0, 100) == value) return seed;
  }
}

// The game past the start, at a route step index, and an end screen's card opened on demand.
class Cards {
 public:
  // The disk is complete before the run starts, and the step index is set after the config has
  // arrived. KeyInputManager is needed by Open, and CardEvents by events().
  explicit Cards(const std::string& remote = "{}", int stepIndex = 7) {
    disk.WriteRemote(remote);
    disk.WriteCatalogue({"Attic", "Library", "Garden"});
    run = std::make_unique<test::CoreRun>(disk);
    run->StartController({}, R"({"type": "KeyInputManager"}, {"type": "CardEvents"})");
    run->StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
    app().CurrentStepIndex(stepIndex);
  }
  AppController& app() { return *AppController::Instance; }
  // A new end screen of the Garden, its card chosen on its first frame.
  PromptPanelManager& Open() {
    run->fx.LoadJson(kScene, "Garden", 4);
    // The end screen is inactive in the scene, so the card does not choose until the dialog is
    // activated and the following step gives it a frame.
    KeyInputManager::Instance->ActivateDialog(EndScreenObject());
    run->Step();
    return *Card();
  }
  static SceneObject* EndScreenObject() {
    // Goes through the roots by name, which also finds the end screen while it is inactive: before
    // Open activates it and after a press has closed it.
    for (auto* root : SceneObject::LoadedRoots())
      if (root->name() == "EndScreen") return root;
    return nullptr;
  }
  static PromptPanelManager* Card() {
    return SceneObject::FindObjectOfType<PromptPanelManager>(true);
  }
  void Gallery(const std::vector<std::string>& ids) {
    // All entries get priority 1, so none outranks another.
    auto& games = app().galleryGames;
    games.clear();
    for (const auto& id : ids)
      games.push_back(std::make_shared<GalleryGame>(GalleryGame{id, 1, "", nullptr}));
  }
  // Returns a copy, so take it once when two iterators into it are needed.
  std::vector<std::string> events() { return SceneObject::FindObjectOfType<CardEvents>()->events; }
  const std::vector<std::string>& opened() {
    return static_cast<RecordingUrlOpener&>(*run->services->urlOpener).opened();
  }
  void Offline() {
    static_cast<LocalDeviceInfo&>(*run->services->device).SetReachability(Reachability::None);
  }
  // "-" while the card shows no title.
  static std::string Title() {
    auto* title = SceneObject::Find("EndScreen/Card/Title");
    return title ? title->GetComponent<Text>()->text : "-";
  }

  // Comes before the run so that it is destroyed after it.
  test::Disk disk;
  std::unique_ptr<test::CoreRun> run;
};

TEST(PromptCard, RateComesAtTheFirstEligibleEndScreenThenAfterFiveOthers) {
  Cards c;
  std::vector<Kind> kinds;
  // The first card asks at once because no count is stored. That resets the count to 0, the next
  // five screens raise it to 5, and the seventh asks again, as does the thirteenth.
  for (int i = 0; i < 13; ++i) kinds.push_back(c.Open().type);
  const Kind R = Kind::Rate, N = Kind::None;
  EXPECT_EQ(kinds, (std::vector<Kind>{R, N, N, N, N, N, R, N, N, N, N, N, R}));
  EXPECT_EQ(c.disk.prefs.GetInt("scenesBetweenReviewPrompt"), 0);
  EXPECT_EQ(Cards::Title(), "DidYouLikeApp");
}

TEST(PromptCard, WhenRateMayCome) {
  // A storedCount of -1 leaves the preference unset; a countAfter of -1 means it must still be
  // unset, so a card that may not ask yet does not count either. The step must be passed, not just
  // reached: 6 gives nothing and 7 asks. The remote "8" moves that limit, and an unreadable one
  // stops the request even at 9 instead of falling back to 6.
  struct Case {
    const char* name;
    std::string remote;
    int stepIndex;
    int rated;
    int storedCount;  // -1: none stored
    Kind kind;
    int countAfter;
  } cases[] = {
      {"at the prompt's step", "{}", 6, 0, -1, Kind::None, -1},
      {"past it", "{}", 7, 0, -1, Kind::Rate, 0},
      {"rated", "{}", 9, 1, -1, Kind::None, -1},
      {"counting", "{}", 7, 0, 2, Kind::None, 3},
      {"a count above the gap", "{}", 7, 0, 9, Kind::Rate, 0},
      {"a remote step", R"({"sceneToReviewPrompt": "8"})", 8, 0, -1, Kind::None, -1},
      {"an unreadable remote step", R"({"sceneToReviewPrompt": "six"})", 9, 0, -1, Kind::None, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Cards c(k.remote, k.stepIndex);
    c.app().PlayerRatedGame(k.rated);
    if (k.storedCount >= 0) c.disk.prefs.SetInt("scenesBetweenReviewPrompt", k.storedCount);
    EXPECT_EQ(c.Open().type, k.kind);
    EXPECT_EQ(c.disk.prefs.GetInt("scenesBetweenReviewPrompt", -1), k.countAfter);
  }
}

TEST(PromptCard, APromotionNeedsAStepPastItsStartAGameToPickAndItsDraw) {
  // Draws 0 to 35 promote, 36 of the 100 values, and the step must be above 5.
  struct Case {
    const char* name;
    int stepIndex;
    std::vector<std::string> gallery;
    int draw;
    bool promoted;
  } cases[] = {
      {"lowest draw", 6, {"x.a"}, 0, true},
      {"highest promoting draw", 6, {"x.a"}, 35, true},
      {"first draw that does not", 6, {"x.a"}, 36, false},
      {"at the promotion's step", 5, {"x.a"}, 0, false},
      {"no game to pick", 6, {}, 0, false},
      {"only this game", 6, {GameSettings::currentGameBundleID}, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Starting at step 0 keeps the card chosen inside Open from promoting, so no pick is recorded
    // before the case sets its own step and draw.
    Cards c("{}", 0);
    c.app().PlayerRatedGame(1);
    c.Gallery(k.gallery);
    auto& card = c.Open();
    c.app().CurrentStepIndex(k.stepIndex);
    // Seeded directly before the call, because the promotion's draw must be the first one taken
    // from this seed.
    Random::Seed(SeedDrawing(k.draw));
    card.SetupPromptPanel();
    EXPECT_EQ(card.type == Kind::CrossPromo, k.promoted);
    EXPECT_EQ(card.currentPromoID, k.promoted ? "x.a" : "");
    // A pick is recorded only for a card that promotes.
    EXPECT_EQ(c.disk.prefs.HasKey("LastShownGamesID"), k.promoted);
  }
}

TEST(PromptCard, APressedPromotionGivesWayAndOpensTheStoreOnlyOnline) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    Cards c("{}", 0);
    c.app().PlayerRatedGame(1);
    c.Gallery({"com.hiddenroute.mansion"});
    auto& card = c.Open();
    c.app().CurrentStepIndex(6);
    Random::Seed(SeedDrawing(0));
    card.SetupPromptPanel();
    ASSERT_EQ(card.type, Kind::CrossPromo);
    // The connection goes after the promotion was chosen, so the press alone has to notice it.
    if (!online) c.Offline();
    card.PressPromptButton();
    EXPECT_TRUE(card.crossPromoShown);
    EXPECT_EQ(card.type, Kind::None);
    // At 36 in 100 a card that could still promote would miss all 20 draws about once in 7,500
    // runs, so luck hardly explains a pass.
    for (int i = 0; i < 20; ++i) {
      card.SetupPromptPanel();
      EXPECT_NE(card.type, Kind::CrossPromo);
    }
    const std::string link = "market://details?id=com.hiddenroute.mansion&listing=cross-promo";
    EXPECT_EQ(c.opened(), online ? std::vector<std::string>{link} : std::vector<std::string>{});
    EXPECT_EQ(c.disk.prefs.GetString("DownloadedGamesID", "-"),
              online ? "com.hiddenroute.mansion" : "-");
    // Kept in a variable because begin and end must come from the same vector, and each call of
    // events() returns a new one.
    const auto events = c.events();
    EXPECT_EQ(
        std::count(events.begin(), events.end(), "ClickInNewPromo(GameID=com.hiddenroute.mansion)"),
        online ? 1 : 0);
  }
}

TEST(PromptCard, RatePressOpensTheStoreOnceAndTheCardMovesOn) {
  Cards c;
  auto& card = c.Open();
  ASSERT_EQ(card.type, Kind::Rate);
  card.PressPromptButton();
  EXPECT_EQ(c.app().PlayerRatedGame(), 1);
  EXPECT_EQ(c.opened(), std::vector<std::string>{"market://details?id=com.hiddenroute.game"});
  EXPECT_EQ(c.events().back(), "RatePrompt()");
  EXPECT_EQ(card.type, Kind::None);
  // Eight screens reach past the gap of five, so a request that still followed the count would
  // return at the sixth.
  for (int i = 0; i < 8; ++i) EXPECT_NE(c.Open().type, Kind::Rate);
}

TEST(PromptCard, ModesAreSuggestedOnlyWithPlayModesAndOnlyUntriedOnes) {
  struct Case {
    const char* name;
    bool haveModes;
    std::vector<GameType> passed;
    bool suggested;
  } cases[] = {
      // This build: every mode locked, and no chooser to lead to.
      {"play modes off", false, {}, false},
      {"all untried", true, {}, true},
      {"puzzle left", true, {GameType::Difference, GameType::DarkMode}, true},
      {"all tried", true, {GameType::Difference, GameType::DarkMode, GameType::Puzzle}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Flip modes(GameSettings::haveModes, k.haveModes);
    // At step 0 neither the rate request nor the promotion is due, so the card's type depends on
    // the modes alone.
    Cards c("{}", 0);
    // A preference named after location and mode, such as Garden_modeDifference, marks a mode as
    // tried.
    for (GameType m : k.passed)
      c.disk.prefs.SetInt("Garden_mode" + std::string(GameTypeName(m)), 1);
    // Opened twelve times, because with several modes untried a single card could miss a wrong
    // choice.
    for (int i = 0; i < 12; ++i) {
      auto& card = c.Open();
      ASSERT_EQ(card.type == Kind::Mode, k.suggested);
      if (!k.suggested) continue;
      // Never the silhouettes: they are not among the modes offered.
      EXPECT_NE(card.currentMode, GameType::FindObjectByImage);
      EXPECT_EQ(std::count(k.passed.begin(), k.passed.end(), card.currentMode), 0);
    }
  }
}

TEST(PromptCard, AModePressClosesTheEndScreenAndOpensTheChooserAtThatMode) {
  Flip modes(GameSettings::haveModes, true);
  Cards c("{}", 0);
  // With these two tried, Puzzle is the one mode left to offer, so the test needs no seed.
  c.disk.prefs.SetInt("Garden_modeDifference", 1);
  c.disk.prefs.SetInt("Garden_modeDarkMode", 1);
  auto& card = c.Open();
  ASSERT_EQ(card.type, Kind::Mode);
  ASSERT_EQ(card.currentMode, GameType::Puzzle);
  EXPECT_EQ(Cards::Title(), "Puzzle");
  EXPECT_EQ(SceneObject::Find("EndScreen/Card/Description")->GetComponent<Text>()->text,
            "Try something new! Solve the puzzle");
  card.PressPromptButton();
  // Gives the closing screen and the chooser frames to finish before either is checked.
  c.run->Step(10);
  EXPECT_FALSE(Cards::EndScreenObject()->activeSelf());
  // The Modes object starts inactive, so the search is told to include objects that are off.
  auto* chooser = SceneObject::FindObjectOfType<ChooserStandIn>(true);
  EXPECT_EQ(chooser->opened,
            (std::vector<std::pair<std::string, GameType>>{{"Garden", GameType::Puzzle}}));
}

TEST(PromptCard, NothingToSuggestShowsThePreviewWhosePressReplays) {
  Cards c("{}", 0);
  auto& card = c.Open();
  ASSERT_EQ(card.type, Kind::None);
  EXPECT_FALSE(SceneObject::Find("EndScreen/Card/Title"));
  EXPECT_FALSE(SceneObject::Find("EndScreen/Card/Picture"));
  // Preview is inactive in the scene, so finding its image shows that the card switched it on.
  EXPECT_TRUE(SceneObject::Find("EndScreen/Card/Preview/LocationImage"));
  card.PressPromptButton();
  const auto events = c.events();
  ASSERT_FALSE(events.empty());
  // Searching backwards from position 0 tests for a prefix, which leaves the event's arguments
  // open.
  EXPECT_EQ(events.back().rfind("ReplayLevel(", 0), 0u) << events.back();
}

}  // namespace
}  // namespace hr
