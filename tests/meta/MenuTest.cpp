/*
 * Plays the map scene's menu buttons in a full game run and checks what they leave in preferences,
 * audio, dialogs, opened links and the loaded scene. A fixture starts a fresh game up to the map
 * and finds button handlers by object name, shown or hidden. Tests either call a handler directly
 * or push a key and step frames, since dialogs, scene changes and scripts need frames to take
 * effect. State is set through the app controller and preferences beforehand, and each test begins
 * with a new game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/KeyInputManager.h"
#include "core/TAGsManager.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/MenuButtons.h"
#include "meta/SelectLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "scripting/SetupLoadscreenSceneManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Size = GameSettings::UISize;

// The map of a first start: the menu greets the player over it.
struct Map {
  // Declared first, so the game is running before the constructor looks for anything and outlives
  // the pointers below, which refer into it.
  test::GameHarness h;
  AppController* app = nullptr;
  MainMenuObjectHolder* holder = nullptr;

  Map() {
    // An early return leaves app and holder null, which ok() reports; tests assert ok() before
    // using either.
    if (!h.ok() || !h.StepUntilScene("MainMenu", 1500)) return;
    h.Step(2);
    app = AppController::Instance.get();
    if (auto* canvas = SceneObject::Find("DialogCanvas"))
      holder = canvas->GetComponent<MainMenuObjectHolder>();
  }
  bool ok() const { return app && holder; }
  Preferences& prefs() { return h.game().prefs(); }
  // The handlers on the scene's button of this name, shown or not.
  MenuButtons& On(const std::string& name) {
    // Hidden buttons are searched too, because handlers are called while their dialog is closed.
    // The first match wins when names repeat.
    for (auto* b : SceneObject::FindObjectsOfType<MenuButtons>(true))
      if (b->gameObject().name() == name) return *b;
    ADD_FAILURE() << "no button " << name;
    // The failure above does not stop the test, so some other button is returned to keep the
    // reference valid.
    return *SceneObject::FindObjectOfType<MenuButtons>(true);
  }
  SceneObject* Dialog(const std::string& name) { return holder->gameObject().FindChild(name); }
  void Open(const std::string& dialog) {
    // Goes through the menu button's own handler, then gives the dialog two frames to appear.
    On("MenuButton").OpenPanel(Dialog(dialog));
    h.Step(2);
  }
  const std::vector<std::string>& opened() {
    // The cast is unchecked: it relies on the harness having installed the recording opener.
    return static_cast<RecordingUrlOpener&>(*h.game().services().urlOpener).opened();
  }
};

TEST(Menu, PlayPlaysTheMapScriptWaitingBehindTheMenuElseGoesToTheNextLocation) {
  {
    Map m;
    ASSERT_TRUE(m.ok());
    ASSERT_TRUE(m.holder->menuPanel->activeSelf());
    // The search includes inactive objects, since the canvas is shown by Play and may still be
    // hidden here.
    auto* builder =
        m.holder->prescriptCanvas->GetComponentInChildren<SetupLoadscreenSceneManager>(true);
    ASSERT_NE(builder, nullptr);
    builder->filepath = "Images/Map/RouteScripts/library_road";  // as a route step defers it
    m.On("MenuPlayButton").PlayButton();
    EXPECT_FALSE(m.holder->menuPanel->activeSelf());
    EXPECT_TRUE(m.holder->prescriptCanvas->activeSelf());
    m.h.Step(45);
    // The script runs over the map: it is in progress after 45 frames and no other scene has been
    // loaded.
    EXPECT_TRUE(m.app->prescriptInProgress);
    EXPECT_EQ(m.h.sceneName(), "MainMenu");
  }
  struct Case {
    bool route;
    const char* step;
    int maxPlayed;
    const char* arrives;
  };
  // The route's step outranks the highest level played: with 4 played, a route at the attic leads
  // to Attic, while the same 4 without a route leads to Garden.
  for (auto c : {Case{true, "library", 2, "Library"}, Case{true, "attic", 4, "Attic"},
                 Case{false, "", 4, "Garden"}}) {
    SCOPED_TRACE(c.arrives);
    Map m;
    ASSERT_TRUE(m.ok());
    m.app->hasRoute = c.route;
    if (c.route) m.app->CurrentStep(c.step);
    m.prefs().SetInt("MaxPlayedLevel", c.maxPlayed);
    m.prefs().SetString("showOnMapLibrary", "true");
    m.prefs().SetFloat("Stars_LAttic", 1.1f);  // enough to go on to the library
    m.app->ResetProgress();
    // Set again after ResetProgress, so the step under test is the one in force when Return is
    // pressed.
    if (c.route) m.app->CurrentStep(c.step);
    // Return on the map presses the bottom Play button: the same handler.
    m.h.game().input().Push(KeyEvent{Key::Return, true});
    // The key stays down for a whole frame before its release is queued, so the press is seen.
    m.h.Step();
    m.h.game().input().Push(KeyEvent{Key::Return, false});
    EXPECT_TRUE(m.h.StepUntilScene(c.arrives, 600));
    m.app->hasRoute = true;
  }
}

TEST(Menu, TheTogglesMuteASoundingVolumeAndBringAMutedOneBackFull) {
  Map m;
  ASSERT_TRUE(m.ok());
  struct Row {
    const char* button;
    float sound, music;
    float soundAfter, musicAfter;
  };
  const Row rows[] = {
      {"SoundButton", 0.5f, 0.5f, 0, 0.5f},  // a fresh game's volume
      {"SoundButton", 1, 0.5f, 0, 0.5f},
      {"SoundButton", 0.02f, 0.5f, 0, 0.5f},
      {"SoundButton", 0.01f, 0.5f, 1, 0.5f},
      {"SoundButton", 0, 0.5f, 1, 0.5f},
      {"MusicButton", 0.5f, 0.5f, 0.5f, 0},
      {"MusicButton", 0.5f, 0, 0.5f, 1},
      {"MusicButton", 0.3f, 0.01f, 0.3f, 1},
      // The scene has no button for both: its handler is on every copy.
      {"MusicAndSoundButton", 0.5f, 0, 0, 0},
      {"MusicAndSoundButton", 0, 0.7f, 1, 1},
  };
  m.Open("OptionsPanel");
  auto* music = m.app->AudioManager()->BackgroundSource.get();
  ASSERT_NE(music, nullptr);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.button) + " " + std::to_string(r.sound) + "/" +
                 std::to_string(r.music));
    // Both volumes are set anew for each row, so no row depends on what the one before left.
    m.app->SoundVolume(r.sound);
    m.app->MusicVolume(r.music);
    auto& b = m.On(r.button == std::string("MusicAndSoundButton") ? "SoundButton" : r.button);
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // names.
    if (std::string(r.button) == "SoundButton") b.SoundButton();
    if (std::string(r.button) == "MusicButton") b.MusicButton();
    if (std::string(r.button) == "MusicAndSoundButton") b.MusicAndSoundButton();
    // The result is checked where it is stored and where it is heard, since a volume could be
    // saved without being applied.
    EXPECT_FLOAT_EQ(m.prefs().GetFloat("SoundVolume"), r.soundAfter);
    EXPECT_FLOAT_EQ(m.prefs().GetFloat("MusicVolume"), r.musicAfter);
    EXPECT_FLOAT_EQ(m.app->AudioManager()->soundVolume, r.soundAfter);  // applied at once
    EXPECT_FLOAT_EQ(music->volume, r.musicAfter);
    // The pressed button's own look follows its volume.
    if (std::string(r.button) == "SoundButton")
      EXPECT_EQ(b.gameObject().FindChild("Off")->activeSelf(), r.soundAfter == 0);
    if (std::string(r.button) == "MusicButton")
      EXPECT_EQ(b.gameObject().FindChild("Off")->activeSelf(), r.musicAfter == 0);
  }
}

// The order is Small, Medium, Big and round again, at panel scales 0.4, 0.6 and 0.8. Next from Big
// therefore lands on Small, and previous from Small lands on Big.
TEST(Menu, SizesStepBothWaysAndWrapAndTheOptionsFollow) {
  Map m;
  ASSERT_TRUE(m.ok());
  m.Open("OptionsPanel");
  auto* options = m.Dialog("OptionsPanel");
  auto* text = SceneObject::Find("SizeText")->GetComponent<Text>();
  EXPECT_EQ(text->text, "Medium size");  // the stored size when the options first open
  struct Row {
    Size from;
    bool next;
    Size to;
    const char* said;
    float scale;
  };
  const Row rows[] = {{Size::Small, true, Size::Medium, "Medium size", 0.6f},
                      {Size::Medium, true, Size::Big, "Big size", 0.8f},
                      {Size::Big, true, Size::Small, "Small size", 0.4f},
                      {Size::Big, false, Size::Medium, "Medium size", 0.6f},
                      {Size::Medium, false, Size::Small, "Small size", 0.4f},
                      {Size::Small, false, Size::Big, "Big size", 0.8f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.said) + (r.next ? " by next" : " by previous"));
    m.app->UISize(r.from);
    if (r.next)
      m.On("NextSizeButton").NextSizeButton();
    else
      m.On("PreviousSizeButton").PreviousSizeButton();
    EXPECT_EQ(m.app->UISize(), r.to);
    // The size is stored as its name, so the enum's value indexes the table of names.
    EXPECT_EQ(m.prefs().GetString("UISize"), EnumNames<Size>::names()[size_t(r.to)]);
    EXPECT_EQ(text->text, r.said);
    EXPECT_FLOAT_EQ(options->transform().localScale().x, r.scale);
    EXPECT_FLOAT_EQ(options->transform().localScale().y, r.scale);
  }
  // The stored name and the controller's current size are set together so that they agree on Null.
  m.prefs().SetString("UISize", "Null");
  m.app->currentSize = Size::Null;
  text->setText("unchanged");
  m.On("NextSizeButton").NextSizeButton();
  EXPECT_EQ(m.app->UISize(), Size::Null);
  EXPECT_EQ(text->text, "unchanged");
  // The last row left the panel at 0.8, so the scale does change here even though the size and its
  // label stay.
  EXPECT_FLOAT_EQ(options->transform().localScale().x, 1);
}

TEST(Menu, LikeOpensTheStoreOnceThereIsALinkAndStopsTheRatePrompts) {
  Map m;
  ASSERT_TRUE(m.ok());
  m.app->subPlatform = static_cast<GameSettings::AndroidSubPlatform>(9);  // a store with no link
  m.On("LikeButton").LikeButton();
  EXPECT_TRUE(m.h.log().Contains("ERROR:: no url to open"));
  EXPECT_TRUE(m.opened().empty());
  EXPECT_EQ(m.app->PlayerRatedGame(), 0);
  // This has to be checked before the successful press below, because the log keeps its earlier
  // lines.
  EXPECT_FALSE(m.h.log().Contains("Log Event RateMenu"));

  m.app->subPlatform = GameSettings::AndroidSubPlatform::GooglePlay;
  m.On("LikeButton").LikeButton();
  const std::string link = "market://details?id=" + GameSettings::currentGameBundleID;
  // Comparing the whole list also shows that the first press added nothing to it.
  EXPECT_EQ(m.opened(), std::vector<std::string>{link});
  EXPECT_TRUE(m.h.log().Contains("Open rate url: " + link));
  EXPECT_TRUE(m.h.log().Contains("Log Event RateMenu"));
  EXPECT_EQ(m.app->PlayerRatedGame(), 1);
  EXPECT_EQ(m.prefs().GetInt("PlayerRatedGame"), 1);

  // The list grows with each press, so from here the newest entry is compared. The sub-platform
  // picks which store's page is opened.
  m.On("MoreGamesButton").MoreGamesButton();
  EXPECT_EQ(m.opened().back(), MenuButtons::googlePlayDeveloperURL);
  m.app->subPlatform = GameSettings::AndroidSubPlatform::SamsungGalaxyApps;
  m.On("MoreGamesButton").MoreGamesButton();
  EXPECT_EQ(m.opened().back(), MenuButtons::samsungSellerURL);
  EXPECT_TRUE(m.h.log().Contains("Open more games url: " + MenuButtons::samsungSellerURL));
}

// Progress, size, volumes and a bubble are first moved away from their fresh state, so that the
// reset has something visible to undo. The button pointers are collected before it and read after
// it, which works as long as the reset refreshes the map's objects in place.
TEST(Menu, ResetShowsAFreshGameOnTheMapAtOnce) {
  Map m;
  ASSERT_TRUE(m.ok());
  auto* map = SceneObject::Find("SelectLevels");
  // Inactive buttons are included because a closed location's button is hidden.
  std::vector<SelectLevel*> buttons = map->GetComponentsInChildren<SelectLevel>(true);
  ASSERT_GE(buttons.size(), 4u);
  m.prefs().SetFloat("Stars_LAttic", 2);
  m.prefs().SetInt("FindGameAttic", 1);
  m.prefs().SetString("showOnMapLibrary", "true");
  m.app->CurrentStep("library");
  m.app->UISize(Size::Big);
  // The buttons take up the changed preferences when told to update, hence the explicit call. The
  // assertion below confirms that the second location really was open.
  for (auto* b : buttons) b->UpdateLevelState();
  ASSERT_FALSE(buttons[1]->levelIsClosed);
  auto* bubble = m.app->CreatePopupBubble(SceneObject::Find("MenuCanvas/PlayButton"), "Play",
                                          "PlayInfo", 0, 5, -1, true);
  ASSERT_NE(bubble, nullptr);
  ASSERT_TRUE(bubble->IsChildOf(SceneObject::Find("MenuCanvas")));
  m.Open("OptionsPanel");
  m.On("SoundButton").SoundButton();
  m.On("MusicButton").MusicButton();
  ASSERT_FLOAT_EQ(m.app->AudioManager()->BackgroundSource->volume, 0);
  m.On("ResetButton").OpenPanel(m.Dialog("ConfirmResetDialog"));
  m.h.Step(2);
  auto* confirm = m.Dialog("ConfirmResetDialog");
  // The Return key below is meant for the active dialog, so this one must be in front first.
  ASSERT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), confirm);
  // Return in the dialog confirms, as its Yes does.
  m.h.game().input().Push(KeyEvent{Key::Return, true});
  m.h.Step();
  m.h.game().input().Push(KeyEvent{Key::Return, false});
  m.h.Step(45);
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(SceneObject::Find("PlayInfo"), nullptr);  // the map's bubbles closed
  // The keys are gone altogether rather than set to zero.
  EXPECT_FALSE(m.prefs().HasKey("Stars_LAttic"));
  EXPECT_FALSE(m.prefs().HasKey("FindGameAttic"));
  EXPECT_FALSE(buttons[0]->levelIsClosed);
  EXPECT_TRUE(buttons[0]->whiteBackground->activeSelf());  // the pointer back at the first
  EXPECT_TRUE(buttons[1]->levelIsClosed);
  EXPECT_FALSE(buttons[1]->gameObject().activeSelf());
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
  // The options show the fresh game: its volumes applied and its size.
  EXPECT_FLOAT_EQ(m.app->AudioManager()->soundVolume, GameSettings::startSoundVolume);
  EXPECT_FLOAT_EQ(m.app->AudioManager()->BackgroundSource->volume, GameSettings::startMusicVolume);
  EXPECT_EQ(SceneObject::Find("SizeText")->GetComponent<Text>()->text, "Medium size");
  // The size was Big, scale 0.8, before the reset; 0.6 belongs to Medium.
  EXPECT_FLOAT_EQ(m.Dialog("OptionsPanel")->transform().localScale().x, 0.6f);
}

TEST(Menu, EscapeAsksAndReturnLeavesTheGame) {
  Map m;
  ASSERT_TRUE(m.ok());
  // The greeting menu is closed first, with 45 frames to finish, so that the keys act on the bare
  // map.
  m.On("CloseButton").CloseMenuButton(m.holder->menuPanel.get());
  m.h.Step(45);
  ASSERT_FALSE(m.holder->menuPanel->activeSelf());
  auto& input = m.h.game().input();
  // The order matters: Escape opens the confirmation without quitting, and Return then answers it.
  for (Key key : {Key::Escape, Key::Return}) {
    input.Push(KeyEvent{key, true});
    m.h.Step();
    input.Push(KeyEvent{key, false});
    m.h.Step(2);
    if (key == Key::Escape) {
      EXPECT_TRUE(m.holder->confirmExitPanel->activeSelf());
      EXPECT_FALSE(m.h.game().services().device->quitRequested());
    }
  }
  EXPECT_TRUE(m.h.game().services().device->quitRequested());
}

TEST(Menu, TheHolderGreetsOnlyTheFirstVisitAndShowsResetConsentOnATestDevice) {
  Map m;
  ASSERT_TRUE(m.ok());
  EXPECT_TRUE(m.holder->menuPanel->activeSelf());
  auto* reset = m.holder->resetConsentButton.get();
  std::string id = m.h.game().services().device->deviceUniqueId();
  std::string shouted = id;
  // The cast to unsigned char is needed because toupper is undefined for negative char values. The
  // upper-case copy shows that the id is matched regardless of case.
  std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  struct Case {
    bool debug;
    std::string ids;
    bool shown;
  };
  // A debug build shows the button without a listed id. Otherwise the device's id must be in the
  // comma-separated list, where spaces around an entry are ignored.
  for (const auto& c : {Case{true, "", true}, Case{false, "", false},
                        Case{false, "a, " + shouted + " ,b", true}, Case{false, "a,b", false}}) {
    SCOPED_TRACE(c.ids);
    m.app->isDebugBuild = c.debug;
    m.app->TAGsManager()->defaultValues[std::string(TAGsManager::feature_ADsTestDeviceIDs)] = c.ids;
    // Awake is called by hand so that the holder decides again from the values just set.
    m.holder->Awake();
    EXPECT_EQ(reset->activeSelf(), c.shown);
  }
  m.app->firstOpenMenu = false;  // as after a location
  m.holder->Awake();
  EXPECT_FALSE(m.holder->menuPanel->activeSelf());
}

}  // namespace
}  // namespace hr
