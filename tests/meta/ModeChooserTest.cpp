#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/DialogPanelManager.h"
#include "core/GameSettings.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "hud/GameButtonsPanel.h"
#include "meta/ChooseModePanel.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/MenuButtons.h"
#include "meta/ModeButtonController.h"
#include "meta/SelectLevel.h"
#include "meta/StandItemController.h"
#include "meta/StandRowManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Play modes are off in this build: each test switches them on for its own run.
struct ModesOn {
  ModesOn() { GameSettings::haveModes = true; }
  ~ModesOn() { GameSettings::haveModes = false; }
};

std::string TextOf(const Handle<Text>& t) { return t.get() ? t->text : "<no text>"; }

bool Shown(const Handle<SceneObject>& o) { return o.get() && o->activeSelf(); }

// The map with play modes on and the demo's chooser on its "DialogCanvas".
struct ChooserMap {
  ModesOn modes;
  test::GameHarness h;
  AppController* app = nullptr;
  ChooseModePanel* chooser = nullptr;

  ChooserMap() {
    if (!h.ok() || !h.ToTheMap()) return;
    app = AppController::Instance.get();
    auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
    if (holder && holder->modePanel.get())
      chooser = holder->modePanel->GetComponent<ChooseModePanel>();
  }
  bool ok() const { return app && chooser; }
  Preferences& prefs() { return h.game().prefs(); }
  // The route at `step`, the attic holding `atticStars` (below 0: never finished).
  void Progress(const std::string& step, float atticStars) {
    if (atticStars < 0)
      prefs().DeleteKey("Stars_LAttic");
    else
      prefs().SetFloat("Stars_LAttic", atticStars);
    app->CurrentStep(step);
  }
  ModeButtonController& Button(GameType type) {
    switch (type) {
      case GameType::FindObjectByImage: return *chooser->contourMode.get();
      case GameType::Difference: return *chooser->differenceMode.get();
      case GameType::DarkMode: return *chooser->darkMode.get();
      case GameType::Puzzle: return *chooser->puzzleMode.get();
      default: return *chooser->standardMode.get();
    }
  }
  // The message box the chooser opened, closed again; empty when none opened.
  std::string TakeMessage() {
    auto* box = SceneObject::FindObjectOfType<DialogPanelManager>();
    if (!box) return {};
    std::string text = TextOf(box->bigTextText);
    box->OkButton();
    h.Step(30);
    return text;
  }
};

