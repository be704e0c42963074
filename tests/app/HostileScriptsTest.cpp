/*
 * Copies the demo content to a temporary folder, spoils its scripts and plays through the result.
 * The two global files are overwritten first, then each location gets a rule file and a
 * pre-script, and its level file is pointed at the latter. All of this has to be on disk before
 * the harness starts on that folder. The test then enters the locations one after another, lets
 * each run for a while, and reads the log for the expected messages.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Wraps the inner text in the given number of rule elements: depth 2 around x gives
// <rule><rule>x</rule></rule>. At 200 it goes well past the 128 levels named in the expected
// message.
std::string Nested(int depth, const std::string& inner) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) open += "<rule>", close += "</rule>";
  return open + inner + close;
}

// Every demo location with a rule file of its own that calls itself twice over and fades for a
// billion seconds, and a pre-script that ends on a wait nothing releases; the global rules and the
// first start script nest 200 deep. The game goes on through all of it, and says each fault once
// with its file and place.
TEST(HostileScripts, EveryLocationGoesOnAndEachFaultIsSaidOnceWithItsPlace) {
  test::TempDir content;
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  const auto res = content.path() / "Resources";
  content.Write("Resources/Images/Map/gameplay.xml",
                "<gameplay>" + Nested(200, "<rule event='didSceneLoad'/>") + "</gameplay>");
  content.Write("Resources/Images/Map/StartScript_onetime.xml",
                "<story>" + Nested(200, "<object text='x'/>") + "</story>");
  const std::vector<std::string> locations = {"Attic",   "Library", "Garden", "Bridge",
                                              "Kitchen", "Harbour", "Cellar"};
  std::map<std::string, std::string> folders;
  for (const auto& name : locations) {
    pugi::xml_document level;
    const auto file = res / ("Levels/" + name + ".xml");
    ASSERT_TRUE(level.load_file(file.c_str())) << name;
    auto scene = level.select_node("//scene").node();
    const std::string folder = scene.attribute("name").value();
    folders[name] = folder;
    // Removing the attribute first leaves exactly one, whether or not the level had its own;
    // appending alone could leave two of the same name.
    scene.remove_attribute("pre_script");
    scene.append_attribute("pre_script") = (folder + "/trap").c_str();
    level.save_file(file.c_str());
    content.Write("Resources/Images/" + folder + "/gameplay.xml", R"(<gameplay>
  <rule event="didSceneLoad"><action type="runrule" actor="again"/>
    <action type="opacity" actor="GameController" alpha="0.5" duration="1e9"/></rule>
  <rule name="again" event="callRule"><action type="runrule" actor="again"/>
    <action type="runrule" actor="again"/></rule>
</gameplay>)");
    content.Write("Resources/Images/" + folder + "/trap.xml", R"(<story>
  <script eventName="trap"/>
  <object text="trap_text"><k dt="0.5"/><k time="wait"/></object>
</story>)");
  }

  test::GameHarness h(content.path());
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 45 * 20)) << "the start script ends at once";
  EXPECT_EQ(h.log().Count("In: Images/Map/gameplay.xml error: line 1, column "), 1);
  // One message for each of the two global files; the checks on either side tell them apart by
  // name.
  EXPECT_EQ(h.log().Count("nested deeper than 128 levels"), 2);
  EXPECT_EQ(h.log().Count("In: Images/Map/StartScript_onetime error: line 1, column "), 1);
  auto* app = AppController::Instance.get();
  ASSERT_NE(app, nullptr);
  for (const auto& name : locations) {
    SCOPED_TRACE(name);
    const std::string where = "In: Images/" + folders[name] + "/";
    // Cleared for each location, so that the counts below cover this visit alone.
    h.log().Clear();
    std::string step = name;
    step[0] = char(std::tolower(step[0]));
    ASSERT_TRUE(h.JumpToLocation(name, step));
    h.Step(45 * 6);
    EXPECT_EQ(h.sceneName(), name);
    EXPECT_FALSE(app->prescriptInProgress) << "the pre-script has ended";
    EXPECT_TRUE(HelpFunctions::isPrescriptEnd());
    EXPECT_EQ(h.log().Count(where + "gameplay.xml, rule 2 \"again\", event \"callRule\": calls "
                                    "between rules go past"),
              1);
    // Each run of the rule asks for two more, so the runs double with depth: 1, 2, 4 and so on.
    // Eight full depths make 255 runs, just within this bound.
    EXPECT_LE(h.log().Count("GamePlay is going to run rule: again"), 256);
    EXPECT_EQ(h.log().Count(where + "gameplay.xml, rule 1, event \"didSceneLoad\", action "
                                    "duration 1e+09 s is longer than"),
              1);
    EXPECT_EQ(h.log().Count(where + "trap, line 3, column 3, element 0 \"trap_text\": keypoint 2 "
                                    "waits for a release that no element gives"),
              1);
    EXPECT_TRUE(h.log().Contains("event: didScriptFinished, actor: trap"));
    app->MoveToLevel(1, false, "", true);
    ASSERT_TRUE(h.StepUntilScene("MainMenu", 45 * 20));
  }
}

}  // namespace
}  // namespace hr
