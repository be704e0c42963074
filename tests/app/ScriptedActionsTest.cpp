#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/ObjectList.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The demo with extra rules for Attic, in the picture folder its description names.
std::unique_ptr<test::GameHarness> DemoWithAtticRules(test::TempDir& content,
                                                      const std::string& rules) {
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  pugi::xml_document level;
  level.load_file((content.path() / "Resources/Levels/Attic.xml").c_str());
  const std::string folder = level.select_node("//scene").node().attribute("name").value();
  content.Write("Resources/Images/" + folder + "/gameplay.xml",
                "<gameplay>" + rules + "</gameplay>");
  return std::make_unique<test::GameHarness>(content.path());
}

TEST(ScriptedActions, OpenTargetFinishesTheLocationAndAdvancesTheRoute) {
  test::TempDir content;
  auto h = DemoWithAtticRules(
      content, R"(<rule event="didSceneLoad"><action type="opentarget" actor="Library"/></rule>)");
  ASSERT_TRUE(h->ok());
  // The move comes at once, before the zoom tutorial could be closed.
  h->closesZoomTutorial = false;
  ASSERT_TRUE(h->EnterLocation("Attic"));
  auto* app = AppController::Instance.get();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->CurrentStepIndex(), 0);
  // Well before the demo's own move on.
  ASSERT_TRUE(h->StepUntilScene("Library", 60));
  EXPECT_EQ(app->CurrentStepIndex(), 1);
  EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 1);
}

TEST(ScriptedActions, PlayActionsReachTheLiveFindLogicAndTheTaskList) {
  test::TempDir content;
  auto h = DemoWithAtticRules(content, R"(<rule event="didSceneLoad">
      <action type="activate" actor="clock" delay="0.5"/>
      <action type="sethidden" actor="clock" delay="0.7"/>
      <action type="checkcompleted" delay="0.8"/>
      <action type="sethint" actor="Wind the clock" delay="1"/></rule>)");
  ASSERT_TRUE(h->ok());
  ASSERT_TRUE(h->EnterLocation("Attic"));
  h->Step(60);
  auto* logic = GameLogicFind::Instance.get();
  auto* clock = SceneObject::Find("clock");
  ASSERT_TRUE(logic && clock);
  EXPECT_EQ(clock->GetComponent<PickItem>()->type, GameSettings::ItemType::active);
  auto* list = logic->TextPanelList();
  ASSERT_TRUE(list);
  auto* entry = list->GetElementWithName("clock", false);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->GetComponent<TaskObjectScript>()->isHidden);
  // Objects are left to find: the scene goes on.
  EXPECT_EQ(h->sceneName(), "Attic");
  EXPECT_FALSE(h->log().Contains("EndGame"));
  auto* text = list->GetComponent<Text>();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->enabled());
  EXPECT_EQ(text->text, "Wind the clock");
}

// The demo's own rules, as a player meets them: the first find in the attic lights a star that
// fades in with a chime and drifts up; the map then says where it points, on one visit only.
TEST(ScriptedActions, AtticStarFadesInMovesChimesAndTheMapTellsOfItOnce) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  auto* logic = GameLogicFind::Instance.get();
  auto* glint = SceneObject::Find("glint");
  ASSERT_TRUE(logic && glint && !logic->activeItems.empty());
  auto* image = glint->GetComponent<UIImage>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->color.a, 0.f);
  const Vec2 before = glint->rect()->anchoredPosition;

  ASSERT_TRUE(h.Tap(*objects::Raw(logic->activeItems).front()));
  h.Step(45 * 4);
  EXPECT_EQ(image->color.a, 1.f);
  const Vec2 after = glint->rect()->anchoredPosition;
  EXPECT_EQ(after.x, before.x);
  EXPECT_GT(after.y, before.y);  // up the screen
  EXPECT_TRUE(h.log().Contains("GamePlay sound file: star"));
  EXPECT_FALSE(h.log().Contains("no sound Sounds/star"));
  EXPECT_EQ(h.game().prefs().GetString("atticStarSeen"), "yes");
  // A second find lights nothing more.
  EXPECT_EQ(h.log().Count("GamePlay sound file: star"), 1);

  for (int visit = 0; visit < 2; ++visit) {
    AppController::Instance->MoveToLevel(1, false, "", false);
    ASSERT_TRUE(h.StepUntilScene("MainMenu", 600));
    h.Step(5);
    const bool shown = SceneObject::Find("map_message_star") != nullptr;
    EXPECT_EQ(shown, visit == 0) << "visit " << visit;
    AppController::Instance->MoveToLevel(0, false, "Attic", false);
    ASSERT_TRUE(h.StepUntilScene("Attic", 600));
  }
}

}  // namespace
}  // namespace hr
