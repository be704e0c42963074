/*
 * Damages one content file per case in a fresh copy of the demo content, starts the game on it and
 * checks two things: the player still arrives, and the log holds the expected message exactly
 * once. A table row pairs the damage with the message and with one of three route functions, which
 * drive the harness to a point past the use of that file. A catalogue that is missing, empty or
 * cut short leads straight from the start into the Attic, while one that parses but names no
 * location still goes by the map.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Harness = test::GameHarness;

bool IntoTheAtticByTheMap(Harness& h) { return h.EnterLocation("Attic"); }

// The map is skipped without a catalogue: the start screen leads into the first location.
bool IntoTheAtticFromTheStart(Harness& h) { return h.StepUntilScene("Attic", 45 * 30); }

// Past the route's end, the loading screen plays the final script, then the map follows.
bool FromTheLoadingScreenToTheMap(Harness& h) {
  if (!h.StepUntilScene("MainMenu", 45 * 30)) return false;
  auto* app = AppController::Instance.get();
  // The work is in the condition: each call moves the step on, until false says there is no
  // further one.
  while (app->SetCurrentStep()) {
  }
  app->MoveToLevel(HelpFunctions::GetSceneCountInGame() - 1, false, "", true);
  if (!h.StepUntilScene("LoadScreen", 45 * 5)) return false;
  // Up to 900 steps, twenty seconds at 45 a second. The dialog is tapped only if it is found,
  // because with the final script missing the scene goes on without it.
  for (int i = 0; i < 45 * 20 && h.sceneName() == "LoadScreen"; ++i) {
    if (auto* close = SceneObject::Find("DialogCanvas/LastDialog/Panel/CloseButton")) h.Tap(*close);
    h.Step();
  }
  return h.StepUntilScene("MainMenu", 45 * 20);
}

// A catalogue, route, level or final-story file missing or emptied: said once, with the file and
// what is wrong, and the player goes on.
TEST(BrokenFiles, EachIsSaidOnceAndThePlayerGoesOn) {
  // file is relative to Resources. An empty text differs from none: "" leaves a file of no bytes,
  // which gives a parse error instead of a missing file. said may be just a part of the logged
  // line, so a row can stop before details such as the exact column.
  struct Case {
    const char* file;
    std::optional<std::string> text;  // none: the file is taken away
    const char* said;
    std::function<bool(Harness&)> goOn;
  };
  // The cut catalogue shows how a column comes about: 33 characters of complete elements, then 16
  // up to and including the opening quote of the second name, so the unfinished value starts at
  // column 50. The Attic stands before the cut, hence no words about a missing location there.
  const Case cases[] = {
      {"Images/Map/gamemap.xml", std::nullopt,
       "In: Images/Map/gamemap error: the file is missing or cannot be read; the locations of the "
       "build list are played",
       IntoTheAtticFromTheStart},
      {"Images/Map/gamemap.xml", "",
       "In: Images/Map/gamemap error: line 1, column 1: No document element found, and no "
       "location before it; the locations of the build list are played",
       IntoTheAtticFromTheStart},
      {"Images/Map/gamemap.xml", "<gamemap><location name='Attic'/><location name='Lib",
       "In: Images/Map/gamemap error: line 1, column 50: ", IntoTheAtticFromTheStart},
      {"Images/Map/gamemap.xml", "<gamemap><map skip_map='no'/></gamemap>",
       "In: Images/Map/gamemap error: no location element with a name", IntoTheAtticByTheMap},
      {"Images/Map/route.xml", "<route/>",
       "In: Images/Map/route error: no routePoint with a step and a location",
       IntoTheAtticByTheMap},
      {"Images/Map/route.xml", "<route><routePoint step='attic'/></route>",
       "In: Images/Map/route error: no routePoint with a step and a location",
       IntoTheAtticByTheMap},
      {"Levels/Attic.xml", std::nullopt,
       "In: Levels/Attic error: the file is missing or cannot be read; the location plays with "
       "default values",
       IntoTheAtticByTheMap},
      {"Levels/Attic.xml", "<level/>", "In: Levels/Attic error: no scene element",
       IntoTheAtticByTheMap},
      {"Levels/Attic.xml", "",
       "In: Levels/Attic error: line 1, column 1: No document element found, and no scene "
       "element before it; the location plays with default values",
       IntoTheAtticByTheMap},
      {"Images/Map/FinalScript.xml", std::nullopt,
       "In: Images/Map/FinalScript error: the story script is missing; the LoadScreen goes on",
       FromTheLoadingScreenToTheMap},
      {"Images/Map/StartScript_onetime.xml", "<story><object text='x'><k time='wait'/>",
       "In: Images/Map/StartScript_onetime error: line 1, column ", IntoTheAtticByTheMap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.text ? " as \"" + *c.text + "\"" : " missing"));
    // Declared before the harness, so the folder is removed only after the game using it is gone.
    test::TempDir content;
    std::filesystem::copy(Harness::DemoContent(), content.path(),
                          std::filesystem::copy_options::recursive);
    const auto file = content.path() / "Resources" / c.file;
    if (c.text) {
      content.Write(std::string("Resources/") + c.file, *c.text);
    } else {
      std::filesystem::remove(file);
    }
    Harness h(content.path());
    ASSERT_TRUE(h.ok());
    // A failed journey does not end the case, so the message is still counted; the count comes
    // last to catch repeats made along the way.
    EXPECT_TRUE(c.goOn(h));
    EXPECT_EQ(h.log().Count(c.said), 1);
  }
}

}  // namespace
}  // namespace hr