TEST(ModeChooser, StarsShowAsAPercentOfTheMostAndFillTheStarsInOrder) {
  ChooserMap m;
  ASSERT_TRUE(m.ok());
  ASSERT_EQ(m.chooser->stars.size(), 5u);
  struct Row {
    float stars;  // below 0: never finished
    const char* percent;
    float fills[5];
  };
  const Row rows[] = {
      {-1, "0%", {0, 0, 0, 0, 0}},       {0, "0%", {0, 0, 0, 0, 0}},
      {0.1f, "2%", {0.1f, 0, 0, 0, 0}},  {1, "20%", {1, 0, 0, 0, 0}},
      {2.5f, "50%", {1, 1, 0.5f, 0, 0}}, {3, "60%", {1, 1, 1, 0, 0}},
      {3.7f, "74%", {1, 1, 1, 0.7f, 0}}, {4.9f, "98%", {1, 1, 1, 1, 0.9f}},
      {5, "100%", {1, 1, 1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stars);
    // Every image full beforehand: a location with fewer stars empties them.
    for (auto& star : m.chooser->stars) star->fillAmount = 1;
    m.Progress("attic", r.stars);
    m.chooser->OpenPanelForLocation("Attic", GameType::FindObject);
    EXPECT_EQ(TextOf(m.chooser->percentText), r.percent);
    for (size_t k = 0; k < 5; ++k)
      EXPECT_NEAR(m.chooser->stars[k]->fillAmount, r.fills[k], 1e-4) << "star " << k;
  }
  m.h.Step(2);
  EXPECT_TRUE(m.chooser->gameObject().activeInHierarchy());
  EXPECT_EQ(TextOf(m.chooser->locationNameText), LanguageController::TextOf("location_attic"));
  EXPECT_EQ(m.chooser->backgroundImage->sprite.get(), m.chooser->locationImages[0].get());
}

TEST(ModeChooser, ArrowsLeadOnlyToALocationThatExistsAndThatTheRouteAndItsStarsAllow) {
  ChooserMap m;
  ASSERT_TRUE(m.ok());
  struct Row {
    const char* what;
    const char* step;
    float atticStars;
    const char* opened;
    const char* shown;  // after opening
    bool previous, next;
    const char* afterNext;  // after a press on the next arrow
  };
  const Row rows[] = {
      {"first location, the next one reached", "library", 1.1f, "Attic", "Attic", false, true,
       "Library"},
      {"the next one held back by the attic's stars", "library", 0.5f, "Attic", "Attic", false,
       false, "Attic"},
      {"a location the stars hold back shows the one before", "library", 0.5f, "Library", "Attic",
       false, false, "Attic"},
      {"the next one's first step still ahead", "attic", 4, "Attic", "Attic", false, false,
       "Attic"},
      {"last location", "routeEnded", 4, "Cellar", "Cellar", true, false, "Cellar"},
      {"in the middle after the route", "routeEnded", 4, "Kitchen", "Kitchen", true, true,
       "Harbour"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m.Progress(r.step, r.atticStars);
    m.chooser->OpenPanelForLocation(r.opened, GameType::FindObject);
    EXPECT_EQ(m.chooser->currentLevelName, r.shown);
    Button& previous = *m.chooser->previousButton.get();
    Button& next = *m.chooser->nextButton.get();
    EXPECT_EQ(previous.interactable, r.previous);
    EXPECT_EQ(next.interactable, r.next);
    auto* nextLook = next.gameObject().GetComponent<UIImage>();
    EXPECT_EQ(nextLook->sprite.get(),
              (r.next ? m.chooser->activeRight : m.chooser->emptyRight).get());
    EXPECT_EQ(previous.gameObject().GetComponent<UIImage>()->sprite.get(),
              (r.previous ? m.chooser->activeLeft : m.chooser->emptyLeft).get());
    // Keys or a late tap may still press an unusable arrow: it leads nowhere.
    m.chooser->NextLocation();
    EXPECT_EQ(m.chooser->currentLevelName, r.afterNext);
    int index = m.app->GetIndexByLevelName(r.afterNext);
    EXPECT_EQ(m.chooser->currentLevelIndex, index);
    EXPECT_EQ(m.chooser->backgroundImage->sprite.get(),
              m.chooser->locationImages[size_t(index)].get());
  }
  // Back from the second location to the first, whose previous arrow is then unusable.
  m.Progress("library", 1.1f);
  m.chooser->OpenPanelForLocation("Library", GameType::FindObject);
  ASSERT_EQ(m.chooser->currentLevelName, "Library");
  m.chooser->PreviousLocation();
  EXPECT_EQ(m.chooser->currentLevelName, "Attic");
  EXPECT_FALSE(m.chooser->previousButton->interactable);
  m.chooser->PreviousLocation();
  EXPECT_EQ(m.chooser->currentLevelIndex, 0);
}

TEST(ModeChooser, OtherModesWaitForAPassByListAndAModeNeverTriedIsMarked) {
  ChooserMap m;
  ASSERT_TRUE(m.ok());
  m.Progress("attic", -1);
  // Night preselected on a location never played by list (no count, or an unlocked list mode
  // with no pass): the message, and the list stays.
  for (bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked ? "list mode unlocked" : "no list count");
    if (unlocked) m.prefs().SetInt("Attic_modeFindObject", 0);
    m.chooser->OpenPanelForLocation("Attic", GameType::DarkMode);
    m.h.Step(3);
    EXPECT_EQ(m.TakeMessage(), LanguageController::TextOf(ChooseModePanel::kPlayByListFirst));
    EXPECT_EQ(m.chooser->currentMode.get(), m.chooser->standardMode.get());
    EXPECT_EQ(TextOf(m.chooser->modeDescriptionText), LanguageController::TextOf("List"));
    EXPECT_TRUE(Shown(m.chooser->standardMode->background));
    EXPECT_FALSE(Shown(m.chooser->darkMode->background));
  }

  m.prefs().SetInt("Attic_modeFindObject", 1);
  m.prefs().SetInt("Attic_modeDarkMode", 0);
  m.prefs().SetInt("Attic_modeDifference", 2);
  m.prefs().DeleteKey("Attic_modePuzzle");
  m.prefs().SetInt("Attic_modeFindObjectByImage", -1);
  m.chooser->OpenPanelForLocation("Attic", GameType::DarkMode);
  m.h.Step(3);
  EXPECT_EQ(m.TakeMessage(), "");
  EXPECT_EQ(m.chooser->currentMode.get(), m.chooser->darkMode.get());
  EXPECT_EQ(TextOf(m.chooser->modeDescriptionText), LanguageController::TextOf("Night"));
  ModeButtonController& night = m.Button(GameType::DarkMode);
  EXPECT_TRUE(Shown(night.background));
  EXPECT_EQ(night.buttonImage->sprite.get(), night.selectedSprite.get());
  ModeButtonController& list = m.Button(GameType::FindObject);
  EXPECT_FALSE(Shown(list.background));
  EXPECT_EQ(list.buttonImage->sprite.get(), list.nonselectedSprite.get());
  // The mark of a mode never tried: exactly no pass yet, never on the list itself.
  const std::pair<GameType, bool> marks[] = {{GameType::FindObject, false},
                                             {GameType::FindObjectByImage, false},
                                             {GameType::Difference, false},
                                             {GameType::DarkMode, true},
                                             {GameType::Puzzle, false}};
  m.prefs().SetInt("Attic_modeFindObject", 0);
  m.chooser->SetCurrentMode(GameType::Puzzle);
  for (auto [type, marked] : marks) {
    SCOPED_TRACE(int(type));
    EXPECT_EQ(Shown(m.Button(type).x3starsImage), marked);
    EXPECT_FALSE(Shown(m.Button(type).lockPanel));
    EXPECT_FALSE(Shown(m.Button(type).lockImage));
  }
  // Pairs has no button: nothing changes.
  m.chooser->SetCurrentMode(GameType::Pair);
  EXPECT_EQ(m.chooser->currentMode.get(), m.chooser->puzzleMode.get());
  EXPECT_EQ(TextOf(m.chooser->modeDescriptionText), LanguageController::TextOf("Puzzle"));
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
}

TEST(ModeChooser, AButtonStartsOneLoadAndALoadTheControllerRefusedLeavesItFree) {
  ChooserMap m;
  ASSERT_TRUE(m.ok());
  m.Progress("attic", 1);
  m.prefs().SetInt("Attic_modeFindObject", 1);
  m.chooser->OpenPanelForLocation("Attic", GameType::DarkMode);
  m.h.Step(3);
  ModeButtonController& night = m.Button(GameType::DarkMode);
  ASSERT_EQ(m.chooser->currentMode.get(), &night);
  // Another change is loading: the controller refuses this one.
  m.app->MoveToLevel(1, false, "", true);
  ASSERT_TRUE(m.app->loadSceneInProgress);
  m.chooser->PlayButton();
  EXPECT_FALSE(night.loadingInProcess);
  EXPECT_EQ(m.app->LevelToLoad(), 1);
  m.app->BreakLoadingLevel();
  // Once it broke off, the same button takes the player in, in its mode.
  m.chooser->PlayButton();
  EXPECT_TRUE(night.loadingInProcess);
  EXPECT_TRUE(m.app->loadSceneInProgress);
  EXPECT_EQ(m.app->LevelToLoad(), 2);
  EXPECT_EQ(m.app->gameType, GameType::DarkMode);
  // A second press while that load runs, or after it broke off, asks for nothing more.
  m.app->BreakLoadingLevel();
  night.OpenSelectedLevel();
  EXPECT_FALSE(m.app->loadSceneInProgress);
  // The list's own button is another button: its tap on the current list starts its load.
  m.chooser->StandardModeButton();
  ASSERT_EQ(m.chooser->currentMode.get(), m.chooser->standardMode.get());
  EXPECT_FALSE(m.app->loadSceneInProgress) << "a tap that only selects loads nothing";
  m.chooser->StandardModeButton();
  EXPECT_TRUE(m.chooser->standardMode->loadingInProcess);
  EXPECT_EQ(m.app->gameType, GameType::FindObject);
  EXPECT_TRUE(m.h.StepUntilScene("Attic", 900));
}

TEST(ModeChooser, ALocationButtonAndTheShelfOpenItOnceTheFirstLocationWasPlayedByList) {
  ChooserMap m;
  ASSERT_TRUE(m.ok());
  m.h.Step(2);
  auto button = [](const std::string& name) -> SelectLevel* {
    for (auto* b : SceneObject::FindObjectsOfType<SelectLevel>())
      if (b->currentLevelName == name) {
        b->UpdateLevelState();
        return b;
      }
    return nullptr;
  };
  auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  auto* keys = KeyInputManager::Instance.get();
  ASSERT_TRUE(button("Library") && button("Attic") && holder->standPanel.get() && keys);
  auto closeChooser = [&] {
    keys->DeactivateDialog(&m.chooser->gameObject(), false);
    m.h.Step(30);
  };

  // Past the first step a location button gives the choice, with the list preselected.
  m.Progress("library", 1.1f);
  m.app->CurrentStepIndex(m.app->GetRouteIndexByStep("library"));
  button("Library")->OpenSelectedLevel();
  ASSERT_TRUE(m.chooser->gameObject().activeSelf());
  EXPECT_EQ(m.chooser->currentLevelName, "Library");
  EXPECT_EQ(m.chooser->currentMode.get(), m.chooser->standardMode.get());
  EXPECT_FALSE(m.app->loadSceneInProgress);
  EXPECT_FALSE(m.app->forceLoadMap);
  closeChooser();

  // The shelf gives way to the chooser; a timed item keeps its time for the run.
  m.prefs().DeleteKey("timer");
  keys->ActivateDialog(holder->standPanel.get());
  m.h.Step(30);
  StandItemController* timed = nullptr;
  for (auto* i : holder->standPanel->GetComponentsInChildren<StandItemController>(true))
    if (i->levelName == "Attic" && !i->locked) timed = i;
  ASSERT_NE(timed, nullptr);
  timed->time = 90;
  timed->LoadLevelWithTimer();
  m.h.Step(30);
  EXPECT_FALSE(holder->standPanel->activeSelf());
  EXPECT_TRUE(m.chooser->gameObject().activeSelf());
  EXPECT_EQ(m.chooser->currentLevelName, "Attic");
  EXPECT_EQ(m.prefs().GetInt("timer", 0), 90);
  EXPECT_EQ(SceneObject::Find("StandConfirmDialog"), nullptr);
  EXPECT_FALSE(m.app->loadSceneInProgress);
  closeChooser();
  m.prefs().DeleteKey("timer");
  auto* row = timed->gameObject().parent()->GetComponent<StandRowManager>();
  ASSERT_NE(row, nullptr);
  row->LoadLevel();
  m.h.Step(3);
  EXPECT_TRUE(m.chooser->gameObject().activeSelf());
  EXPECT_FALSE(m.prefs().HasKey("timer"));
  EXPECT_FALSE(m.app->loadSceneInProgress);
  closeChooser();

  // At the first step a location never passed is played by list straight away.
  m.Progress("attic", -1);
  m.app->CurrentStepIndex(0);
  m.prefs().DeleteKey("FindGameAttic");
  button("Attic")->OpenSelectedLevel();
  EXPECT_FALSE(m.chooser->gameObject().activeSelf());
  EXPECT_TRUE(m.app->loadSceneInProgress);
  EXPECT_TRUE(m.h.StepUntilScene("Attic", 900));
}

TEST(ModeChooser, ThePlayButtonOpensItPastTheFirstLocationAndReplayOpensItInALocation) {
  {
    ChooserMap m;
    ASSERT_TRUE(m.ok());
    MenuButtons* play = SceneObject::Find("MenuCanvas/PlayButton")->GetComponent<MenuButtons>();
    m.app->firstOpenMenu = false;
    m.Progress("library", 1.1f);
    play->PlayButton();
    EXPECT_TRUE(m.chooser->gameObject().activeSelf());
    EXPECT_EQ(m.chooser->currentLevelName, "Library");
    EXPECT_EQ(m.chooser->currentMode.get(), m.chooser->standardMode.get());
    EXPECT_FALSE(m.app->loadSceneInProgress);
    // At the first step, once its location was passed: the choice for it.
    m.chooser->gameObject().SetActive(false);
    m.Progress("attic", 1.1f);
    m.prefs().SetInt("FindGameAttic", 1);
    play->PlayButton();
    EXPECT_TRUE(m.chooser->gameObject().activeSelf());
    EXPECT_EQ(m.chooser->currentLevelName, "Attic");
    EXPECT_FALSE(m.app->loadSceneInProgress);
    // The first location never played: straight in, no choice.
    m.chooser->gameObject().SetActive(false);
    m.Progress("attic", -1);
    m.prefs().DeleteKey("FindGameAttic");
    play->PlayButton();
    EXPECT_FALSE(m.chooser->gameObject().activeSelf());
    EXPECT_TRUE(m.app->loadSceneInProgress);
    EXPECT_TRUE(m.h.StepUntilScene("Attic", 900));
  }
  ModesOn modes;
  test::GameHarness h;
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Attic", "attic"));
  auto* panel = GameButtonsPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  auto* chooser =
      panel->modePanel.get() ? panel->modePanel->GetComponent<ChooseModePanel>() : nullptr;
  ASSERT_NE(chooser, nullptr);
  panel->Replay();
  h.Step(3);
  EXPECT_TRUE(chooser->gameObject().activeInHierarchy());
  EXPECT_EQ(chooser->currentLevelName, "Attic");
  EXPECT_FALSE(h.log().Contains("no play-mode chooser"));
  // Its close control inside a location goes to the map.
  chooser->CloseInGame();
  EXPECT_TRUE(h.StepUntilScene("MainMenu", 900));
}

}  // namespace
}  // namespace hr
