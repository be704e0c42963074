#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "scripting/LoadSceneAnimationController.h"
#include "tests/scripting/StoryFixture.h"

namespace hr {
namespace {

// The end of a story with no elements left, on the scene the test entered.
class StoryEndTest : public ::testing::Test {
 protected:
  LoadSceneAnimationController& Player(const std::string& scriptName = {}) {
    auto* player =
        SceneObject::Create("Player", nullptr, true)->AddComponent<LoadSceneAnimationController>();
    player->scriptName = scriptName;
    return *player;
  }
  void End(LoadSceneAnimationController& player) {
    player.CheckForEndOfAllAnimations();
    story.Step(3);
  }

  test::ScriptDisk disk;
  test::StoryRun story{disk};
  LogCapture log;
};

// With the map skipped, the start screen's story goes on to the first location while the furthest
// reached is below it, else to the next location; the route's location name then decides.
TEST_F(StoryEndTest, TheStartScreenGoesOnToTheFirstLocationOrTheFurthestReached) {
  struct Case {
    int maxPlayed;
    bool first;
  } cases[] = {{0, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxPlayed);
    test::ScriptDisk d;
    test::StoryRun s{d};
    if (c.maxPlayed) d.prefs.SetInt("MaxPlayedLevel", c.maxPlayed);
    auto& app = s.Start();
    ASSERT_TRUE(app.IsSkipMap());
    s.Enter("PreMenu");
    LogCapture seen;
    auto* player =
        SceneObject::Create("Player", nullptr, true)->AddComponent<LoadSceneAnimationController>();
    player->CheckForEndOfAllAnimations();
    s.Step(3);
    EXPECT_EQ(seen.Count("Load first level"), c.first ? 1 : 0);
    EXPECT_EQ(app.LevelToLoad(), 2);
  }
}

TEST_F(StoryEndTest, OnTheMapAnUnnamedStoryEndsAsThePreScript) {
  story.Start();
  story.Enter("MainMenu");
  End(Player());
  EXPECT_TRUE(log.Contains("event: didScriptFinished, actor: _preScript"));
  End(Player("mapStar"));
  EXPECT_TRUE(log.Contains("event: didScriptFinished, actor: mapStar"));
}

}  // namespace
}  // namespace hr
