/*
 * Runs the start and loading screens inside the test process, on a copy of the demo whose two
 * scene files are replaced by plain ones. The PlainScreens fixture prepares that content and a
 * data folder, and Launch starts a game on them with a given remote configuration. Launches within
 * one test share the saved preferences, so a test removes the store where it needs a first launch
 * and lets one game end before it starts the next. Time is counted in frames, and the checks are
 * placed a little before and after the moment when a screen should react.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "scripting/LoadScreenController.h"
#include "scripting/PremenuManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A missing or malformed file makes parse throw, so a broken scene file fails the test at once
// instead of giving an empty scene.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The demo with the plain start and loading screens of tests/app/scenes: the start scene keeps
// the demo's run-long objects and takes the plain screen's own in place of the story panel.
void WritePlainScreens(const test::TempDir& content) {
  // The scenes are rewritten below, so the work is done on a copy and the shared demo content
  // stays as it was.
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  const auto scenes = test::SourceDir() / "tests/app/scenes";
  auto plain = ReadJson(scenes / "PlainPreMenu.json");
  // Names of demo objects to leave out. These two go in any case; the names the plain scene brings
  // are added next, so that a lookup by name cannot meet both a demo object and its replacement.
  std::set<std::string> replaced = {"GameController", "AnimationCanvas"};
  for (const auto& o : plain["objects"]) replaced.insert(o["name"].get<std::string>());
  auto demo = ReadJson(content / "Scenes/PreMenu.json");
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& o : demo["objects"])
    if (!replaced.contains(o["name"].get<std::string>())) objects.push_back(o);
  // The plain objects come after the demo objects that were kept, so the run-long ones stand first
  // in the scene.
  for (const auto& o : plain["objects"]) objects.push_back(o);
  content.Write("Scenes/PreMenu.json", nlohmann::json{{"objects", objects}}.dump(1));
  std::filesystem::copy_file(scenes / "PlainLoadScreen.json", content / "Scenes/LoadScreen.json",
                             std::filesystem::copy_options::overwrite_existing);
}

// Turns seconds into steps at 45 frames a second, rounded to the nearest: 10 s is 450 frames, and
// 0.5 s is 22.5, which becomes 23.
int Frames(float seconds) { return static_cast<int>(seconds * 45.0f + 0.5f); }

// The test framework builds a new fixture for each test, so nothing saved in one test is seen by
// another.
class PlainScreens : public ::testing::Test {
 protected:
  PlainScreens() { WritePlainScreens(content); }

  // The built-in values open the promotion on every launch: these runs switch it off.
  std::unique_ptr<test::GameHarness> Launch(
      const std::string& remote = R"({"showPromo": "false"})") {
    // Written anew at every launch, while the rest of the data folder stays. This is how launches
    // with different settings can share one store.
    auto file = data.Write("remote.json", remote);
    return std::make_unique<test::GameHarness>(
        content.path(), std::vector<std::string>{"--data-dir", data.path().string(),
                                                 "--remote-config", file.string()});
  }

  // Both folders must outlive the games started on them; a game held in a local of the test body
  // is gone before the fixture is.
  test::TempDir content;
  test::TempDir data;
};

TEST_F(PlainScreens, StartScreenTakesATapOnlyAfterItsGuardAndMovesOnByItself) {
  {
    auto h = Launch();
    ASSERT_TRUE(h->ok());
    // Just short of 1.9 s, when the guard must still hold. The tap is then given half a second to
    // take effect before the test concludes that it was ignored rather than remembered.
    h->Step(Frames(1.9f) - 1);
    h->TapScreenCentre();
    h->Step(Frames(0.5f));
    EXPECT_EQ(h->sceneName(), "PreMenu");
    EXPECT_FALSE(PremenuManager::Instance->press);
    h->TapScreenCentre();
    EXPECT_TRUE(PremenuManager::Instance->press);
    // The first location: nothing has been played yet.
    EXPECT_TRUE(h->StepUntilScene("Attic", Frames(10)));
  }
  auto h = Launch();
  ASSERT_TRUE(h->ok());
  // Five frames before the limit the screen must still be there. No tap is sent in this launch, so
  // the later move can only come from the timer.
  h->Step(Frames(GameSettings::timeBeforeClosePremenu) - 5);
  EXPECT_EQ(h->sceneName(), "PreMenu");
  EXPECT_TRUE(h->StepUntilScene("Attic", Frames(10)));
}

// With a setting of 2 the counts run 1, 2, 0: the promotion opens on the launch that finds the
// count already at 2, and the count starts again. With 0 it opens every time, and when it is
// switched off the count just keeps growing.
TEST_F(PlainScreens, LaunchPromotionCountsLaunches) {
  struct Case {
    const char* remote;
    std::vector<int> counts;  // "SessionsFromLastPromo" after each launch; 0 where it opened
    bool tryGuard;
  } cases[] = {
      {R"({"showPromo": "true", "feature_OpensBetweenStartCrossPromo": "2"})",
       {1, 2, 0, 1, 2, 0},
       false},
      {R"({"showPromo": "true", "feature_OpensBetweenStartCrossPromo": "3"})",
       {1, 2, 3, 0, 1, 2, 3, 0},
       false},
      {R"({"showPromo": "true", "feature_OpensBetweenStartCrossPromo": "0"})", {0, 0, 0}, true},
      {R"({"showPromo": "false", "feature_OpensBetweenStartCrossPromo": "0"})", {1, 2, 3}, true},
      // A count that is no whole number leaves the start screen as without the promotion.
      {R"({"showPromo": "true", "feature_OpensBetweenStartCrossPromo": "2.5"})", {1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remote);
    // Without a stored count the case begins as a first launch and does not carry on from the case
    // before.
    std::filesystem::remove(data / "preferences.db");
    for (size_t launch = 0; launch < c.counts.size(); ++launch) {
      SCOPED_TRACE(launch + 1);
      auto h = Launch(c.remote);
      ASSERT_TRUE(h->ok());
      h->Step(2);
      // Reached through its parent, because the panel has to be found when it is inactive as well.
      auto* panel = SceneObject::Find("DialogCanvas")->FindChild("LaunchCrossPromoPanel");
      const bool opened = c.counts[launch] == 0;
      EXPECT_EQ(panel->activeSelf(), opened);
      EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get() == panel, opened);
      // The default of -1 tells a count that was never written from a real 0, which means that the
      // promotion has opened.
      EXPECT_EQ(h->game().prefs().GetInt("SessionsFromLastPromo", -1), c.counts[launch]);
      if (!c.tryGuard) continue;
      // Without the promotion the guard runs: a tap after it moves on.
      h->Step(Frames(2.1f));
      h->TapScreenCentre();
      // The same tap must have no effect while the promotion is open, since the panel holds the
      // start screen.
      EXPECT_EQ(PremenuManager::Instance->press, !opened);
    }
  }
}

TEST_F(PlainScreens, OpenPromotionHoldsTheStartScreenUntilItsContinue) {
  // Its button, and back on the start screen, which acts as the button.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "button");
    std::filesystem::remove(data / "preferences.db");
    auto h = Launch(R"({"showPromo": "true", "feature_OpensBetweenStartCrossPromo": "0"})");
    ASSERT_TRUE(h->ok());
    // Five seconds past the time at which the start screen would leave by itself, which shows that
    // its clock does not run behind the open panel.
    h->Step(Frames(GameSettings::timeBeforeClosePremenu + 5));
    EXPECT_EQ(h->sceneName(), "PreMenu");
    auto* panel = SceneObject::Find("DialogCanvas/LaunchCrossPromoPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
    EXPECT_EQ(panel->FindChild("TopPanel/ThisGame")->GetComponent<Text>()->text, "Hidden Route");
    EXPECT_EQ(panel->FindChild("ContinueButton/Label")->GetComponent<Text>()->text,
              "Continue to play");
    if (byKey) {
      // Press and release are pushed in separate steps, so the game sees the key go down in one
      // frame and up in a later one.
      h->game().input().Push(KeyEvent{Key::Escape, true});
      h->Step();
      h->game().input().Push(KeyEvent{Key::Escape, false});
      h->Step();
    } else {
      ASSERT_TRUE(h->Tap("DialogCanvas/LaunchCrossPromoPanel/ContinueButton"));
    }
    h->Step(Frames(0.5f));
    // Hidden, not destroyed, and the start screen takes taps at once.
    ASSERT_EQ(SceneObject::Find("DialogCanvas")->FindChild("LaunchCrossPromoPanel"), panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
    // The player has already waited at the panel, so the guard does not run a second time after
    // Continue.
    EXPECT_TRUE(PremenuManager::Instance->readyToSkip);
    EXPECT_EQ(h->sceneName(), "PreMenu");
    // Untouched, the start screen moves on by itself once the Continue set its clock going.
    EXPECT_TRUE(h->StepUntilScene("Attic", Frames(GameSettings::timeBeforeClosePremenu + 5)));
  }
}

TEST_F(PlainScreens, LoadingScreenTellsTheStoryOfTheLevelItLoads) {
  auto h = Launch();
  ASSERT_TRUE(h->ok());
  h->Step(2);
  auto& app = *AppController::Instance;
  // The loading screen's own index serves as the level number that means the map, as no level can
  // have it.
  const int self = h->game().scenes().BuildIndexOf("LoadScreen");
  struct Case {
    int level;
    // Level texts are numbered from build index 2: level 5 reads Level3text (5 - 2) and level 2
    // reads Level0text.
    std::string key;
  } cases[] = {{5, "Level3text"}, {2, "Level0text"}, {self, "common_message_end"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Set before the scene is loaded, because the screen picks its story from this value when it
    // starts.
    app.levelToLoad = c.level;
    h->game().scenes().LoadScene("LoadScreen");
    h->Step();
    auto* story = SceneObject::Find("AnimationPanel")->GetComponent<LoadScreenController>();
    EXPECT_EQ(story->textScript, LanguageController::TextOf(c.key));
    // A lookup that merely handed back its key would satisfy the check above, so the text must
    // also differ from the key.
    EXPECT_NE(story->textScript, c.key);
    EXPECT_EQ(SceneObject::Find("Canvas/StoryText")->GetComponent<Text>()->text, story->textScript);
  }
}

TEST_F(PlainScreens, LoadingScreenLoadsOnATapAfterItsGuardOrAfterTwentySeconds) {
  auto h = Launch();
  ASSERT_TRUE(h->ok());
  h->Step(2);
  auto& app = *AppController::Instance;
  const int self = h->game().scenes().BuildIndexOf("LoadScreen");
  auto open = [&](int level) {
    app.levelToLoad = level;
    h->game().scenes().LoadScene("LoadScreen");
    h->Step();
  };
  // A tap: at once to the level, or to the map through the controller.
  open(5);
  // The tap at 1.5 s falls within the guard and is ignored; 0.6 s more brings the screen to 2.1 s,
  // when a tap is taken.
  h->Step(Frames(1.5f));
  h->TapScreenCentre();
  EXPECT_EQ(h->sceneName(), "LoadScreen");
  h->Step(Frames(0.6f));
  h->TapScreenCentre();
  // Three frames leave no room for a detour: the level has to be loaded straight from the tap.
  EXPECT_TRUE(h->StepUntilScene("Bridge", 3));
  open(self);
  h->Step(Frames(2.1f));
  h->TapScreenCentre();
  EXPECT_TRUE(h->StepUntilScene("MainMenu", Frames(10)));
  // Going through the controller leaves the map's index, 1, in levelToLoad. The timer loads the
  // map directly and leaves the value alone, so the last check of this test expects it unchanged.
  EXPECT_EQ(app.levelToLoad, 1);
  // The timer: the level, or the map loaded directly.
  open(5);
  h->Step(Frames(LoadScreenController::kOpenLevelSeconds) - 5);
  EXPECT_EQ(h->sceneName(), "LoadScreen");
  // The wait began five frames early, so 15 frames leave about ten for the timer to fire and the
  // scene to change.
  EXPECT_TRUE(h->StepUntilScene("Bridge", 15));
  open(self);
  h->Step(Frames(LoadScreenController::kOpenLevelSeconds) - 5);
  EXPECT_EQ(h->sceneName(), "LoadScreen");
  EXPECT_TRUE(h->StepUntilScene("MainMenu", 15));
  EXPECT_EQ(app.levelToLoad, self);
}

}  // namespace
}  // namespace hr
