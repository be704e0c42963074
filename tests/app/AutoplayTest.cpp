#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "app/Autoplay.h"
#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/base/FileText.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

int Lines(const std::string& out, const std::string& fragment) {
  int n = 0;
  for (size_t at = out.find(fragment); at != std::string::npos; at = out.find(fragment, at + 1))
    ++n;
  return n;
}

// The program plays from an empty data folder and stops by itself, saying what each scene gave.
TEST(Autoplay, PlaysTheRoadFromAnEmptyDataFolderAndStopsAfterTheLocationsAskedFor) {
  test::TempDir data;
  auto r = test::RunProgram({"--headless", "--window", "320x180", "--autoplay", "--max-locations",
                             "2", "--content", test::GameHarness::DemoContent().string(),
                             "--data-dir", data.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Lines(r.out, "autoplay: PreMenu: "), 1) << r.out;
  // The first visit of the map greets with its menu, whose Play goes to the route's location.
  EXPECT_EQ(Lines(r.out, "autoplay: MainMenu: pressed Play on the greeting menu\n"), 1) << r.out;
  EXPECT_EQ(Lines(r.out, "autoplay: MainMenu: tapped Library\n"), 1) << r.out;
  EXPECT_EQ(Lines(r.out, "autoplay: Attic: found 6 listed objects; end screen: score "), 1)
      << r.out;
  // Which of the Library's players moved last (a find or a drag into the repository) depends on
  // when its objects settle; that it was played to its end screen is what counts here.
  EXPECT_EQ(Lines(r.out, "autoplay: Library: "), 1) << r.out;
  EXPECT_EQ(Lines(r.out, "; end screen: score "), 2) << r.out;
  EXPECT_EQ(Lines(r.out, "; Next\n"), 2) << r.out;
  EXPECT_NE(r.out.find("autoplay: stopped after 2 locations"), std::string::npos) << r.out;
  EXPECT_EQ(Lines(r.out, "autoplay: Garden"), 0) << r.out;
}

// Headless, a run depends on its seed and content alone: two runs of the whole route started
// together, racing for the same cores, write the same pictures at the same frames.
TEST(Autoplay, TwoRunsOfTheRouteWithOneSeedAreTheSameFrameForFrame) {
  test::TempDir root;
  std::vector<std::vector<std::string>> runs;
  for (const char* name : {"a", "b"})
    runs.push_back({test::ProgramPath().string(), "--headless", "--autoplay", "--max-locations",
                    "8", "--frames", "54000", "--seed", "7", "--window", "320x180", "--content",
                    test::GameHarness::DemoContent().string(), "--data-dir",
                    (root / name / "data").string(), "--screenshot-every", "45",
                    (root / name / "shots").string()});
  auto results = test::RunTogether(runs, {});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].exitCode, 0) << results[0].out << results[0].err;
  EXPECT_NE(results[0].out.find("autoplay: stopped after 8 locations"), std::string::npos)
      << results[0].out;
  EXPECT_EQ(results[1].out, results[0].out);
  auto shots = [&](const char* name) {
    std::map<std::string, std::string> files;
    for (auto& e : std::filesystem::directory_iterator(root / name / "shots"))
      files[e.path().filename().string()] = ReadFileText(e.path()).value_or("");
    return files;
  };
  const auto a = shots("a"), b = shots("b");
  EXPECT_GT(a.size(), 100u);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (const auto& [file, bytes] : a) {
    auto other = b.find(file);
    ASSERT_NE(other, b.end()) << file;
    if (other->second != bytes && differing++ < 5) ADD_FAILURE() << file << " differs";
  }
  EXPECT_EQ(differing, 0);
}

// A scene nobody plays and nothing moves on ends the run with a reason, after a minute.
TEST(Autoplay, ASceneThatNeverChangesEndsTheRunAfterAMinuteOfGameTime) {
  test::TempDir content;
  content.Write("Scenes/BuildList.json", R"({"scenes": ["PreMenu"]})");
  content.Write("Scenes/PreMenu.json", R"({"objects": [{"name": "Still"}]})");
  test::GameHarness h(content.path(), {"--autoplay"});
  ASSERT_TRUE(h.ok());
  auto* bot = h.game().autoplay();
  ASSERT_NE(bot, nullptr);
  h.Step(int(Autoplay::kStallSeconds * 45) - 10);
  EXPECT_FALSE(bot->finished());
  h.Step(20);
  ASSERT_TRUE(bot->finished());
  EXPECT_EQ(bot->exitCode(), 1);
  EXPECT_TRUE(h.log().Contains(
      "cannot go on: no scene change for a minute of game time in PreMenu (no player for this "
      "scene)"));
}

