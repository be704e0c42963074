/*
 * Runs the promo card through real scene changes: as the final card on leaving the loading screen,
 * and as a hint offer on leaving a location. CardRun writes scenes, templates and remote values to
 * a test disk, starts the controller, and offers helpers to move between scenes, press keys and
 * find the open card. A change requested with promos allowed is held while the card is open, and
 * the card's buttons or keys let it go on. The tests then compare the scene, the recorded events,
 * the opened pages and the stored bonus.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "services/HintBonusPanelManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PictureBytes.h"

namespace hr {
namespace {

// The position is the level number passed to MoveToLevel: 1 is the map, 2 is location A and 3 the
// loading screen. Reordering the list changes the meaning of the numbers used in the tests.
const std::vector<std::string> kScenes = {"PreMenu", "MainMenu", "A", "LoadScreen"};
constexpr int kLoadScreen = 3;

// The card with the parts the component fills, and five prepared pictures, slots 0 to 4.
constexpr const char* kCard = R"({"name": "Card", "rect": {}, "components": [
  {"type": "HintBonusPanelManager", "titleText": "Title", "description1Text": "Text",
   "iconImage": "Icon", "closeButton": "Close", "noButton": "No", "iconSprites": [
     "Images/T/p0", "Images/T/p1", "Images/T/p2", "Images/T/p3", "Images/T/p4"]}],
  "children": [
    {"name": "Title", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Text", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Close", "rect": {}, "components": [{"type": "Button"}]},
    {"name": "No", "rect": {}, "components": [{"type": "Button"}]}]})";

// The message shown when there is no network. Its template is called Box, but the opened instance
// is looked up as DialogCanvas/Dialog.
constexpr const char* kBox = R"({"name": "Box", "rect": {}, "components": [
  {"type": "DialogPanelManager", "titleText": "Title", "infoText": "Info"}], "children": [
    {"name": "Title", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Info", "rect": {}, "components": [{"type": "Text"}]}]})";

// The start scene, the map, one location A and the loading screen, each with its "DialogCanvas";
// a gallery of one game to promote.
class CardRun {
 public:
  // Only writes files; Start launches the controller afterwards, so a test can still choose the
  // remote values and the extra objects of scene A.
  CardRun() {
    // The map is not skipped, or no hint offer would come on the way to it.
    disk.WriteContent("Resources/Images/Map/gamemap.xml",
                      "<gamemap><map skip_map='no'/><location name='A'/></gamemap>");
    disk.WriteContent("Resources/Levels/A.xml",
                      "<level><scene name='A' game_type='list'/></level>");
    disk.WriteContent("Resources/Localization/en.json",
                      R"({"more_games_get": "Games by VornApp, only VornApp",
                          "hint_bonus_instant": "Instant", "hint_bonus_photo": "Photo"})");
    disk.WriteContent("Templates/Card.json", kCard);
    disk.WriteContent("Templates/Box.json", kBox);
    // The red channel runs 0, 50, 100, 150, 200, which gives five different pictures and stays
    // within a byte.
    for (int i = 0; i < 5; ++i)
      disk.WriteContent("Resources/Images/T/p" + std::to_string(i) + ".png",
                        test::PngBytes(Color32{uint8_t(i * 50), 0, 0, 255}));
  }
  // These are statics that would carry over into the next run, and some tests build several runs
  // in a loop. The current input points to a member, so it is cleared here, before the members are
  // destroyed.
  ~CardRun() {
    Input::SetCurrent(nullptr);
    LanguageController::runLanguage.clear();
    Text::defaultLanguage = "en";
  }

  // `aScene` is more objects of location A's scene; `remote` the remote document.
  void Start(const std::string& remote = "{}", const std::string& aScene = "") {
    // aScene is pasted straight after the canvas object inside the array, so a non-empty value
    // must begin with a comma.
    for (const auto& name : kScenes)
      disk.WriteContent("Scenes/" + name + ".json",
                        R"({"objects": [{"name": "DialogCanvas", "rect": {}})" +
                            (name == "A" ? aScene : "") + "]}");
    // Written before the controller starts, because the wait for isConfigFetched below expects the
    // fetch to find this document.
    disk.WriteRemote(remote);
    run.fx.scenes.SetBuildList(kScenes);
    Input::SetCurrent(&input);
    // BeginFrame runs before ApplyPending, so events pushed between two steps belong to the coming
    // frame. The lambda holds this, so a CardRun must stay where it was built.
    run.fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    run.StartController(R"("hintBonusPanelPrefab": "Card", "dialogPrefab": "Box")",
                        R"({"type": "KeyInputManager"}, {"type": "LanguageController"})");
    // Added after the start, so start-up events are not in the list. The pointer does not own the
    // recorder, which belongs to the controller object.
    events = SceneObject::Find("AppController")->AddComponent<test::EventRecorder>();
    run.StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
    // Set after the fetch, so the tests begin with exactly this one game whatever the start put
    // into the list.
    Gallery({"x.promo"});
  }
  void Gallery(const std::vector<std::string>& ids) {
    auto& games = AppController::Instance->galleryGames;
    games.clear();
    for (const auto& id : ids)
      games.push_back(std::make_shared<GalleryGame>(GalleryGame{id, 5, "", nullptr}));
  }
  AppController& app() { return *AppController::Instance; }
  std::string scene() { return run.fx.scenes.GetActiveScene().name; }
  // Gives false if the change is still in progress when the limit is reached, so callers assert on
  // it.
  bool Settle() {
    return run.StepUntil([this] { return !app().loadSceneInProgress; }, 600);
  }
  // By default no card is asked for, which suits getting to a starting point. Where a card is
  // expected the tests call MoveToLevel directly, since Settle would wait for a change that the
  // card is holding.
  bool Move(int levelNum, bool skipPromo = true) {
    app().MoveToLevel(levelNum, false, "", skipPromo);
    return Settle();
  }
  // Leaves the loading screen as its story does at its end, and lets the card start.
  HintBonusPanelManager* LeaveLoadingScreen() {
    EXPECT_TRUE(Move(kLoadScreen));
    // Cleared after arriving and before leaving, so the first recorded event is the one made by
    // opening the card.
    events->events.clear();
    app().MoveToLevel(1, false, "", false);
    run.Step(2);
    return Card("LastDialog");
  }
  // Looks for the dialog's own name under the canvas, not for the template name Card. Null means
  // that no such dialog is open, or that the object lacks the component.
  static HintBonusPanelManager* Card(const std::string& name) {
    auto* o = SceneObject::Find("DialogCanvas/" + name);
    return o ? o->GetComponent<HintBonusPanelManager>() : nullptr;
  }
  static std::string TextOf(const Handle<SceneObject>& o) { return o->GetComponent<Text>()->text; }
  // Press and release each get a frame of their own, so two calls with the same key count as two
  // separate presses.
  void Key(hr::Key key) {
    input.Push(KeyEvent{key, true});
    run.Step();
    input.Push(KeyEvent{key, false});
    run.Step();
  }
  bool StepUntilScene(const std::string& name) {
    return run.StepUntil([this, name] { return scene() == name; }, 600);
  }
  // Checks the scene once, after the time has passed; it shows that a held change did not load in
  // the meantime.
  bool StaysOn(const std::string& name, float seconds) {
    run.StepSeconds(seconds);
    return scene() == name;
  }
  const std::vector<std::string>& opened() {
    return static_cast<RecordingUrlOpener&>(*run.services->urlOpener).opened();
  }
  // Nothing here restores the network, so the rest of the run stays offline.
  void Offline() {
    static_cast<LocalDeviceInfo&>(*run.services->device).SetReachability(Reachability::None);
  }

  // Order matters: run is built from disk, and both disk and input are destroyed after it because
  // they are declared earlier.
  test::Disk disk;
  Input input;
  test::CoreRun run{disk};
  test::EventRecorder* events = nullptr;
};

TEST(HintBonusCard, TheFinalCardOpensOnceOnLeavingTheLoadingScreenAndItsCloseLoadsTheMap) {
  CardRun t;
  t.Start();
  auto* card = t.LeaveLoadingScreen();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), &card->gameObject());
  // Both occurrences in the localized text are coloured; the text in en.json carries no tags
  // itself.
  EXPECT_EQ(CardRun::TextOf(card->titleText),
            "Games by <color=#201905>VornApp</color>, only <color=#201905>VornApp</color>");
  // The en.json of this run has no entry with these words, so this is the default text.
  EXPECT_EQ(CardRun::TextOf(card->description1Text),
            "Have you enjoyed the game? Do not leave us! Download our new hit and have fun");
  // The final card offers Close and hides No; the hint offers do the opposite.
  EXPECT_TRUE(card->closeButton->activeSelf());
  EXPECT_FALSE(card->noButton->activeSelf());
  EXPECT_EQ(t.events->events,
            (std::vector<std::string>{"OpenLastDialog(LevelName=LoadScreen, LevelIndex=-10)",
                                      "EventLevelEnd(LevelName=LoadScreen, LevelIndex=-10, "
                                      "BonusType=None, GameID=x.promo)"}));
  // Already stored while the card is still open, so its having been shown does not depend on how
  // it is closed.
  EXPECT_EQ(t.disk.prefs.GetInt("isLastDialogShown"), 1);
  // The card decides: the change waits under it.
  EXPECT_TRUE(t.StaysOn("LoadScreen", 2));
  LogCapture log;
  card->CloseButton();
  card->CloseButton();  // a second press starts no second load
  ASSERT_TRUE(t.StepUntilScene("MainMenu"));
  EXPECT_FALSE(log.Contains("replaced by"));
  // Extra frames give a second load time to show itself before the start events are counted.
  t.run.Step(30);
  EXPECT_EQ(t.events->Count("EventLevelStartAfterRouteEnded"), 1);  // the map, once
  EXPECT_EQ(CardRun::Card("LastDialog"), nullptr);
  EXPECT_TRUE(t.opened().empty());

  // Never again.
  t.events->events.clear();
  // The same route as before with promos allowed, yet the map loads without a card to hold it.
  ASSERT_TRUE(t.Move(kLoadScreen));
  ASSERT_TRUE(t.Move(1, false));
  EXPECT_EQ(t.scene(), "MainMenu");
  EXPECT_EQ(t.events->Count("OpenLastDialog"), 0);
}

TEST(HintBonusCard, ConfirmOnTheFinalCardOpensTheStorePageAndBackClosesIt) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "back");
    CardRun t;
    t.Start();
    ASSERT_NE(t.LeaveLoadingScreen(), nullptr);
    t.Key(confirm ? Key::Return : Key::Escape);
    ASSERT_TRUE(t.StepUntilScene("MainMenu"));
    EXPECT_EQ(t.opened(), confirm ? std::vector<std::string>{"market://details?id=x.promo&"
                                                             "listing=cross-promo"}
                                  : std::vector<std::string>{});
    EXPECT_EQ(t.events->Count("ClickInNewPromo"), confirm ? 1 : 0);
    // Index 2 follows the opening event at 0 and EventLevelEnd at 1, the pair recorded when the
    // card came up.
    if (confirm) EXPECT_EQ(t.events->events[2], "ClickInNewPromo(GameID=x.promo)");
    // The final card gives no bonus.
    EXPECT_FALSE(BrelPlayer::GetFeature(BrelPlayer::FeatureId_FastHint));
    EXPECT_EQ(t.app().ScopeColor(), "none");
  }
}

// Offline the message is shown over the card, which stays, so the loading screen is not left
// under the message before it could be read; the card still closes afterwards.
TEST(HintBonusCard, OfflineTheFinalCardShowsTheMessageAndStaysOpen) {
  CardRun t;
  t.Start();
  auto* card = t.LeaveLoadingScreen();
  ASSERT_NE(card, nullptr);
  // The network goes only after the card is open, so it is the press that meets the missing
  // connection.
  t.Offline();
  LogCapture log;
  t.Key(Key::Return);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "HintBonusPanelManager : Network Not Reachable"));
  auto* box = SceneObject::Find("DialogCanvas/Dialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FindChild("Title")->GetComponent<Text>()->text, "Error");
  EXPECT_EQ(box->FindChild("Info")->GetComponent<Text>()->text, "No Internet connection!");
  // The message takes over as the active dialog, so the next Escape goes to it and not to the card
  // below.
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), box);
  EXPECT_TRUE(t.StaysOn("LoadScreen", 3));
  // Compares pointers: it must be the same card, not one closed and opened again.
  ASSERT_EQ(CardRun::Card("LastDialog"), card);
  EXPECT_TRUE(t.opened().empty());
  EXPECT_EQ(t.events->Count("ClickInNewPromo"), 0);

  t.Key(Key::Escape);  // the message goes; the card is the open dialog again
  t.run.Step(30);
  EXPECT_EQ(SceneObject::Find("DialogCanvas/Dialog"), nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), &card->gameObject());
  t.Key(Key::Escape);
  ASSERT_TRUE(t.StepUntilScene("MainMenu"));
}

// With nothing to promote the card goes at once and the map loads; no event tells of a card that
// was never seen.
TEST(HintBonusCard, WithNoGameTheFinalCardClosesAtOnceWithoutItsEvent) {
  CardRun t;
  t.Start();
  // Must follow Start, which puts a game into the list.
  t.Gallery({});
  ASSERT_TRUE(t.Move(kLoadScreen));
  t.app().MoveToLevel(1, false, "", false);
  ASSERT_TRUE(t.StepUntilScene("MainMenu"));
  // The opening itself is still recorded; the event left out is EventLevelEnd, the one that
  // carries the promoted game's id.
  EXPECT_EQ(t.events->Count("OpenLastDialog"), 1);
  EXPECT_EQ(t.events->Count("EventLevelEnd"), 0);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
}

TEST(HintBonusCard, ThePictureIsTheRemoteListsWhenLoadedElseThePreparedSlot) {
  CardRun t;
  // The value is itself a JSON document held in a string, hence the escaped quotes. It creates a
  // record for each of the two ids.
  t.Start(R"({"promo_galleryGamesInfo": "{\"Items\": [{\"PackageName\": \"x.remote\"}, )"
          R"({\"PackageName\": \"com.hiddenroute.orient\"}]}"})");
  auto loaded = std::make_shared<Sprite>();
  auto* record = t.app().TAGsManager()->GetCrossPromoGame("x.remote");
  ASSERT_NE(record, nullptr);
  ASSERT_NE(t.app().TAGsManager()->GetCrossPromoGame("com.hiddenroute.orient"), nullptr);
  // Stands in for a finished picture download. The orient record is left without a sprite, which
  // is the case that must fall back to a slot.
  record->GalleryCrosspromoSprite = loaded;
  struct Case {
    const char* id;
    int slot;  // -1: the remote list's picture
  };
  // An id with a loaded remote picture uses it; mansion, orient and game map to slots 1, 3 and 0.
  // An unknown id also gets slot 3, so that slot serves both a known title and the fallback.
  for (auto c : {Case{"x.remote", -1}, Case{"com.hiddenroute.mansion", 1},
                 Case{"com.hiddenroute.orient", 3 /* listed remotely, no picture yet */},
                 Case{"com.hiddenroute.game", 0}, Case{"x.unknown", 3}}) {
    SCOPED_TRACE(c.id);
    auto* card = t.run.fx.scenes.loader()
                     .Instantiate("Card", SceneObject::Find("DialogCanvas"))
                     ->GetComponent<HintBonusPanelManager>();
    // The id is set by hand and the setup called directly, so the choice of picture is tested
    // apart from the choice of game.
    card->currentPromoID = c.id;
    card->SetupPromoGraphics();
    auto* shown = card->iconImage->GetComponent<UIImage>()->sprite.get();
    // Without this, pictures that failed to load could make the comparison below pass with null on
    // both sides.
    ASSERT_NE(card->iconSprites[1].get(), nullptr);
    EXPECT_EQ(shown, c.slot < 0 ? loaded.get() : card->iconSprites[size_t(c.slot)].get());
    card->gameObject().Destroy();
  }
}

