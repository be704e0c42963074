/*
 * Builds a temporary copy of the demo content, patches one level so that a scene item has its own
 * story, and plays it through the game harness. The content is finished before the harness is
 * built on that folder, so the game loads the patched files. The outcome is read from the log
 * lines and from flags that the written rules set.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "scripting/GamePlayManager.h"
#include "scripting/LoadSceneAnimationController.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A scene item's story, started by a rule and played on the in-scene panel: its end is announced
// under the item's name, whatever name the story file gives itself, so the rule waiting for the
// item runs.
TEST(PanelScripting, AnItemsStoryEndsUnderTheItemsName) {
  test::TempDir content;
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  pugi::xml_document level;
  const auto levelFile = content.path() / "Resources/Levels/Attic.xml";
  ASSERT_TRUE(level.load_file(levelFile.c_str()));
  auto scene = level.select_node("//scene").node();
  const std::string folder = scene.attribute("name").value();
  // The scene must have no items node of its own: child() returns the first match, so the image
  // added next would otherwise land in a different item.
  scene.append_child("items").append_child("item").append_attribute("actionId") = "chest";
  scene.child("items").child("item").append_child("image").append_attribute("path") = "chestStory";
  level.save_file(levelFile.c_str());
  content.Write("Resources/Images/" + folder + "/chestStory.xml",
                R"(<story><script eventName="fileName"/>
                     <object text="chest_story"><k dt="0.5"/></object></story>)");
  // The two finish rules tell the outcomes apart: an end announced as "chest" sets chestTold, one
  // announced under the story's own eventName sets wrong.
  content.Write("Resources/Images/" + folder + "/gameplay.xml", R"(<gameplay>
      <rule event="didSceneLoad"><action type="start" actor="chest" delay="0.5"/></rule>
      <rule event="didScriptFinished" item="chest"><action type="setflag" actor="chestTold"/></rule>
      <rule event="didScriptFinished" item="fileName"><action type="setflag" actor="wrong"/></rule>
    </gameplay>)");
  test::GameHarness h(content.path());
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  // The steps must outlast both the rule's 0.5 delay and the story's 0.5 key, or the end is not
  // yet announced.
  h.Step(45 * 4);
  EXPECT_TRUE(h.log().Contains("filepath to start script: Images/" + folder + "/chestStory"));
  EXPECT_TRUE(h.log().Contains("event: didScriptFinished, actor: chest"));
  auto* rules = GamePlayManager::Instance.get();
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->isFlag("chestTold"));
  EXPECT_FALSE(rules->isFlag("wrong"));
  EXPECT_FALSE(AppController::Instance->prescriptInProgress);
}

}  // namespace
}  // namespace hr
