/*
 * Drives AppController's scene changes from MoveToLevel to the loaded scene, against a throwaway
 * disk, recorded audio and probe components. The fixture's constructor writes the content, Start
 * brings the controller up, and Move or Settle steps the engine until loadSceneInProgress falls.
 * On the way a change can be held by an offer dialog or an interstitial, and the probes let a test
 * hold it and resume it. Results are read from the active scene, the stored prefs, the recorded
 * events and the log. Files and prefs that the controller reads at startup have to be written
 * before Start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/KeyInputManager.h"
#include "core/KeyRouteTargets.h"
#include "core/RuleEngineLink.h"
#include "core/TAGsManager.h"
#include "core/standins/LevelCarousel.h"
#include "meta/MainMenuObjectHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "tests/audio/TestWav.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

// Stands for the map's carousel: remembers where it was sent.
class CarouselProbe : public LevelCarousel {
 public:
  // With two buttons the valid indices are 0 and 1, which is the range the carousel test expects
  // its targets to be held to.
  int buttonCount() const override { return 2; }
  void GoToButton(int index) override { wentTo = index; }
  // -100 lies outside the button range, so a carousel that was never sent anywhere can't pass for
  // one sent to button 0.
  int wentTo = -100;
};
REGISTER_COMPONENT(CarouselProbe);

// Advertising that shows an interstitial when told to: the change then waits for the test.
class AdsProbe : public Component, public AdsLink {
 public:
  // True means an advertisement is on screen and the change stays held until
  // HelperCallbackLoadLevel is called from outside. When nothing shows, the callback runs here,
  // before the return, so the change is already going on when the caller gets its false.
  bool BrelShowInterstitial() override {
    ++asked;
    if (shows) return true;
    AppController::Instance->HelperCallbackLoadLevel();
    return false;
  }
  bool BrelShowInterstitialOnLoadingScreen() override { return false; }
  void CleanUpBanner(bool) override {}
  bool shows = false;
  int asked = 0;
};

// Stands for a location's game-mode controller: its play flags, registered as the find mode's.
class LogicProbe : public Component {
 public:
  void Awake() override {
    GameLogicRegistry::Register(GameLogicRegistry::Slot::Find, *this, flags);
    last = this;
  }
  PlayFlags flags;
  // Static so that a test can reach the probe that the loaded scene created. It is a plain pointer
  // that is not cleared with the scene, so the test using it sets it back to nullptr itself.
  static inline LogicProbe* last = nullptr;
};
REGISTER_COMPONENT(LogicProbe);

// An offer the player could take: declining it resumes the change it held, as the offer
// dialogs do.
class OfferProbe : public Component, public keys::HintBonusPanelManager {
 public:
  // Resumes with the target still kept in levelToLoad and with skipPromo false, so the chain of
  // offers is asked again. The stored "shown" prefs are what the tests check to see that an offer
  // was counted. The dialog is closed only after the move has been requested.
  void NoButton() override {
    AppController::Instance->MoveToLevel(AppController::Instance->levelToLoad, false, "", false);
    KeyInputManager::Instance->DeactivateDialog(&gameObject(), true);
  }
  void CloseButton() override {}
  void DownloadButton() override {}
};
REGISTER_COMPONENT(OfferProbe);

// The position in this list is the build index: PreMenu 0, MainMenu 1, A 2, B 3, C 4, LoadScreen
// 5. The numbers passed to MoveToLevel in the tests below depend on this order.
const std::vector<std::string> kScenes = {"PreMenu", "MainMenu", "A", "B", "C", "LoadScreen"};

// Three locations A, B, C (build indices 2-4), a scene file for each with a "DialogCanvas", and the
// offer and message-box templates.
class SceneChangeTest : public ::testing::Test {
 protected:
  SceneChangeTest() {
    // The three locations differ on purpose: A has its own music, B names none and falls back to
    // the default, and C is a bridge, which is counted differently in the progress prefs.
    disk.WriteContent("Resources/Images/Map/gamemap.xml",
                      "<gamemap><map skip_map='no'/><sounds defaultback='menu.wav'/>"
                      "<location name='A' sound='attic.ogg'/><location name='B'/>"
                      "<location name='C' bridge='yes'/></gamemap>");
    for (auto name : {"A", "B", "C"})
      disk.WriteContent(
          std::string("Resources/Levels/") + name + ".xml",
          std::string("<level><scene name='") + name + "' game_type='list'/></level>");
    // The catalogue asks for attic.ogg while the file on disk is attic.wav. The music test expects
    // the clip path "Sounds/attic", without an extension.
    for (auto music : {"menu", "attic"})
      disk.WriteContent(std::string("Resources/Sounds/") + music + ".wav",
                        test::MakeWav(22050, 1, 16, 30));
    Engine::audio = &audio;
    // Offers are looked up below "DialogCanvas", so each scene needs one for a dialog to have a
    // parent. The root object carries the scene's name, for example "ARoot".
    for (const auto& name : kScenes)
      disk.WriteContent("Scenes/" + name + ".json",
                        R"({"objects": [{"name": ")" + name +
                            R"(Root"}, {"name": "DialogCanvas", "rect": {}}]})");
    disk.WriteContent("Templates/HintBonusPanel.json",
                      R"({"name": "HintBonusPanel", "rect": {},
                          "components": [{"type": "OfferProbe"}]})");
    // An offer dialog with nothing that could answer it.
    disk.WriteContent("Templates/StandIn.json", R"({"name": "StandIn", "rect": {},
                          "components": [{"type": "Image"}]})");
  }

  // Remote settings and the route are written before the controller starts, and the build list is
  // set before it as well. The music source, recorder and advertising probe are attached to the
  // controller's own object, so they stay reachable after scene changes. The final wait lets the
  // remote configuration arrive, since the offer thresholds tested here come from it.
  void Start(const std::string& remote = "{}", bool withRoute = false,
             const std::string& masterPack = "HintBonusPanel",
             const std::string& hintBonus = "HintBonusPanel") {
    disk.WriteRemote(remote);
    if (withRoute)
      disk.WriteContent("Resources/Images/Map/route.xml",
                        "<route><routePoint step='s1' location='A'/>"
                        "<routePoint step='s2' location='B'/></route>");
    run.fx.scenes.SetBuildList(kScenes);
    run.StartController(R"("hintBonusPanelPrefab": ")" + hintBonus +
                        R"(", "masterPackSpecialPrefab": ")" + masterPack + "\"");
    SceneObject::Create("KeyInputManager")->AddComponent<KeyInputManager>();
    auto* controller = SceneObject::Find("AppController");
    auto* music = SceneObject::Create("Music", controller)->AddComponent<AudioSource>();
    // BackgroundSource is assigned by hand because this controller is built in code; the source
    // sits on a child of the controller.
    controller->AddComponent<AudioManager>()->BackgroundSource = music;
    events = controller->AddComponent<test::EventRecorder>();
    ads = controller->AddComponent<AdsProbe>();
    run.StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the audio member still exists and can't be left dangling for the next test.
  ~SceneChangeTest() override { Engine::audio = nullptr; }
  AppController& app() { return *AppController::Instance; }
  std::string scene() { return run.fx.scenes.GetActiveScene().name; }
  // Moves and waits for the change to finish; false when it never did.
  bool Move(int levelNum, const std::string& name = "", bool skipPromo = true) {
    app().MoveToLevel(levelNum, false, name, skipPromo);
    return Settle();
  }
  // Gives up after 600 steps. The flag is also down while an offer holds a change, so a true
  // result alone does not prove that the scene changed; the tests check scene() too.
  bool Settle() {
    return run.StepUntil([this] { return !app().loadSceneInProgress; }, 600);
  }

  test::EventRecorder* events = nullptr;
  AdsProbe* ads = nullptr;
  test::Disk disk;
  RecordingAudio audio;
  // Declared last because it is built from disk: members are destroyed in reverse order, so the
  // run goes before the disk and the audio it works with.
  test::CoreRun run{disk};
};

// With a route a known name beats the number: {0, "B"} gives 3 and {7, "C"} gives 4. An unknown
// name such as "Nowhere" falls back to 1, the main menu, and an empty name leaves the number in
// force, so {3, ""} gives 3.
TEST_F(SceneChangeTest, WithARouteTheNameDecidesAndFixedScenesKeepTheirIndex) {
  Start("{}", true);
  struct Case {
    int levelNum;
    const char* name;
    int expected;
  };
  for (auto c : {Case{0, "B", 3}, Case{7, "C", 4}, Case{2, "MainMenu", 1}, Case{2, "LoadScreen", 5},
                 Case{2, "PreMenu", 0}, Case{3, "Nowhere", 1}, Case{3, "", 3}}) {
    app().MoveToLevel(c.levelNum, false, c.name, true);
    EXPECT_EQ(app().levelToLoad, c.expected) << c.name;
    // Frees the guard without loading. Otherwise the next case's MoveToLevel would be dropped as a
    // change during a change and levelToLoad would keep the old value.
    app().BreakLoadingLevel();
  }
  ASSERT_TRUE(Move(0, "B"));
  EXPECT_EQ(scene(), "B");
}

// The name "B" would mean index 3, but without route.xml it is ignored and 4 leads to C.
TEST_F(SceneChangeTest, WithoutARouteTheNumberDecides) {
  Start();
  app().MoveToLevel(4, false, "B", true);
  EXPECT_EQ(app().levelToLoad, 4);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "C");
}

TEST_F(SceneChangeTest, AChangeDuringAChangeIsDroppedAndTheGuardFallsWhenTheSceneIsIn) {
  Start();
  app().MoveToLevel(2, false, "", true);
  EXPECT_TRUE(app().loadSceneInProgress);
  // This call returns without touching levelToLoad, so the first target, 2, survives. Once the
  // scene is in, the same request for 3 is accepted.
  app().MoveToLevel(3, false, "", true);
  EXPECT_EQ(app().levelToLoad, 2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "A");
  ASSERT_TRUE(Move(3));
  EXPECT_EQ(scene(), "B");
}

TEST_F(SceneChangeTest, AFailedLoadIsLoggedAndFreesTheGuard) {
  Start();
  ASSERT_TRUE(Move(2));
  std::filesystem::remove(disk.content() / "Scenes/B.json");
  disk.WriteContent("Scenes/C.json", "{\"objects\": [");
  // Four ways to fail: 3 has no scene file any more, 4 has cut-off JSON, and 17 and -3 lie outside
  // the six build indices. In each case the old scene A must stay active and the guard must fall,
  // or the following Move would be dropped.
  for (int target : {3, 4, 17, -3}) {
    LogCapture log;
    ASSERT_TRUE(Move(target)) << target;
    EXPECT_EQ(scene(), "A") << target;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AppCtrl: LoadLevel: ")) << target;
  }
  ASSERT_TRUE(Move(1));
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(SceneChangeTest, TheHintOfferHoldsTheChangeOnceAndDecliningResumesIt) {
  // The thresholds are location numbers counted from 1, so "1" stands for A and "2" for B. The
  // offer belongs to the location being left, not to the one being entered.
  Start(R"({"feature_ScenesWithHintDialog": "1", "feature_ScenesWithMasterPackSpecial": "2"})");
  ASSERT_TRUE(Move(2));
  // Skipping the offers skips them.
  app().MoveToLevel(3, false, "", true);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Move(2));
  app().MoveToLevel(1, false, "", false);
  auto* dialog = SceneObject::Find("DialogCanvas/InstantHintBonusDialog");
  ASSERT_NE(dialog, nullptr);
  // An offer, unlike an interstitial, lowers the guard while it waits. That is what allows
  // NoButton to call MoveToLevel again; the target is preserved only in levelToLoad.
  EXPECT_FALSE(app().loadSceneInProgress);
  EXPECT_EQ(app().levelToLoad, 1);
  EXPECT_EQ(disk.prefs.GetInt("isInstantHintBonusShown"), 1);
  EXPECT_EQ(events->events.back(), "OpenInstantHintBonusDialog(LevelName=A, LevelIndex=0)");
  // Thirty steps without an answer show that the change really waits for the dialog and does not
  // resume by itself.
  run.Step(30);
  EXPECT_EQ(scene(), "A");
  dialog->GetComponent<OfferProbe>()->NoButton();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "MainMenu");
  // Once only.
  ASSERT_TRUE(Move(2));
  app().MoveToLevel(1, false, "", false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "MainMenu");
  // The master pack offer is asked first, and counts its showings.
  ASSERT_TRUE(Move(3));
  // Leaving B with the hint offer already used up: the master pack panel opens and becomes the
  // active dialog of KeyInputManager.
  app().MoveToLevel(2, false, "", false);
  auto* master = SceneObject::Find("DialogCanvas/MasterPackSpecialPanel");
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), master);
  EXPECT_EQ(disk.prefs.GetInt("isMasterPackSpecialShown"), 1);
}

// An offer whose dialog has nothing to answer it is not shown: one line says so and the chain
// goes on as after a decline, to the next offer or to the scene.
TEST_F(SceneChangeTest, AnOfferThatCannotBeTakenIsSkippedAndTheChainGoesOn) {
  // Both offers are due when leaving A, but only the master pack uses the unanswerable "StandIn"
  // template, so the chain has to pass over it and stop at the hint.
  Start(R"({"feature_ScenesWithHintDialog": "1", "feature_ScenesWithMasterPackSpecial": "1"})",
        false, "StandIn");
  ASSERT_TRUE(Move(2));
  LogCapture log;
  app().MoveToLevel(1, false, "", false);
  EXPECT_EQ(log.Count("skipped the offer MasterPackSpecialPanel"), 1);
  // A skipped offer is counted as shown all the same. This keeps it from being tried again when
  // the hint's decline restarts the chain, which the final count of one log line confirms.
  EXPECT_EQ(disk.prefs.GetInt("isMasterPackSpecialShown"), 1);
  run.Step(2);
  EXPECT_EQ(SceneObject::Find("DialogCanvas/MasterPackSpecialPanel"), nullptr);
  auto* hint = SceneObject::Find("DialogCanvas/InstantHintBonusDialog");
  ASSERT_NE(hint, nullptr);
  hint->GetComponent<OfferProbe>()->NoButton();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(log.Count("skipped the offer"), 1);
}

TEST_F(SceneChangeTest, WithNothingElseToOfferASkippedOfferLetsTheChangeGoStraightOn) {
  // Both templates are "StandIn" here, so the hint offer due at A can't be answered and one Move
  // has to reach the menu with no dialog left active.
  Start(R"({"feature_ScenesWithHintDialog": "1"})", false, "StandIn", "StandIn");
  ASSERT_TRUE(Move(2));
  LogCapture log;
  ASSERT_TRUE(Move(1, "", false));
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(log.Count("skipped the offer InstantHintBonusDialog"), 1);
  EXPECT_EQ(disk.prefs.GetInt("isInstantHintBonusShown"), 1);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
}

// With the open-all product offered (not in this build), whether its offer opens on the way from A
// to B with the second threshold as given.
class OpenAllOffer : public SceneChangeTest {
 protected:
  // The flag is static and outlives the fixture, so it has to be reset or later tests would run
  // with the product on offer.
  ~OpenAllOffer() override { GameSettings::haveOpenAllIAP = false; }
  // Repeats the startup instead of calling Start, because the controller needs
  // openAllDialogPrefab; events and ads therefore stay null in these tests. The first threshold is
  // the unreadable "x", which leaves the second to decide. False is also returned when the move to
  // A fails, so the caller checks the final scene as well.
  bool OpensWith(const std::string& second) {
    GameSettings::haveOpenAllIAP = true;
    disk.WriteContent("Templates/OpenAll.json", R"({"name": "OpenAll", "rect": {},
                        "components": [{"type": "OfferProbe"}]})");
    disk.WriteRemote(R"({"feature_ScenesWithFirstOpenAllDialog": "x",
                         "feature_ScenesWithSecondOpenAllDialog": ")" +
                     second + "\"}");
    run.fx.scenes.SetBuildList(kScenes);
    run.StartController(R"("openAllDialogPrefab": "OpenAll")");
    SceneObject::Create("KeyInputManager")->AddComponent<KeyInputManager>();
    run.StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
    if (!Move(2)) return false;
    app().MoveToLevel(3, false, "", false);
    run.Step(5);
    return SceneObject::Find("DialogCanvas/OpenAllDialog") != nullptr;
  }
};

// A threshold that cannot be read switches its offer off, as it does the others, instead of
// opening it on every change.
TEST_F(OpenAllOffer, AnUnreadableThresholdOpensNothing) {
  LogCapture log;
  EXPECT_FALSE(OpensWith("many"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"feature_ScenesWithSecondOpenAllDialog\" is not"));
  // With no offer in the way the change to B was not held, so it can be waited for here.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "B");
}

// "1" is the number of location A, the one OpensWith leaves.
TEST_F(OpenAllOffer, AReadableThresholdOpensIt) { EXPECT_TRUE(OpensWith("1")); }

// On the map the map's own spinner shows while the change loads.
TEST_F(SceneChangeTest, TheMapsSpinnerShowsDuringAChangeFromTheMap) {
  // Replaces the fixture's plain MainMenu with one whose holder points at an inactive "Spin"
  // object, so that activeSelf shows whether the change switched it on.
  disk.WriteContent("Scenes/MainMenu.json", R"({"objects": [{"name": "DialogCanvas", "rect": {},
      "components": [{"type": "MainMenuObjectHolder", "activityIndicator": "DialogCanvas/Spin"}],
      "children": [{"name": "Spin", "active": false, "rect": {}}]}]})");
  Start();
  ASSERT_TRUE(Move(1));
  auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  ASSERT_TRUE(holder && holder->activityIndicator.get());
  // A handle is kept instead of a raw pointer because the spinner belongs to the map scene, which
  // the change replaces; spin.get() is checked again after the step before it is used.
  Handle<SceneObject> spin = holder->activityIndicator;
  EXPECT_FALSE(spin->activeSelf());
  app().MoveToLevel(2, false, "", true);
  run.Step();
  ASSERT_TRUE(spin.get());
  EXPECT_TRUE(spin->activeSelf());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "A");
}

TEST_F(SceneChangeTest, WithoutShowPromoNoOfferOpens) {
  Start(R"({"feature_ScenesWithHintDialog": "1", "showPromo": "false"})");
  ASSERT_TRUE(Move(2));
  ASSERT_TRUE(Move(1, "", false));
  EXPECT_EQ(scene(), "MainMenu");
  // The missing key shows that the offer was never reached, as even a skipped offer would have
  // stored 1.
  EXPECT_FALSE(disk.prefs.HasKey("isInstantHintBonusShown"));
}

// The second argument of MoveToLevel asks for an interstitial. While one shows, the guard stays up
// and the scene stays A; the first callback releases the change, and the second must find nothing
// left to start.
TEST_F(SceneChangeTest, AnInterstitialHoldsTheChangeAndItsEndResumesItOnce) {
  Start();
  app().MoveToLevel(2, true, "", true);  // none shows: the change goes on at once
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "A");
  EXPECT_EQ(ads->asked, 1);
  ads->shows = true;
  LogCapture log;
  app().MoveToLevel(3, true, "", true);
  run.Step(30);
  EXPECT_EQ(scene(), "A");
  EXPECT_TRUE(app().loadSceneInProgress);
  // An advertisement that reports both its close and its failure.
  app().HelperCallbackLoadLevel();
  app().HelperCallbackLoadLevel();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene(), "B");
  // The capture began before the request, so a count of one covers the held period and both
  // callbacks: one load started and one scene arrived.
  EXPECT_EQ(log.Count("AppCtrl: LoadLevel: 3"), 1);
  EXPECT_EQ(log.Count("AppCtrl: SceneLoaded: "), 1);
}

TEST_F(SceneChangeTest, TheMusicFollowsTheTargetAndFadesIn) {
  Start();
  // The reference stays valid across the moves because the source hangs below the controller, not
  // in a scene that gets replaced.
  auto& music = *app().AudioManager()->BackgroundSource;
  auto plays = [this](std::string_view clip) {
    int n = 0;
    // The comparison yields a bool, so each recorded "play" call whose clip contains the text adds
    // one.
    for (auto& c : audio.calls()) n += c.op == "play" && c.clip.find(clip) != std::string::npos;
    return n;
  };
  ASSERT_TRUE(Move(2));
  EXPECT_EQ(music.clip.path, "Sounds/attic");
  EXPECT_EQ(disk.prefs.GetString("BackgroundSourceClip"), "Sounds/attic");
  EXPECT_LT(music.volume, 0.5f);  // fading in over 2 s
  run.StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  ASSERT_TRUE(Move(3));  // B names no music: the menu's plays
  EXPECT_EQ(music.clip.path, "Sounds/menu");
  // The count is taken after B has started the menu music. The menu wants the same clip, so an
  // unchanged count proves that it simply played on.
  int menuPlays = plays("menu.wav");
  ASSERT_TRUE(Move(1));  // already playing: not started again
  EXPECT_EQ(plays("menu.wav"), menuPlays);
}

TEST_F(SceneChangeTest, EverySceneLoadLogsItsStartWithTheRouteStepOrWithout) {
  // Stored before the start and reported back as PassCount=3 for A; MainMenu has no such entry and
  // reports 0.
  disk.prefs.SetInt("FindGameA", 3);
  Start("{}", true);
  ASSERT_TRUE(Move(2));
  EXPECT_EQ(events->events.back(), "EventLevelStart(LevelName=A #s1, LevelIndex=2, PassCount=3)");
  // The route has two steps, s1 and s2, so the first call moves on to s2 and the second runs past
  // the end. From then on the event has another name and no "#step" suffix.
  app().SetCurrentStep();
  app().SetCurrentStep();
  ASSERT_TRUE(Move(1));
  EXPECT_EQ(events->events.back(),
            "EventLevelStartAfterRouteEnded(LevelName=MainMenu, LevelIndex=1, PassCount=0)");
}

TEST_F(SceneChangeTest, ALocationLoadUpdatesTheProgressCounters) {
  Start();
  ASSERT_TRUE(Move(3));
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedLevel"), 3);
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedGameLevel"), 3);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedLevel"), 3);
  EXPECT_EQ(disk.prefs.GetInt("ScenesPlayedFromLastAD"), 1);
  EXPECT_FALSE(app().firstOpenMenu);
  // The bridge still counts towards MaxPlayedLevel, which ends at 4, while the later visit to A
  // brings LastPlayedGameLevel down to 2.
  ASSERT_TRUE(Move(4));  // a bridge has no end screen and no advertisement count
  EXPECT_EQ(disk.prefs.GetInt("ScenesPlayedFromLastAD"), 1);
  ASSERT_TRUE(Move(2));
  EXPECT_EQ(disk.prefs.GetInt("LastPlayedGameLevel"), 2);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedLevel"), 4);
}

TEST_F(SceneChangeTest, ASecondControllerGoesAndChangesNothing) {
  Start();
  auto* first = &app();
  EXPECT_EQ(disk.prefs.GetInt("SessionsCount"), 1);
  // Loads a scene that carries its own AppController, as returning to the start scene would. The
  // existing instance has to win, and the session must not be counted twice.
  run.fx.LoadJson(
      R"({"objects": [{"name": "AppController", "components": [{"type": "AppController"}]}]})",
      "PreMenu", 0);
  run.Step(2);
  EXPECT_EQ(&app(), first);
  EXPECT_EQ(disk.prefs.GetInt("SessionsCount"), 1);
  EXPECT_EQ(SceneObject::FindObjectsOfType<AppController>().size(), 1u);
  LogCapture log;
  ASSERT_TRUE(Move(2));
  // One line per load shows that the duplicate does not also react to loaded scenes.
  EXPECT_EQ(log.Count("AppCtrl: SceneLoaded: "), 1);
}

TEST_F(SceneChangeTest, TheMapCarouselGoesToTheLastLocationWithinItsButtons) {
  disk.WriteContent("Scenes/MainMenu.json",
                    R"({"objects": [{"name": "MapScrollPanel", "children": [
                        {"name": "SelectLevelScrollView", "components": [{"type": "CarouselProbe"}]}]}]})");
  struct Case {
    int lastPlayedGameLevel, button;
  };
  Start();
  // The button is the build index minus 2, held to the two buttons: 3 gives 1, and 9 would give 7
  // but is cut to 1. Index 4 is the bridge C and expects button 0.
  for (auto c : {Case{3, 1}, Case{9, 1}, Case{4, 0}, Case{2, 0}}) {
    app().LastPlayedGameLevel(c.lastPlayedGameLevel);
    ASSERT_TRUE(Move(1));
    auto* view = SceneObject::Find("MapScrollPanel/SelectLevelScrollView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<CarouselProbe>()->wentTo, c.button) << c.lastPlayedGameLevel;
    // Leaves the map so that the next Move(1) loads it afresh with a new probe. This visit changes
    // the last played location too, which is why the value is set again at the top of each pass.
    ASSERT_TRUE(Move(2));
  }
}

TEST_F(SceneChangeTest, TheRuleEngineLoadsTheSceneRulesAndHearsTheLoadEvents) {
  struct Heard {
    std::vector<std::string> calls;
  };
  // Shared ownership keeps the record alive for as long as one of the callbacks stored in the link
  // still refers to it.
  auto heard = std::make_shared<Heard>();
  auto& link = RuleEngineLink::current();
  // RuleEngineLink::current() returns shared state by reference, so the original is copied here
  // and put back at the end to keep these callbacks out of other tests.
  auto saved = link;
  link.exists = [] { return true; };
  link.stopActions = [heard] { heard->calls.push_back("stop"); };
  link.loadRulesForScene = [heard](std::string_view scene, std::string_view folder) {
    heard->calls.push_back("rules " + std::string(scene) + " " + std::string(folder));
  };
  link.riseEvent = [heard](int type, std::string_view scene) {
    heard->calls.push_back("event " + std::to_string(type) + " " + std::string(scene));
    return type == RuleEngineLink::ET_didSceneLoad;
  };
  Start();
  EXPECT_TRUE(heard->calls.empty());  // the start scene raises nothing
  app().gamepadButtonsBlocked = true;
  ASSERT_TRUE(Move(3));
  // The order matters: running actions are stopped first, then the rules of B are loaded, and only
  // then are the events raised, so that the new rules can hear them.
  EXPECT_EQ(heard->calls,
            (std::vector<std::string>{"stop", "rules B B", "event 2 B", "event 1 B"}));
  EXPECT_FALSE(app().gamepadButtonsBlocked);
  link = saved;
}

TEST_F(SceneChangeTest, ASceneStartResetsTheScoreAndARuleTakingTheLoadOverStopsTheStandardLogic) {
  for (bool takeOver : {false, true}) {
    SCOPED_TRACE(takeOver ? "taken over" : "not taken over");
    auto& link = RuleEngineLink::current();
    auto saved = link;
    link.exists = [] { return true; };
    link.stopActions = [] {};
    link.loadRulesForScene = [](std::string_view, std::string_view) {};
    // Returning true for ET_beforeSceneShow is how a rule takes the load over; the effect is read
    // from cancelStandardLogic in the flags that LogicProbe registered in its Awake.
    link.riseEvent = [takeOver](int type, std::string_view) {
      return takeOver && type == RuleEngineLink::ET_beforeSceneShow;
    };
    disk.WriteContent("Scenes/B.json", R"({"objects": [{"name": "BRoot",
        "components": [{"type": "LogicProbe"}]}, {"name": "DialogCanvas", "rect": {}}]})");
    Start();
    // Values other than the defaults, so that the later 0 and 1 can only come from the reset on
    // scene start.
    app().ScoreValue(50);
    app().ScoreMultiplierValue(4);
    ASSERT_TRUE(Move(3));
    EXPECT_EQ(app().ScoreValue(), 0);
    EXPECT_EQ(app().ScoreMultiplierValue(), 1);
    ASSERT_NE(LogicProbe::last, nullptr);
    EXPECT_EQ(LogicProbe::last->flags.cancelStandardLogic, takeOver);
    link = saved;
    // Cleared so that the second pass can't read the probe of the first.
    LogicProbe::last = nullptr;
  }
}

TEST_F(SceneChangeTest, TheZoomTutorialShowsOnceInTheFirstTutorialLocationAndOnceMore) {
  // The visits below rely on these settings: level 2 is A and level 0 is PreMenu, the two scenes
  // given a panel.
  ASSERT_EQ(GameSettings::firstTutorialLevel, 2);
  ASSERT_EQ(GameSettings::secondTutorialLevel, 0);
  for (auto name : {"PreMenu", "A"})
    disk.WriteContent(
        std::string("Scenes/") + name + ".json",
        R"({"objects": [{"name": "ZoomInfoPanel"}, {"name": "DialogCanvas", "rect": {}}]})");
  Start();
  struct Visit {
    int level;
    int stored;  // the flag after the visit, 0 when missing
    // The stored flag goes from 0 to 1 on the first visit to A and to 2 on the first to PreMenu;
    // at 2 the panel is gone in both, so the repeats show nothing and leave the flag alone.
    bool shown;
  } visits[] = {{2, 1, true}, {0, 2, true}, {0, 2, false}, {2, 2, false}};
  for (const auto& v : visits) {
    ASSERT_TRUE(Move(v.level));
    auto* panel = SceneObject::Find("ZoomInfoPanel");
    EXPECT_EQ(panel != nullptr, v.shown) << "level " << v.level;
    EXPECT_EQ(disk.prefs.GetInt("ZoomInfoWasShown"), v.stored) << "level " << v.level;
  }
}

TEST_F(SceneChangeTest, TheCrashReportNamesTheSceneBeingLoadedWhileItLoads) {
  Start();
  app().MoveToLevel(3, false, "", true);
  ASSERT_TRUE(app().loadSceneInProgress);
  app().UpdateMetaData();
  // The report holds text: levelToLoad appears as the scene's name, not its index 3, and is empty
  // when no load is running.
  EXPECT_EQ(run.crash().metadata().at("GameStats").at("levelToLoad"), "B");
  EXPECT_EQ(run.crash().metadata().at("GameStats").at("loadSceneInProgress"), "True");
  ASSERT_TRUE(Settle());
  app().UpdateMetaData();
  EXPECT_EQ(run.crash().metadata().at("GameStats").at("levelToLoad"), "");
  EXPECT_EQ(run.crash().metadata().at("GameStats").at("currentSceneName"), "B");
}

// One start of the game per case, for tests that need a controller of their own each time.
class FreshStart : public SceneChangeTest {
 public:
  // testing::Test declares TestBody pure virtual, so an empty body is needed to create the fixture
  // as a local object. No SetUp call is missing, because the fixture does its preparation in the
  // constructor.
  void TestBody() override {}
  using SceneChangeTest::app;
  using SceneChangeTest::disk;
  using SceneChangeTest::Move;
  using SceneChangeTest::scene;
  using SceneChangeTest::Settle;
  using SceneChangeTest::Start;
};

// The final script plays through the loading screen once: after the route's end, or without a
// route when the last location is left; never again once it was shown.
TEST(SceneChanges, TheFinalScriptComesOnceAtTheEndOfTheRoad) {
  struct Case {
    const char* step;  // the route's step, or nullptr without a route
    int from;          // build index left, 0 for the start scene
    bool shown;
    const char* lands;
  } cases[] = {
      {"routeEnded", 0, false, "LoadScreen"},
      {"routeEnded", 0, true, "A"},
      {"s2", 0, false, "A"},
      {nullptr, 4, false, "LoadScreen"},
      {nullptr, 4, true, "A"},
      {nullptr, 3, false, "A"},
  };
  // Each pass builds a new fixture, so stored prefs and the controller start afresh. "s2" is an
  // unfinished route and index 3 is not the last location, so both go straight to A; leaving C,
  // index 4, ends the road without a route.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step ? c.step : "no route") + ", from " + std::to_string(c.from) +
                 (c.shown ? ", shown" : ""));
    FreshStart f;
    f.disk.WriteContent("Resources/Images/Map/FinalScript.xml", "<story/>");
    f.Start(R"({"showFinalScript": "true"})", c.step != nullptr);
    if (c.step) f.app().CurrentStep(c.step);
    if (c.from) ASSERT_TRUE(f.Move(c.from));
    if (c.shown) f.disk.prefs.SetInt("finalScriptShown", 1);
    ASSERT_TRUE(f.Move(2));
    EXPECT_EQ(f.scene(), c.lands);
    // The detour does not lose the request: level 2 is kept as LastPlayedLevel while LoadScreen is
    // active.
    if (std::string(c.lands) == "LoadScreen") EXPECT_EQ(f.app().LastPlayedLevel(), 2);
  }
}

// The instant-hint and photo-hint offers each have their exclusions; an excluded offer ends the
// chain there, so a photo-hint offer of the same location is not looked at either.
TEST(SceneChanges, TheHintOffersKeepTheirExclusionsAndAnExcludedOneEndsTheChain) {
  struct Case {
    const char* name;
    const char* instantAt;  // location number of each offer, "0" for none
    const char* photoAt;
    const char* feature;  // stored as 1 before the start, "" for none
    int previewHints;     // stored before the start, 0 for none
    const char* opens;    // the dialog that opens, "" for none
  } cases[] = {
      {"instant", "1", "0", "", 0, "InstantHintBonusDialog"},
      {"instant with fast hints", "1", "0", "FastHint", 0, ""},
      {"instant with the gold master", "1", "0", "haveGoldMasterIAP", 0, ""},
      {"photo", "0", "1", "", 0, "PhotoHintBonusDialog"},
      {"photo with unlimited hints", "0", "1", "", 999, ""},
      {"photo with 998 hints", "0", "1", "", 998, "PhotoHintBonusDialog"},
      {"photo behind an excluded instant", "1", "1", "FastHint", 0, ""},
  };
  // 999 stored hints count as unlimited and 998 do not, which pins the boundary. In the last case
  // FastHint excludes only the instant offer, yet the photo offer due at the same location stays
  // closed too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart f;
    if (*c.feature) f.disk.prefs.SetInt(c.feature, 1);
    if (c.previewHints) f.disk.prefs.SetInt("PreviewHint", c.previewHints);
    f.Start(std::string(R"({"feature_ScenesWithHintDialog": ")") + c.instantAt +
            R"(", "feature_ScenesWithPhotoHintDialog": ")" + c.photoAt +
            R"(", "feature_ScenesWithMasterPackSpecial": "0"})");
    ASSERT_TRUE(f.Move(2));
    f.app().MoveToLevel(1, false, "", false);
    // Both dialogs are looked for in each case, so the wrong one opening fails as surely as the
    // right one staying away.
    for (const char* dialog : {"InstantHintBonusDialog", "PhotoHintBonusDialog"})
      EXPECT_EQ(SceneObject::Find(std::string("DialogCanvas/") + dialog) != nullptr,
                std::string(c.opens) == dialog)
          << dialog;
    if (!*c.opens) {
      EXPECT_TRUE(f.Settle());
      EXPECT_EQ(f.scene(), "MainMenu");
      EXPECT_FALSE(f.disk.prefs.HasKey("isInstantHintBonusShown"));
      EXPECT_FALSE(f.disk.prefs.HasKey("isPhotoHintBonusShown"));
    }
  }
}

}  // namespace
}  // namespace hr