// Leaving location A (number 1) with the offer of that location, over its end screen or not:
// No goes on with the change and gives nothing; Download opens the store page, gives the bonus
// and goes on with the change too; back does what No does.
TEST(HintBonusCard, TheHintOffersDeclinedOrTakenGoOnWithTheChange) {
  enum Press { No, Download, Back };
  struct Case {
    const char* dialog;
    bool endScreen;
    Press press;
  };
  // Not every combination is listed, but each of the two dialogs meets all three presses, and each
  // appears both with and without the end screen.
  const Case cases[] = {
      {"InstantHintBonusDialog", true, No},        {"InstantHintBonusDialog", true, Download},
      {"InstantHintBonusDialog", false, Download}, {"InstantHintBonusDialog", false, Back},
      {"PhotoHintBonusDialog", true, No},          {"PhotoHintBonusDialog", false, Download},
      {"PhotoHintBonusDialog", true, Back},
  };
  for (const auto& c : cases) {
    const bool fast = std::string(c.dialog) == "InstantHintBonusDialog";
    SCOPED_TRACE(std::string(c.dialog) + (c.endScreen ? " over the end screen" : "") +
                 (c.press == No         ? ", no"
                  : c.press == Download ? ", download"
                                        : ", back"));
    CardRun t;
    // The "1" is the location's number, not its level number: location A is number 1 here but is
    // reached with Move(2).
    t.Start(fast ? R"({"feature_ScenesWithHintDialog": "1"})"
                 : R"({"feature_ScenesWithPhotoHintDialog": "1"})",
            c.endScreen ? R"(, {"name": "EndScreen", "rect": {}})" : "");
    ASSERT_TRUE(t.Move(2));
    // Taken as a baseline, so the check does not assume how many hints a new player has.
    const int hintsBefore = t.app().BrelPlayer()->FeaturePreviewHint();
    t.app().MoveToLevel(1, false, "", false);
    t.run.Step(2);
    auto* card = CardRun::Card(c.dialog);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->noButton->activeSelf());
    EXPECT_FALSE(card->closeButton->activeSelf());
    EXPECT_EQ(CardRun::TextOf(card->description1Text), fast ? "Instant" : "Photo");
    // Only the last event is compared, because the list still holds those from the move to A.
    EXPECT_EQ(t.events->events.back(),
              std::string("EventLevelEnd(LevelName=A, LevelIndex=0, BonusType=") +
                  (fast ? "FastHint" : "PreviewHint") + ", GameID=x.promo)");
    EXPECT_TRUE(t.StaysOn("A", 1));
    // No and Download call the card directly, while Back goes through the key input and the active
    // dialog.
    if (c.press == No) card->NoButton();
    if (c.press == Download) card->DownloadButton();
    if (c.press == Back) t.Key(Key::Escape);
    ASSERT_TRUE(t.StepUntilScene("MainMenu"));
    const bool taken = c.press == Download;
    EXPECT_EQ(t.opened().size(), taken ? 1u : 0u);
    EXPECT_EQ(t.events->Count("ClickInNewPromo"), taken ? 1 : 0);
    EXPECT_EQ(BrelPlayer::GetFeature(BrelPlayer::FeatureId_FastHint), taken && fast);
    // Only a taken photo offer adds hints: from 3 it would give 13, while a taken instant offer or
    // a declined one leaves 3.
    const int hints = hintsBefore + (taken && !fast ? 10 : 0);
    EXPECT_EQ(t.app().BrelPlayer()->FeaturePreviewHint(), hints);
    // The stored value must match in every case, so the gain is already saved when the map has
    // loaded.
    EXPECT_EQ(t.disk.prefs.GetInt("PreviewHint"), hints);
    EXPECT_EQ(t.app().ScopeColor(), taken && !fast ? "green" : "none");
  }
}

// Offline the offer shows the message and stays, as the final card does.
TEST(HintBonusCard, OfflineAHintOfferShowsTheMessageAndStays) {
  CardRun t;
  t.Start(R"({"feature_ScenesWithHintDialog": "1"})", R"(, {"name": "EndScreen", "rect": {}})");
  ASSERT_TRUE(t.Move(2));
  t.app().MoveToLevel(1, false, "", false);
  t.run.Step(2);
  auto* card = CardRun::Card("InstantHintBonusDialog");
  ASSERT_NE(card, nullptr);
  t.Offline();
  card->DownloadButton();
  t.run.Step(2);
  EXPECT_NE(SceneObject::Find("DialogCanvas/Dialog"), nullptr);
  EXPECT_TRUE(t.StaysOn("A", 3));
  // The same card is still there after three seconds, so neither the message nor the failed press
  // let the change go on.
  EXPECT_EQ(CardRun::Card("InstantHintBonusDialog"), card);
  EXPECT_FALSE(BrelPlayer::GetFeature(BrelPlayer::FeatureId_FastHint));
}

}  // namespace
}  // namespace hr
