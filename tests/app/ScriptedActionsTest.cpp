#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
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
  ASSERT_TRUE(h->StepUntilScene("Attic"));
  auto* app = AppController::Instance.get();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->CurrentStepIndex(), 0);
  // Well before the demo's own move on.
  ASSERT_TRUE(h->StepUntilScene("Library", 60));
  EXPECT_EQ(app->CurrentStepIndex(), 1);
  EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 1);
}

}  // namespace
}  // namespace hr
