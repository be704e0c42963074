#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "platform/base/Log.h"
#include "scripting/MapMenu.h"
#include "tests/scripting/StoryFixture.h"

namespace hr {
namespace {

struct FakeMenuHolder : Component, MapMenu {
  SceneObject* MenuPanel() const override { return panel.get(); }
  Handle<SceneObject> panel;
};

class StoryChoiceTest : public ::testing::Test {
 protected:
  test::ScriptDisk disk;
  test::StoryRun story{disk};
};

TEST_F(StoryChoiceTest, TheScriptFitsTheSceneTheRouteAndWhatWasShown) {
  struct Case {
    const char* name;
    const char* scene;
    const char* step;  // "" for no route
    bool showLoadscreen;
    int levelToLoad;
    std::vector<std::string> stored;
    bool skipMap, firstMenu, onetimeExists;
    const char* expected;
    bool deferred;
    std::vector<std::string> written;
    bool menuHidden;
  };
  const char* intro = "Images/attic/intro";
  const char* routeScript = "Images/RouteScripts/s1script";
  const Case cases[] = {
      {"first launch",
       "PreMenu",
       "s1",
       false,
       0,
       {},
       true,
       true,
       true,
       "Images/Map/StartScript_onetime",
       false,
       {"FirstLaunchLoadscreen"},
       false},
      {"later launch",
       "PreMenu",
       "s1",
       false,
       0,
       {"FirstLaunchLoadscreen"},
       true,
       true,
       true,
       "Images/Map/StartScript",
       false,
       {},
       false},
      {"no one-time script",
       "PreMenu",
       "s1",
       false,
       0,
       {},
       true,
       true,
       false,
       "Images/Map/StartScript",
       false,
       {},
       false},
      {"loading the map",
       "LoadScreen",
       "s1",
       true,
       1,
       {},
       true,
       true,
       false,
       "Images/Map/LoadingScript",
       false,
       {},
       false},
      {"loading the map after the route",
       "LoadScreen",
       "routeEnded",
       true,
       1,
       {},
       true,
       true,
       false,
       "Images/Map/FinalScript",
       false,
       {"finalScriptShown"},
       false},
      {"final script seen",
       "LoadScreen",
       "routeEnded",
       true,
       1,
       {"finalScriptShown"},
       true,
       true,
       false,
       "Images/Map/LoadingScript",
       false,
       {},
       false},
      {"loading a level",
       "LoadScreen",
       "s1",
       true,
       2,
       {},
       true,
       true,
       false,
       "Images/Map/LoadingScript",
       false,
       {},
       false},
      {"no route, a level",
       "LoadScreen",
       "",
       false,
       2,
       {},
       true,
       true,
       false,
       intro,
       false,
       {},
       false},
      {"no route, the loading scene",
       "LoadScreen",
       "",
       false,
       4,
       {},
       true,
       true,
       false,
       "Images/Map/FinalScript",
       false,
       {"finalScriptShown"},
       false},
      {"route runs", "LoadScreen", "s1", false, 2, {}, true, true, false, intro, false, {}, false},
      {"route over",
       "LoadScreen",
       "routeEnded",
       false,
       2,
       {"finalScriptShown"},
       true,
       true,
       false,
       "Images/Map/FinalScript",
       false,
       {},
       false},
      {"map plays the step's script",
       "MainMenu",
       "s1",
       false,
       1,
       {},
       false,
       false,
       false,
       routeScript,
       false,
       {},
       true},
      {"map greets with its menu first",
       "MainMenu",
       "s1",
       false,
       1,
       {},
       false,
       true,
       false,
       routeScript,
       true,
       {},
       false},
      {"map skipped",
       "MainMenu",
       "s1",
       false,
       1,
       {},
       true,
       false,
       false,
       routeScript,
       false,
       {},
       false},
      {"map script seen",
       "MainMenu",
       "s1",
       false,
       1,
       {"ShowOnMapPrescript_s1"},
       false,
       false,
       false,
       "",
       false,
       {},
       false},
      {"map after the route",
       "MainMenu",
       "routeEnded",
       false,
       1,
       {},
       false,
       false,
       false,
       "",
       false,
       {},
       false},
      {"location", "Attic", "s1", false, 2, {}, true, true, false, intro, false, {}, false},
  };
  story.WriteLevel("", "<level><scene name='attic' pre_script='intro'/></level>");
  disk.WriteResource("Images/RouteScripts/s1script.xml", "<story/>");
  story.Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk.prefs.DeleteAll();
    for (const auto& key : c.stored) disk.prefs.SetInt(key, 1);
    if (c.onetimeExists) {
      disk.WriteResource("Images/Map/StartScript_onetime.xml", "<story/>");
    } else {
      std::filesystem::remove(disk.content() / "Resources/Images/Map/StartScript_onetime.xml");
    }
    story.Enter(c.scene);
    auto& app = story.app();
    app.hasRoute = *c.step != 0;
    app.currentStep = c.step;
    app.showLoadscreen = c.showLoadscreen;
    app.levelToLoad = c.levelToLoad;
    app.isSkipMap = c.skipMap;
    app.firstOpenMenu = c.firstMenu;
    auto* menu = SceneObject::Create("Menu");
    SceneObject::Create("DialogCanvas")->AddComponent<FakeMenuHolder>()->panel = menu;

    bool deferred = false;
    EXPECT_EQ(story.Panel().ChooseScript(deferred), c.expected);
    EXPECT_EQ(deferred, c.deferred);
    for (const auto& key : c.written) EXPECT_TRUE(disk.prefs.HasKey(key)) << key;
    for (const char* key : {"FirstLaunchLoadscreen", "finalScriptShown"}) {
      bool expectedKey = std::find(c.written.begin(), c.written.end(), key) != c.written.end() ||
                         std::find(c.stored.begin(), c.stored.end(), key) != c.stored.end();
      EXPECT_EQ(disk.prefs.HasKey(key), expectedKey) << key;
    }
    EXPECT_EQ(!menu->activeSelf(), c.menuHidden);
  }
}

TEST_F(StoryChoiceTest, TheLevelPathComesFromTheCatalogueTheFolderOrTheDescription) {
  const char* kPlain = "<level><scene name='attic'/></level>";
  struct Case {
    const char* name;
    const char* location;     // attributes of the Attic's catalogue entry
    const char* description;  // "" for one without a pre-script, "-" for none
    std::vector<std::string> existing;
    bool onRoute;
    const char* expected;
    bool ended;  // the pre-script counts as ended, the panel is hidden
  };
  const Case cases[] = {
      {"catalogue script in the scripts folder",
       "script='tale'",
       "",
       {"Images/Map/Scripts/tale"},
       false,
       "Images/Map/Scripts/tale",
       false},
      {"catalogue script as a path",
       "script='Story/tale'",
       "",
       {"Story/tale"},
       false,
       "Story/tale",
       false},
      {"catalogue script in the level folder",
       "script='tale'",
       "",
       {"Images/attic/tale"},
       false,
       "Images/attic/tale",
       false},
      {"the folder's start script",
       "",
       "",
       {"Images/attic/Attic_start"},
       false,
       "Images/attic/Attic_start",
       false},
      {"no pre-script anywhere", "", "", {}, false, "", true},
      // Without a description the level has no folder, and the last candidate is the answer.
      {"no description", "script='tale'", "-", {}, false, "tale", false},
      {"description, off the route",
       "",
       "<level><scene name='attic' pre_script='intro' pre_script_s1='early'/></level>",
       {},
       false,
       "Images/attic/intro",
       false},
      {"description, on the route",
       "",
       "<level><scene name='attic' pre_script='intro' pre_script_s1='early'/></level>",
       {},
       true,
       "Images/attic/early",
       false},
      {"a value with a folder",
       "",
       "<level><scene name='attic' pre_script='Cellar/intro'/></level>",
       {},
       false,
       "Images/Cellar/intro",
       false},
      {"the pre_script element",
       "",
       "<level><scene name='attic'/><pre_script path='from_element'/></level>",
       {},
       false,
       "Images/attic/from_element",
       false},
      {"the element is not read on the route",
       "",
       "<level><scene name='attic'/><pre_script path='from_element'/></level>",
       {},
       true,
       "",
       true},
      {"a malformed description keeps what was read",
       "",
       "<level><scene name='attic' pre_script='intro'/><broken",
       {},
       false,
       "Images/attic/intro",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptDisk caseDisk;
    test::StoryRun run(caseDisk);
    const bool described = std::string(c.description) != "-";
    run.WriteLevel(c.location, !described ? "" : *c.description ? c.description : kPlain);
    for (const auto& file : c.existing) caseDisk.WriteResource(file + ".xml", "<story/>");
    LogCapture capture;
    run.Start();
    run.Enter("Attic");
    run.app().levelToLoad = 2;
    run.app().currentStep = c.onRoute ? "s1" : "s2";
    auto& builder = run.Panel();
    EXPECT_EQ(builder.GetFilepathPrescriptInScene(), c.expected);
    EXPECT_EQ(builder.folderName, described ? "attic/" : "");
    EXPECT_EQ(run.canvas->activeSelf(), !c.ended);
    if (std::string(c.name).find("malformed") != std::string::npos)
      EXPECT_TRUE(capture.Contains("In: Levels/Attic error: "));
  }
}

TEST_F(StoryChoiceTest, ALevelToLoadOutsideTheCatalogueReadsNothingMore) {
  LogCapture capture;
  story.Start();
  story.Enter("LoadScreen");
  story.app().levelToLoad = 9;
  auto& builder = story.Panel();
  EXPECT_EQ(builder.GetFilepathPrescriptInScene(), "");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "NullRef GetFilepathPrescriptInScene"));
  EXPECT_EQ(builder.xmlDocScene, nullptr);
  EXPECT_FALSE(capture.Contains("Levels/"));

  // A description without its `scene` element.
  story.WriteLevel("", "<level/>");
  story.app().levelToLoad = 2;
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
  const Case cases[] = {{"Images/s1script", "Images/s1script"},
                        {"Images/RouteScripts/s1script", "Images/RouteScripts/s1script"},
                        {"Images/Map/RouteScripts/s1script", "Images/Map/RouteScripts/s1script"},
                        {"", "s1script"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    test::ScriptDisk caseDisk;
    test::StoryRun run(caseDisk);
    if (*c.file) caseDisk.WriteResource(std::string(c.file) + ".xml", "<story/>");
    run.Start();
    run.Enter("MainMenu");
    run.app().currentStep = "s1";
    EXPECT_EQ(run.Panel().GetFilepathPrescriptInMap(), c.expected);
    run.app().currentStep = "s2";  // a step without a message
    EXPECT_EQ(run.Panel().GetFilepathPrescriptInMap(), "");
  }
}

}  // namespace
}  // namespace hr
