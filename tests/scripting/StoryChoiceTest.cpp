/*
 * Checks which script path the story panel's builder picks for a scene, and what the choice leaves
 * behind. One table goes through ChooseScript, which also reports a deferred flag, may hide the
 * map's menu and stores keys; the other tests ask GetFilepathPrescriptInScene or
 * GetFilepathPrescriptInMap directly. The inputs are resource files and level descriptions on a
 * ScriptDisk, stored preferences, and fields of the app. Each test starts the story and enters a
 * scene before it sets those fields, and asks the builder last, since the answer depends on all of
 * them.
 */
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "platform/base/Log.h"
#include "scripting/MapMenu.h"
#include "tests/scripting/StoryFixture.h"

namespace hr {
namespace {

// Reached by the code under test through the MapMenu interface. It hands back whatever object the
// test put in `panel`, so the test can see afterwards whether that object was deactivated.
struct FakeMenuHolder : Component, MapMenu {
  SceneObject* MenuPanel() const override { return panel.get(); }
  Handle<SceneObject> panel;
};

class StoryChoiceTest : public ::testing::Test {
 protected:
  // Must stay above `story`: members are built in declaration order and the initialiser of `story`
  // uses the disk.
  test::ScriptDisk disk;
  test::StoryRun story{disk};
};

// Words of a case's flag list.
bool Has(std::string_view flags, std::string_view word) {
  // Matches whole words only. A hit inside a longer word is rejected and the search resumes one
  // character further on. In "skipMap onetime", "onetime" is found at 8: a space precedes it and 8
  // + 7 equals the length 15, so it counts. Empty flags give false for the non-empty words used
  // here.
  for (size_t at = flags.find(word); at != std::string_view::npos; at = flags.find(word, at + 1)) {
    bool starts = at == 0 || flags[at - 1] == ' ';
    // The length is compared first, so the character after the word is read only when there is
    // one.
    bool ends = at + word.size() == flags.size() || flags[at + word.size()] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// On the map the same route script comes back in three ways: with the menu hidden, with the menu
// left active and `deferred` set when firstOpenMenu is on, and with neither when the map is
// skipped.
TEST_F(StoryChoiceTest, TheScriptFitsTheSceneTheRouteAndWhatWasShown) {
  struct Case {
    const char* name;
    const char* scene;
    const char* step;  // "" for no route
    int levelToLoad;
    const char* setup;   // loadscreen, skipMap, firstMenu, onetime (the one-time script exists)
    // Passed whole to SetInt as one key name, so it holds a single key, not a list.
    const char* stored;  // keys stored before
    const char* expected;
    // Only FirstLaunchLoadscreen and finalScriptShown are compared after the choice; another key
    // named here would go unchecked.
    const char* written;  // keys the choice stores
    const char* outcome;  // deferred, menuHidden
  };
  // The cases keep raw pointers from c_str(), so these strings must outlive the table and stay
  // unmodified.
  const std::string intro = "Images/attic/intro";
  const std::string route = "Images/RouteScripts/s1script";
  const std::string onetime = "Images/Map/StartScript_onetime";
  const std::string start = "Images/Map/StartScript";
  const std::string loading = "Images/Map/LoadingScript";
  const std::string final = "Images/Map/FinalScript";
  // clang-format off
  const Case cases[] = {
      {"first launch", "PreMenu", "s1", 0, "skipMap onetime", "", onetime.c_str(), "FirstLaunchLoadscreen", ""},
      {"later launch", "PreMenu", "s1", 0, "skipMap onetime", "FirstLaunchLoadscreen", start.c_str(), "", ""},
      {"no one-time script", "PreMenu", "s1", 0, "skipMap", "", start.c_str(), "", ""},
      {"loading the map", "LoadScreen", "s1", 1, "loadscreen", "", loading.c_str(), "", ""},
      {"loading the map after the route", "LoadScreen", "routeEnded", 1, "loadscreen", "", final.c_str(), "finalScriptShown", ""},
      {"final script seen", "LoadScreen", "routeEnded", 1, "loadscreen", "finalScriptShown", loading.c_str(), "", ""},
      {"loading a level", "LoadScreen", "s1", 2, "loadscreen", "", loading.c_str(), "", ""},
      {"no route, a level", "LoadScreen", "", 2, "", "", intro.c_str(), "", ""},
      {"no route, the loading scene", "LoadScreen", "", 4, "", "", final.c_str(), "finalScriptShown", ""},
      {"route runs", "LoadScreen", "s1", 2, "", "", intro.c_str(), "", ""},
      {"route over", "LoadScreen", "routeEnded", 2, "", "finalScriptShown", final.c_str(), "", ""},
      {"map plays the step's script", "MainMenu", "s1", 1, "", "", route.c_str(), "", "menuHidden"},
      {"map greets with its menu first", "MainMenu", "s1", 1, "firstMenu", "", route.c_str(), "", "deferred"},
      {"map skipped", "MainMenu", "s1", 1, "skipMap", "", route.c_str(), "", ""},
      {"map script seen", "MainMenu", "s1", 1, "", "ShowOnMapPrescript_s1", "", "", ""},
      {"map after the route", "MainMenu", "routeEnded", 1, "", "", "", "", ""},
      {"location", "Attic", "s1", 2, "", "", intro.c_str(), "", ""},
  };
  // clang-format on
  story.WriteLevel("", "<level><scene name='attic' pre_script='intro'/></level>");
  disk.WriteResource("Images/RouteScripts/s1script.xml", "<story/>");
  story.Start();
  // All cases share one disk and one running story, so everything a case depends on has to be set
  // again in each pass, including the fields it wants false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the key stored by "first launch" would still be there in "no one-time script",
    // which expects it absent.
    disk.prefs.DeleteAll();
    if (*c.stored) disk.prefs.SetInt(c.stored, 1);
    if (Has(c.setup, "onetime")) {
      disk.WriteResource("Images/Map/StartScript_onetime.xml", "<story/>");
    } else {
      // The earlier cases wrote this file, and "no one-time script" expects StartScript because it
      // is gone. Removing a file that does not exist is not an error, so later passes are fine.
      std::filesystem::remove(disk.content() / "Resources/Images/Map/StartScript_onetime.xml");
    }
    story.Enter(c.scene);
    auto& app = story.app();
    // An empty step means no route; "routeEnded" still counts as having one.
    app.hasRoute = *c.step != 0;
    app.currentStep = c.step;
    app.showLoadscreen = Has(c.setup, "loadscreen");
    app.levelToLoad = c.levelToLoad;
    app.isSkipMap = Has(c.setup, "skipMap");
    app.firstOpenMenu = Has(c.setup, "firstMenu");
    // A new, active menu for each case, so an inactive one after the choice was hidden by that
    // choice.
    auto* menu = SceneObject::Create("Menu");
    SceneObject::Create("DialogCanvas")->AddComponent<FakeMenuHolder>()->panel = menu;

    // Starts false so that a choice which leaves it alone reads as not deferred.
    bool deferred = false;
    EXPECT_EQ(story.Panel().ChooseScript(deferred), c.expected);
    EXPECT_EQ(deferred, Has(c.outcome, "deferred"));
    EXPECT_EQ(!menu->activeSelf(), Has(c.outcome, "menuHidden"));
    // Both keys are checked in every case, so an unexpected write fails too. A key stored
    // beforehand must still be there: "final script seen" writes nothing, yet finalScriptShown is
    // expected.
    for (const char* key : {"FirstLaunchLoadscreen", "finalScriptShown"})
      EXPECT_EQ(disk.prefs.HasKey(key), Has(c.written, key) || Has(c.stored, key)) << key;
  }
}

TEST_F(StoryChoiceTest, TheLevelPathComesFromTheCatalogueTheFolderOrTheDescription) {
  const char* kPlain = "<level><scene name='attic'/></level>";
  struct Case {
    const char* name;
    const char* location;     // attributes of the Attic's catalogue entry
    const char* description;  // "" for one without a pre-script, "-" for none
    // Resource paths without their extension; ".xml" is added when they are written.
    std::vector<std::string> existing;
    bool onRoute;
    const char* expected;
    bool ended;  // the pre-script counts as ended, the panel is hidden
  };
  // clang-format off
  const Case cases[] = {
      {"catalogue script in the scripts folder", "script='tale'", "", {"Images/Map/Scripts/tale"}, false, "Images/Map/Scripts/tale", false},
      {"catalogue script as a path", "script='Story/tale'", "", {"Story/tale"}, false, "Story/tale", false},
      {"catalogue script in the level folder", "script='tale'", "", {"Images/attic/tale"}, false, "Images/attic/tale", false},
      {"the folder's start script", "", "", {"Images/attic/Attic_start"}, false, "Images/attic/Attic_start", false},
      {"no pre-script anywhere", "", "", {}, false, "", true},
      // Without a description the level has no folder, and the last candidate is the answer.
      {"no description", "script='tale'", "-", {}, false, "tale", false},
      {"description, off the route", "", "<level><scene name='attic' pre_script='intro' pre_script_s1='early'/></level>", {}, false, "Images/attic/intro", false},
      {"description, on the route", "", "<level><scene name='attic' pre_script='intro' pre_script_s1='early'/></level>", {}, true, "Images/attic/early", false},
      {"a value with a folder", "", "<level><scene name='attic' pre_script='Cellar/intro'/></level>", {}, false, "Images/Cellar/intro", false},
      {"the pre_script element", "", "<level><scene name='attic'/><pre_script path='from_element'/></level>", {}, false, "Images/attic/from_element", false},
      {"the element is not read on the route", "", "<level><scene name='attic'/><pre_script path='from_element'/></level>", {}, true, "", true},
      {"a malformed description keeps what was read", "", "<level><scene name='attic' pre_script='intro'/><broken", {}, false, "Images/attic/intro", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh disk and story per case, so a script file written for one case can't satisfy the
    // lookup of the next.
    test::ScriptDisk caseDisk;
    test::StoryRun run(caseDisk);
    const bool described = std::string(c.description) != "-";
    // Three inputs are told apart: "-" becomes an empty description, "" becomes the plain level
    // without a pre-script, and other text is written as it stands.
    run.WriteLevel(c.location, !described ? "" : *c.description ? c.description : kPlain);
    for (const auto& file : c.existing) caseDisk.WriteResource(file + ".xml", "<story/>");
    LogCapture capture;
    run.Start();
    run.Enter("Attic");
    run.app().levelToLoad = 2;
    // At step s1 the attribute pre_script_s1 wins over pre_script, giving "early"; at s2 no
    // attribute carries the step's name, so "intro" is used.
    run.app().currentStep = c.onRoute ? "s1" : "s2";
    auto& builder = run.Panel();
    // Comes before the canvas check, which looks at the panel's state after the path was sought.
    EXPECT_EQ(builder.GetFilepathPrescriptInScene(), c.expected);
    EXPECT_EQ(builder.folderName, described ? "attic/" : "");
    EXPECT_EQ(run.canvas->activeSelf(), !c.ended);
    // Tied to the case's name: renaming that case would silently drop the log check.
    if (std::string(c.name).find("malformed") != std::string::npos)
      EXPECT_TRUE(capture.Contains("In: Levels/Attic error: "));
  }
}

// Both halves end in an empty path and a logged NullRef, first for a missing catalogue entry, then
// for a description lacking the element that is needed.
TEST_F(StoryChoiceTest, ALevelToLoadOutsideTheCatalogueReadsNothingMore) {
  LogCapture capture;
  story.Start();
  story.Enter("LoadScreen");
  story.app().levelToLoad = 9;
  auto& builder = story.Panel();
  EXPECT_EQ(builder.GetFilepathPrescriptInScene(), "");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "NullRef GetFilepathPrescriptInScene"));
  EXPECT_EQ(builder.xmlDocScene, nullptr);
  // No level path appears in the log, and the document above is still null.
  EXPECT_FALSE(capture.Contains("Levels/"));

  // A description without its `scene` element.
  story.WriteLevel("", "<level/>");
  story.app().levelToLoad = 2;
  // Drops the first half's message, which would otherwise satisfy the check below.
  capture.Clear();
  EXPECT_EQ(builder.GetFilepathPrescriptInScene(), "");
  EXPECT_TRUE(capture.Contains("NullRef GetFilepathPrescriptInScene"));
}

TEST_F(StoryChoiceTest, ThroughTheLoadingScreenTheDescriptionNamesTheScript) {
  struct Case {
    const char* description;
    bool exists;
    const char* expected;
  };
  // "Images/" is put in front unless the value already begins with it. A named script whose file
  // is missing, or no name at all, falls back to LoadingScript, while an empty description gives
  // an empty path.
  const Case cases[] = {
      {"<level><scene name='attic' loadscreen_script='Story/load'/></level>", true,
       "Images/Story/load"},
      {"<level><scene name='attic' loadscreen_script='Images/Story/load'/></level>", true,
       "Images/Story/load"},
      {"<level><scene name='attic' loadscreen_script='Story/load'/></level>", false,
       "Images/Map/LoadingScript"},
      {"<level><scene name='attic'/></level>", true, "Images/Map/LoadingScript"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    test::ScriptDisk caseDisk;
    test::StoryRun run(caseDisk);
    run.WriteLevel("", c.description);
    if (c.exists) caseDisk.WriteResource("Images/Story/load.xml", "<story/>");
    run.Start();
    run.Enter("LoadScreen");
    // Makes the builder look at loadscreen_script rather than the level's pre-script.
    run.app().showLoadscreen = true;
    run.app().levelToLoad = 2;
    EXPECT_EQ(run.Panel().GetFilepathPrescriptInScene(), c.expected);
  }
}

TEST_F(StoryChoiceTest, TheRouteStepPathIsTheFirstThatExists) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // At most one file exists per case, so each row shows that its folder is searched. With none,
  // the bare name "s1script" is the answer.
  const Case cases[] = {{"Images/s1script", "Images/s1script"},
                        {"Images/RouteScripts/s1script", "Images/RouteScripts/s1script"},
                        {"Images/Map/RouteScripts/s1script", "Images/Map/RouteScripts/s1script"},
                        {"", "s1script"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    test::ScriptDisk caseDisk;
    test::StoryRun run(caseDisk);
    if (*c.file) caseDisk.WriteResource(std::string(c.file) + ".xml", "<story/>");
    LogCapture capture;
    run.Start();
    run.Enter("MainMenu");
    run.app().currentStep = "s1";
    EXPECT_EQ(run.Panel().GetFilepathPrescriptInMap(), c.expected);
    EXPECT_FALSE(capture.Contains("s1script")) << "the missing candidates are probed quietly";
    // The step is changed on the running story, so the path has to follow the current step and not
    // the earlier answer.
    run.app().currentStep = "s2";  // a step without a message
    EXPECT_EQ(run.Panel().GetFilepathPrescriptInMap(), "");
  }
}

}  // namespace
}  // namespace hr
