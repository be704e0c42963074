/*
 * Checks the story route, a list of steps read from XML that decides where the player goes next,
 * and the pickers that take over once it ends. The current step lives in the preferences by name;
 * moving on applies the point's show and hide lists, counts the passed level and logs milestones.
 * Stars can hold a location back, in which case the map points to an earlier one. Fixture users
 * write the catalogue and any stored progress first, then call the start, which writes the route
 * and creates the controller.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

class RouteTest : public ::testing::Test {
 protected:
  // Empty points mean that no route file is written, which is a different case from a route that
  // cannot be read.
  void Start(const std::string& points, const std::string& remote = "{}") {
    disk.WriteRemote(remote);
    if (!points.empty())
      disk.WriteContent("Resources/Images/Map/route.xml", "<route>" + points + "</route>");
    run.StartController();
    events = SceneObject::Find("AppController")->AddComponent<test::EventRecorder>();
    run.StepUntil([] { return true; }, 5);
  }
  AppController& app() { return *AppController::Instance; }
  std::string Pref(const std::string& key) { return disk.prefs.GetString(key); }

  // Set by the start and owned by the controller's scene object.
  test::EventRecorder* events = nullptr;
  test::Disk disk;
  test::CoreRun run{disk};
};

// The point without a step tests skipping, and C in both lists of s2 tests which list wins.
// Location B appears twice, but just once with a step.
constexpr const char* kThreePoints =
    "<routePoint step='s1' location='A' showOnMap='A,B' hideImageOnMap='fog'/>"
    "<routePoint step='' location='B'/>"
    "<routePoint step='s2' location='B' showOnMap='C' hideOnMap='A,C' showImageOnMap='bridge'/>"
    "<routePoint step='s3' location='C'/>";

TEST_F(RouteTest, TheFirstReadStartsAtTheFirstPointAndShowsItsLists) {
  disk.WriteCatalogue({"A", "B", "C"});
  Start(kThreePoints);
  ASSERT_TRUE(app().hasRoute);
  ASSERT_EQ(app().route.size(), 3u);  // the point without a step is skipped
  EXPECT_EQ(app().CurrentStep(), "s1");
  EXPECT_EQ(Pref("routeStep"), "s1");
  // The index is written when the route moves on, not on the first read, which stores just the
  // step name.
  EXPECT_FALSE(disk.prefs.HasKey("routeStepIndex"));
  EXPECT_EQ(Pref("showOnMapA"), "true");
  EXPECT_EQ(Pref("showOnMapB"), "true");
  EXPECT_EQ(Pref("showImageOnMapfog"), "false");
  EXPECT_EQ(app().CurrentStepIndex(), 0);
  EXPECT_EQ(app().GetLocationOnRoute(true), "A");
  // B belongs to a step still ahead and stays closed, while a location the route does not name is
  // open.
  EXPECT_FALSE(app().IsLocationOpened("B"));
  EXPECT_TRUE(app().IsLocationOpened("Elsewhere"));
}

TEST_F(RouteTest, SteppingAppliesEachPointAndEndsInRouteEnded) {
  disk.WriteCatalogue({"A", "B", "C"});
  Start(kThreePoints);
  EXPECT_TRUE(app().SetCurrentStep());
  EXPECT_EQ(Pref("routeStep"), "s2");
  EXPECT_EQ(disk.prefs.GetInt("routeStepIndex"), 1);
  EXPECT_EQ(disk.prefs.GetInt("PassedLevelsCount"), 1);
  EXPECT_EQ(Pref("showOnMapA"), "false");
  EXPECT_EQ(Pref("showOnMapC"), "true");  // hidden and shown: shown wins
  EXPECT_EQ(Pref("showImageOnMapbridge"), "true");
  EXPECT_TRUE(app().SetCurrentStep());
  // Leaving the last step returns false because no step follows, but the level still counts: the
  // total goes from 2 to 3. Once the route has ended, a further call changes nothing.
  EXPECT_FALSE(app().SetCurrentStep());
  EXPECT_EQ(Pref("routeStep"), "routeEnded");
  // The index after the end equals the number of points, one past the last valid index of 2.
  EXPECT_EQ(app().CurrentStepIndex(), 3);
  EXPECT_EQ(disk.prefs.GetInt("PassedLevelsCount"), 3);
  EXPECT_FALSE(app().SetCurrentStep());
  EXPECT_EQ(disk.prefs.GetInt("PassedLevelsCount"), 3);
  EXPECT_FALSE(app().CheckOnRoute());
}

TEST_F(RouteTest, AProgressResetStartsTheRouteAgain) {
  disk.WriteCatalogue({"A", "B", "C"});
  Start(kThreePoints);
  app().SetCurrentStep();
  app().SetCurrentStep();
  ASSERT_EQ(app().CurrentStep(), "s3");
  // The reset clears what the controller holds in memory, so the store has to be emptied before it
  // or the old step would be read back.
  disk.prefs.DeleteAll();
  app().ResetProgress();
  EXPECT_EQ(app().CurrentStep(), "s1");
  EXPECT_EQ(app().CurrentStepIndex(), 0);
  EXPECT_EQ(Pref("routeStep"), "s1");
}

TEST_F(RouteTest, TheStepIsRecoveredFromTheStore) {
  disk.WriteCatalogue({"A", "B", "C"});
  disk.prefs.SetString("routeStep", "s2");
  disk.prefs.SetInt("routeStepIndex", 0);  // never read back: the step decides
  Start(kThreePoints);
  EXPECT_EQ(app().CurrentStep(), "s2");
  // The index is worked out by finding s2 in the route: it is 1, although the store said 0.
  EXPECT_EQ(app().CurrentStepIndex(), 1);
  EXPECT_FALSE(disk.prefs.HasKey("showOnMapA"));  // a running route shows nothing again
}

TEST_F(RouteTest, MilestoneEventsAreLoggedOnce) {
  disk.WriteCatalogue({"A", "B", "C", "D", "E", "F"});
  std::string points;
  for (int i = 0; i < 6; ++i)
    points += "<routePoint step='p" + std::to_string(i) + "' location='A'/>";
  Start(points);
  // Four moves lead from p0 to p4, past the third level but short of the fifth.
  for (int i = 0; i < 4; ++i) app().SetCurrentStep();
  // Going back to p1 and on to p3 reaches the third level a second time. The stored flag keeps the
  // event from being logged again.
  app().CurrentStep("p1");
  app().CurrentStep("p3");
  EXPECT_EQ(events->Count("Event3LevelCompleted"), 1);
  EXPECT_EQ(events->Count("Event5LevelCompleted"), 0);
  EXPECT_EQ(disk.prefs.GetInt("Event3LevelCompleted"), 1);
  // A step the route does not contain is accepted as current, but its index is -1.
  app().CurrentStep("nowhere");
  EXPECT_EQ(app().CurrentStepIndex(), -1);
}

TEST_F(RouteTest, TheStarGateFollowsTheRemoteTableUnlessTheCatalogueSays) {
  std::string xml = "<gamemap>";
  // Twenty-six locations reach past the last threshold of the table. L20 sets its own requirement
  // of 0, which must win over the 2 that its number would give.
  for (int i = 1; i <= 26; ++i) {
    std::string name = "L" + std::to_string(i);
    xml += "<location name='" + name + "'" + (i == 20 ? " previousStars='0'" : "") + "/>";
    disk.WriteContent("Resources/Levels/" + name + ".xml", "<level><scene name='x'/></level>");
  }
  disk.WriteContent("Resources/Images/Map/gamemap.xml", xml + "</gamemap>");
  Start("<routePoint step='a' location='L1'/>");
  struct Case {
    int number, stars;
  };
  // The cases sit on both sides of each threshold: the requirement rises at 2, 15 and 25.
  for (auto c : {Case{1, 0}, Case{2, 1}, Case{14, 1}, Case{15, 2}, Case{24, 2}, Case{25, 3},
                 Case{26, 3}, Case{20, 0}})
    EXPECT_EQ(app().GetRequiredStarsForLevel("L" + std::to_string(c.number)), c.stars) << c.number;
}

TEST_F(RouteTest, AMalformedStarTableRequiresNothing) {
  disk.WriteCatalogue({"A", "B"});
  // B is location 2, so the valid first entry alone would require 1 star. The broken second entry
  // makes the whole table count for nothing, and the answer is 0.
  Start("<routePoint step='a' location='A'/>", R"({"varRequiredPreviousStars": "2:1,x"})");
  LogCapture log;
  EXPECT_EQ(app().GetRequiredStarsForLevel("B"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error parsing varRequiredPreviousStars"));
}

TEST_F(RouteTest, ALocationHeldByStarsGivesWayToThePreviousStep) {
  disk.WriteCatalogue({"A", "B"});
  Start("<routePoint step='a' location='A'/><routePoint step='b' location='B'/>");
  app().SetCurrentStep();
  // B needs 1 star in A, the location before it, so 0.5 is not enough and 1.0 below is.
  disk.prefs.SetFloat("Stars_LA", 0.5f);
  EXPECT_FALSE(app().LevelAvailableByStars("B"));
  EXPECT_EQ(app().GetMapPointerLocation(), "A");
  EXPECT_EQ(app().GetLocationOnRoute(false), "A");
  // With true the route's own location is returned whether or not the stars suffice; with false a
  // held location gives way to the earlier one.
  EXPECT_EQ(app().GetLocationOnRoute(true), "B");
  disk.prefs.SetFloat("Stars_LA", 1.0f);
  EXPECT_TRUE(app().LevelAvailableByStars("B"));
  EXPECT_EQ(app().GetLocationOnRoute(false), "B");
}

TEST_F(RouteTest, AfterTheEndThePickersChooseUnlessTheFinalScriptIsDue) {
  disk.WriteCatalogue({"A", "B"});
  Start("<routePoint step='a' location='A'/>");
  app().SetCurrentStep();
  EXPECT_EQ(app().GetLocationOnRoute(false), "");  // the final script comes first
  // With the final script marked as shown, the pickers may choose. A has 10 - 9 = 1 object left
  // and B has 10 - 4 = 6, so B is taken.
  disk.prefs.SetInt("isLastDialogShown", 1);
  disk.prefs.SetInt("MaxPlayedItemsCount_A", 10);
  disk.prefs.SetInt("PlayedItemsCount_A", 9);
  disk.prefs.SetInt("MaxPlayedItemsCount_B", 10);
  disk.prefs.SetInt("PlayedItemsCount_B", 4);
  EXPECT_EQ(app().GetLocationOnRoute(false), "B");  // more left to find
}

TEST_F(RouteTest, WithNothingToDrawTheRandomPickerAnswersEmptyAndTheNextLocationIsTheMap) {
  disk.WriteCatalogue({"A"});
  disk.prefs.SetInt("MaxPlayedLevel", 3);
  Start("");
  EXPECT_FALSE(app().hasRoute);
  EXPECT_EQ(app().CurrentStep(), "");
  // A is the sole location and is now the current scene. The random picker leaves out the current
  // one and has nothing to draw, so the next location is scene index 1, the map.
  run.LoadScene("A", 2);
  EXPECT_EQ(app().GetRandomLocation(), "");
  EXPECT_EQ(app().GetNextLocation(), 1);
  // From the map A is no longer the current scene and can be drawn again.
  run.LoadScene("MainMenu", 1);
  EXPECT_EQ(app().GetRandomLocation(), "A");
}

TEST_F(RouteTest, AnUnreadableRouteIsNoRouteAndIsLogged) {
  disk.WriteCatalogue({"A"});
  // The capture has to exist before the start, because the route is read and the error logged
  // while the controller starts.
  LogCapture log;
  // The tag is never closed, so the file is present but is not valid XML.
  Start("<routePoint step='a'");
  EXPECT_FALSE(app().hasRoute);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Images/Map/route error: "));
}

}  // namespace
}  // namespace hr