// Listed objects that cannot be reached are reported instead of waited on for ever.
TEST(Autoplay, ListedObjectsOutOfReachEndTheRunWithNothingToTap) {
  test::GameHarness h({}, {"--autoplay"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.StepUntilScene("Attic", 1500));
  int frames = 0;
  while ((!GameLogicFind::Instance.get() || !GameLogicFind::Instance->logicInitialized) &&
         frames++ < 100)
    h.Step();
  ASSERT_NE(GameLogicFind::Instance.get(), nullptr);
  // The zoom tutorial of the first visit is closed first, by a tap of its own.
  for (frames = 0; SceneObject::Find("ZoomInfoPanel") && frames < 45 * 10; ++frames) h.Step();
  auto* bot = h.game().autoplay();
  const int mapTaps = bot->taps();
  for (auto* item : objects::Raw(GameLogicFind::Instance->activeItems)) item->SetActive(false);
  for (frames = 0; !bot->finished() && frames < 45 * 60; ++frames) h.Step();
  ASSERT_TRUE(bot->finished());
  EXPECT_EQ(bot->exitCode(), 1);
  EXPECT_TRUE(h.log().Contains("cannot go on: nothing to tap: 6 listed name(s)")) << "";
  // Only the hint tutorials' presses of the scope, a task entry and the hint.
  EXPECT_EQ(bot->taps(), mapTaps + 3);
}

// Leaving the harbour offers the hint bonus once: the bot says no, and the way to the map goes on,
// and the bot on to the market.
TEST(Autoplay, DeclinesTheHintOfferOnLeavingTheHarbourAndGoesOnToTheMarket) {
  test::GameHarness h({}, {"--autoplay"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Harbour", "harbour"));
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 45 * 120));
  ASSERT_TRUE(h.StepUntilScene("Market", 45 * 60));
  EXPECT_EQ(h.log().Count("declined the offer InstantHintBonusDialog"), 1);
  EXPECT_FALSE(h.log().Contains("skipped the offer"));
  EXPECT_TRUE(h.log().Contains("Autoplay: MainMenu: tapped Market"));
  EXPECT_FALSE(h.game().autoplay()->finished());
}

// With a play mode set as the map's chooser sets it, the bot plays picture, silhouette and night
// locations to their end screens as it plays words.
TEST(Autoplay, PlaysEachFindModeToItsEndScreenOnceTheModeIsSet) {
  struct Restore {
    ~Restore() { GameSettings::haveModes = false; }
  } restore;
  struct Case {
    GameType mode;
    bool haveModes;
    const char* location;
    const char* step;
  };
  const Case cases[] = {{GameType::FindObjectByImage, false, "Attic", "attic"},
                        {GameType::DarkMode, false, "Attic", "attic"},
                        {GameType::FindObjectByImage, true, "Cellar", "cellar"}};
  test::GameHarness h({}, {"--autoplay", "--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    GameSettings::haveModes = c.haveModes;
    auto* app = AppController::Instance.get();
    app->gameType = c.mode;
    app->CurrentStep(c.step);
    app->MoveToLevel(HelpFunctions::GetSceneIndex(c.location), false, "", true);
    ASSERT_TRUE(h.StepUntilScene(c.location, 600));
    const std::string done = "listed objects; end screen";
    const int before = h.log().Count(done);
    for (int frames = 0; h.log().Count(done) == before && frames < 45 * 90; ++frames) h.Step();
    EXPECT_EQ(h.log().Count(done), before + 1);
    EXPECT_TRUE(h.log().Contains(std::string("Autoplay: ") + c.location + ": found "));
    EXPECT_EQ(GameLogicFind::Instance.get(), nullptr);  // gone on to the map
    ASSERT_FALSE(h.game().autoplay()->finished());
  }
}

// The monkey shakes the road under the sanitizers and still goes on from scene to scene.
TEST(Autoplay, TheMonkeyPlaysTheRoadThroughRandomTapsKeysAndSizes) {
  test::TempDir data;
  auto r = test::RunProgram(
      {"--headless", "--window", "320x180", "--autoplay=monkey", "--seed", "3", "--frames", "2000",
       "--content", test::GameHarness::DemoContent().string(), "--data-dir", data.path().string()},
      290);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // The first visit greets with the menu, whose Play stands for the tap on a location.
  EXPECT_GE(Lines(r.out, "autoplay: MainMenu: tapped ") +
                Lines(r.out, "autoplay: MainMenu: pressed Play on the greeting menu"),
            2)
      << r.out;
  EXPECT_EQ(Lines(r.out, "cannot go on"), 0) << r.out;
  auto at = r.out.find("autoplay: monkey: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  int touches = 0, keys = 0, resizes = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at,
                        "autoplay: monkey: %d random taps and drags, %d keys, %d resizes", &touches,
                        &keys, &resizes),
            3)
      << r.out;
  EXPECT_GT(touches, 50);
  EXPECT_GT(keys, 5);
}

// Shaken or not, a scene that never changes ends the run, the monkey's after three minutes; on
// the way it pressed keys and resized the screen, and the same seed does it all again.
TEST(Autoplay, TheMonkeyStillEndsAStuckSceneAndRepeatsItsSeed) {
  test::TempDir content;
  content.Write("Scenes/BuildList.json", R"({"scenes": ["PreMenu"]})");
  content.Write("Scenes/PreMenu.json", R"({"objects": [{"name": "Still"}]})");
  auto run = [&] {
    test::GameHarness h(content.path(), {"--autoplay=monkey", "--seed", "4"});
    EXPECT_TRUE(h.ok());
    auto* bot = h.game().autoplay();
    std::set<std::pair<float, float>> sizes;
    int keyFrames = 0, frames = 0;
    for (; !bot->finished() && frames < int(Autoplay::kMonkeyStallSeconds * 45) + 45; ++frames) {
      h.Step();
      Vec2 size = Engine::renderer->screenSize();
      sizes.emplace(size.x, size.y);
      keyFrames += Engine::input->anyKeyDown();
    }
    EXPECT_TRUE(bot->finished());
    EXPECT_EQ(bot->exitCode(), 1);
    EXPECT_TRUE(h.log().Contains("cannot go on: no scene change for three minutes of game time"));
    EXPECT_GT(frames, int(Autoplay::kMonkeyStallSeconds * 45) - 10);
    EXPECT_GT(keyFrames, 0);
    EXPECT_GT(sizes.size(), 1u) << "no resize";
    return std::make_pair(bot->randomMoves(), sizes);
  };
  auto first = run();
  EXPECT_GT(first.first, 20);
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace hr
