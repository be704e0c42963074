/*
 * Drives the location buttons of the map inside a whole game run by the harness. Each test builds
 * a Map, which brings the game to the map scene and collects the first four buttons. It then
 * writes preferences or app state, has the buttons recompute themselves through Refresh,
 * UpdateLevelState or a few frames, and reads the buttons, the log or the scene name. Tests that
 * tap a button go on to check which scene or dialog follows.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/DialogPanelManager.h"
#include "meta/SelectLevel.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// In the order of Map::buttons, whose entry 0 is Level1Button; used only to name the location in a
// failure message.
const char* const kLocations[] = {"Attic", "Library", "Garden", "Bridge"};

// The buttons are plain pointers into the map scene and belong to it, so they are not to be used
// once a tap has led to another scene.
struct Map {
  test::GameHarness h;
  AppController* app = nullptr;
  std::vector<SelectLevel*> buttons;

  Map() {
    // A failed start leaves app null and buttons empty. A constructor cannot use ASSERT, so each
    // test has to check one of the two first.
    if (!h.ok() || !h.ToTheMap()) return;
    h.Step(2);
    app = AppController::Instance.get();
    auto* all = SceneObject::Find("SelectLevels");
    // A button that is not found is skipped, which would shift the later ones; the tests' check
    // for exactly four catches that.
    for (int n = 1; n <= 4 && all; ++n)
      if (auto* o = all->FindChild("Level" + std::to_string(n) + "Button"))
        buttons.push_back(o->GetComponent<SelectLevel>());
  }
  Preferences& prefs() { return h.game().prefs(); }
  // Applies changed preferences to the four buttons at once, without running a frame.
  void Refresh() {
    for (auto* b : buttons) b->UpdateLevelState();
  }
};

// O open and shown, C closed and shown, o open but hidden, c closed and hidden; * the pointer.
struct Row {
  const char* what;
  bool route;
  const char* step;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, float>> stars;
  std::vector<std::pair<std::string, int>> ints;
  // Keys deleted after the step is set, to take back what setting the step may have written.
  std::vector<std::string> removed;
  const char* state;
  const char* pointer;
};

TEST(LocationButtons, OpenClosedHiddenAndPointedAtFromProgressRouteAndFlags) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  // Flags as an example: "true" opens the Garden, "false" hides the Bridge, and "maybe" leaves the
  // Library closed but shown, as if there were no flag, hence OCOc. With a route, 1.1 stars in the
  // Attic open the Library and move the pointer there, while 0.5 leave the pointer on the Attic.
  const Row rows[] = {
      {"no route, fresh game", false, "", {}, {}, {}, {}, "OCCC", "*..."},
      {"no route, second location reached",
       false,
       "",
       {},
       {},
       {{"MaxPlayedLevel", 3}},
       {},
       "OOCC",
       "*..."},
      {"no route, finished with no stars",
       false,
       "",
       {},
       {{"Stars_LGarden", 0}},
       {},
       {},
       "OCOC",
       "*..."},
      {"no route, unlocked on the shelf",
       false,
       "",
       {},
       {},
       {{"location_Bridge_unlocked", 1}},
       {},
       "OCCO",
       "*..."},
      {"no route, shown and hidden by flags",
       false,
       "",
       {{"showOnMapGarden", "true"}, {"showOnMapBridge", "false"}, {"showOnMapLibrary", "maybe"}},
       {},
       {},
       {},
       "OCOc",
       "*..."},
      {"route, first step", true, "attic", {}, {}, {}, {}, "Occc", "*..."},
      {"route, second step with the stars",
       true,
       "library",
       {},
       {{"Stars_LAttic", 1.1f}},
       {},
       {},
       "OOCC",
       ".*.."},
      {"route, second step short of stars",
       true,
       "library",
       {},
       {{"Stars_LAttic", 0.5f}},
       {},
       {"showOnMapLibrary"},
       "OCCC",
       "*..."},
      {"route, the route shows a location short of stars",
       true,
       "library",
       {},
       {{"Stars_LAttic", 0.5f}},
       {},
       {},
       "OOCC",
       "*..."},
      {"route, shelf unlock still needs the stars",
       true,
       "library",
       {},
       {{"Stars_LAttic", 0.5f}},
       {{"location_Library_unlocked", 1}},
       {"showOnMapLibrary"},
       "OCCC",
       "*..."},
  };
  for (const Row& row : rows) {
    // All rows share one map, so a flag such as location_Bridge_unlocked would otherwise carry
    // over into the next row.
    m.prefs().DeleteAll();
    for (auto& [k, v] : row.texts) m.prefs().SetString(k, v);
    for (auto& [k, v] : row.stars) m.prefs().SetFloat(k, v);
    for (auto& [k, v] : row.ints) m.prefs().SetInt(k, v);
    m.app->ResetProgress();
    m.app->hasRoute = row.route;
    if (row.route) m.app->CurrentStep(row.step);
    // Has to follow CurrentStep: the two rows with 0.5 stars and no shelf unlock differ only in
    // this deletion, and the Library is closed with it and open without it.
    for (auto& k : row.removed) m.prefs().DeleteKey(k);
    m.Refresh();
    for (size_t i = 0; i < 4; ++i) {
      SelectLevel& b = *m.buttons[i];
      char want = row.state[i];
      std::string where = std::string(row.what) + ": " + kLocations[i];
      // The letter tells open from closed, its case tells shown from hidden: c is closed and
      // hidden.
      EXPECT_EQ(b.levelIsClosed, want == 'C' || want == 'c') << where;
      EXPECT_EQ(b.gameObject().activeSelf(), want == 'O' || want == 'C') << where;
      EXPECT_EQ(b.lockImage->activeSelf(), b.levelIsClosed) << where;
      EXPECT_EQ(b.backImage->activeSelf(), !b.levelIsClosed) << where;
      EXPECT_EQ(b.whiteBackground->activeSelf(), row.pointer[i] == '*') << where;
    }
  }
  // Leaves the route on whichever row ends the table.
  m.app->hasRoute = true;
}

TEST(LocationButtons, StarsMasteredBadgeAndCounters) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  struct StarsRow {
    float stars;
    std::vector<float> fills;
    bool mastered;
  };
  // Slot i is filled with the stars minus i, kept within 0 and 1: 3.4 gives three full slots, then
  // 0.4 and 0. A negative value counts as none, and 4.99 is not yet mastered.
  const StarsRow rows[] = {{-1, {0, 0, 0, 0, 0}, false},
                           {0.5f, {0.5f, 0, 0, 0, 0}, false},
                           {3.4f, {1, 1, 1, 0.4f, 0}, false},
                           {4.99f, {1, 1, 1, 1, 0.99f}, false},
                           {5, {1, 1, 1, 1, 1}, true}};
  SelectLevel& attic = *m.buttons[0];
  for (const auto& row : rows) {
    m.prefs().SetFloat("Stars_LAttic", row.stars);
    // Both start from the look of a location not mastered, so the row with 5 stars passes only if
    // UpdateLevelState itself switches them.
    attic.masteredLevel->SetActive(false);
    attic.nameText->SetActive(true);
    attic.UpdateLevelState();
    for (size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(attic.stars[i]->fillAmount, row.fills[i], 1e-4) << row.stars << " slot " << i;
    EXPECT_EQ(attic.starsImage->activeSelf(), !row.mastered) << row.stars;
    EXPECT_EQ(attic.masteredLevel->activeSelf(), row.mastered) << row.stars;
    EXPECT_EQ(attic.nameText->activeSelf(), !row.mastered) << row.stars;
  }

  auto count = [&](SelectLevel& b) { return b.countText->GetComponent<Text>()->text; };
  m.prefs().SetInt("MaxPlayedItemsCount_Attic", 30);
  m.prefs().SetInt("PlayedItemsCount_Attic", 7);
  attic.UpdateLevelState();
  EXPECT_EQ(count(attic), "7/30");
  // More items played than the maximum are capped: 40 of 30 reads 30/30. A maximum of 999 blanks
  // the text.
  m.prefs().SetInt("PlayedItemsCount_Attic", 40);
  attic.UpdateLevelState();
  EXPECT_EQ(count(attic), "30/30");
  m.prefs().SetInt("MaxPlayedItemsCount_Attic", 999);
  attic.UpdateLevelState();
  EXPECT_EQ(count(attic), "");

  // A bridge has no end screen: no stars, no counter.
  SelectLevel& bridge = *m.buttons[3];
  // Opened by its flag, so that the missing stars and counter cannot be put down to a closed
  // location.
  m.prefs().SetString("showOnMapBridge", "true");
  m.prefs().SetFloat("Stars_LBridge", 3);
  bridge.UpdateLevelState();
  EXPECT_FALSE(bridge.levelIsClosed);
  EXPECT_FALSE(bridge.starsImage->activeSelf());
  EXPECT_FALSE(bridge.countText->activeSelf());
}

// Stars earned show on the location buttons; the map carries no total that nothing would count.
TEST(LocationButtons, TheMapShowsNoStarTotalThatStaysAtZero) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  // With stars stored, a visible text of exactly "0" would be a total that ignores them.
  m.prefs().SetFloat("Stars_LAttic", 3);
  m.prefs().SetInt("FindGameAttic", 1);
  m.Refresh();
  m.h.Step(2);
  for (auto* text : SceneObject::FindObjectsOfType<Text>())
    if (text->gameObject().activeInHierarchy())
      EXPECT_NE(text->text, "0") << text->gameObject().path();
}

TEST(LocationButtons, BunchMembersStayHiddenAndOpenAllOpensTheRest) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  m.prefs().SetString("showOnMapGarden", "true");
  m.prefs().DeleteKey("showOnMapLibrary");
  m.prefs().DeleteKey("showOnMapBridge");
  // Being in a bunch outweighs the rest: the button stays hidden after a refresh, even once all
  // levels are open.
  m.buttons[1]->levelInBunch = true;
  m.Refresh();
  EXPECT_FALSE(m.buttons[1]->gameObject().activeSelf());
  ASSERT_TRUE(m.buttons[3]->levelIsClosed);
  // No Refresh follows here: the button has to notice the switch by itself within two frames.
  m.app->openAllLevels = true;
  m.h.Step(2);
  EXPECT_FALSE(m.buttons[3]->levelIsClosed);
  EXPECT_FALSE(m.buttons[3]->lockImage->activeSelf());
  m.Refresh();
  EXPECT_FALSE(m.buttons[1]->gameObject().activeSelf());
}

TEST(LocationButtons, AClosedTapSaysLockedAndAnOpenTapGoesToTheLocation) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  m.prefs().DeleteKey("showOnMapBridge");
  m.Refresh();
  ASSERT_TRUE(m.buttons[3]->levelIsClosed);
  ASSERT_TRUE(m.h.Tap(m.buttons[3]->gameObject()));
  m.h.Step(3);
  auto* box = SceneObject::FindObjectOfType<DialogPanelManager>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(m.h.log().Contains("SelectLevel : level is closed"));
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
  // The message is dismissed and given time to go, so that the next tap reaches a button.
  box->OkButton();
  m.h.Step(30);

  // A location played before, off the route's current step: a replay.
  m.prefs().SetInt("FindGameAttic", 1);
  m.prefs().SetFloat("Stars_LAttic", 1.1f);
  // The route now asks for the Library, which makes a tap on the Attic a replay that sets
  // forceLoadMap.
  m.app->CurrentStep("library");
  m.Refresh();
  ASSERT_TRUE(m.h.Tap(m.buttons[0]->gameObject()));
  EXPECT_TRUE(m.app->forceLoadMap);
  EXPECT_TRUE(m.h.log().Contains("Log Event ReplayLevel"));
  EXPECT_TRUE(m.h.log().Contains("{From, Map LevelClick}"));
  EXPECT_TRUE(m.h.StepUntilScene("Attic", 600));
}

// The location the route asks for, played before: neither a replay nor a detour back by the map.
TEST(LocationButtons, TheRoutesOwnLocationIsNoReplayAndNoDetour) {
  Map m;
  ASSERT_EQ(m.buttons.size(), 4u);
  m.app->CurrentStep("library");
  m.prefs().SetInt("FindGameAttic", 1);
  // A pass is stored for the Library too, so only the route's step can keep this tap from counting
  // as a replay.
  m.prefs().SetInt("FindGameLibrary", 1);
  m.prefs().SetFloat("Stars_LAttic", 1.1f);
  m.prefs().SetString("showOnMapLibrary", "true");
  m.Refresh();
  SelectLevel* library = nullptr;
  for (auto* b : m.buttons)
    if (b->currentLevelName == "Library") library = b;
  ASSERT_NE(library, nullptr);
  ASSERT_FALSE(library->levelIsClosed);
  // Drops earlier entries, so the missing ReplayLevel event speaks for this tap alone.
  m.h.log().Clear();
  ASSERT_TRUE(m.h.Tap(library->gameObject()));
  EXPECT_FALSE(m.app->forceLoadMap);
  EXPECT_FALSE(m.h.log().Contains("Log Event ReplayLevel"));
  EXPECT_TRUE(m.h.StepUntilScene("Library", 600));
}

TEST(LocationButtons, ANameThatNamesNoNumberIsLoggedAndDisabled) {
  Map m;
  ASSERT_NE(m.app, nullptr);
  // What is left without the words "Level" and "Button" must be a whole number: 12 and 3 pass, X
  // and 1.5 give no number.
  EXPECT_EQ(SelectLevel::NumberFromName("Level12Button"), 12);
  EXPECT_EQ(SelectLevel::NumberFromName("LevelButtonLevel3"), 3);
  EXPECT_EQ(SelectLevel::NumberFromName("LevelXButton"), std::nullopt);
  EXPECT_EQ(SelectLevel::NumberFromName("Level1.5Button"), std::nullopt);
  auto* parent = SceneObject::Find("SelectLevels");
  auto* bad = SceneObject::Create("LevelXButton", parent);
  auto* button = bad->AddComponent<Button>();
  bad->AddComponent<SelectLevel>();
  // Beyond the catalogue: the map's point of a location still to come stays hidden.
  auto* later = SceneObject::Create("Level20Button", parent);
  later->AddComponent<Button>();
  later->AddComponent<SelectLevel>();
  m.h.Step(2);
  EXPECT_TRUE(m.h.log().Contains(
      LogLevel::Error,
      "'MapCanvas/MapScrollView/SelectLevels/LevelXButton' names no location number"));
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(later->activeSelf());
  // Called directly, past the disabled button: even then no dialog opens and the scene stays.
  bad->GetComponent<SelectLevel>()->OpenSelectedLevel();
  m.h.Step(3);
  EXPECT_EQ(SceneObject::FindObjectOfType<DialogPanelManager>(), nullptr);
  EXPECT_EQ(m.h.sceneName(), "MainMenu");
}

}  // namespace
}  // namespace hr
