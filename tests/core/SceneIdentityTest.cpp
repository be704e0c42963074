/*
 * Checks how HelpFunctions translates between scene names, build indices and location indices.
 * Each test writes a catalogue, starts a controller and compares the lookups. The numbering puts
 * PreMenu at 0 and MainMenu at 1, then the locations in catalogue order, then LoadScreen, so a
 * location's index is its scene index minus 2.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

// Names count from 1 while location indices count from 0: Loc3 is location 2 and scene 4.
std::vector<std::string> Locations(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("Loc" + std::to_string(i));
  return names;
}

TEST(SceneIdentityTest, TenLocationsMakeThirteenScenes) {
  test::Disk disk;
  disk.WriteCatalogue(Locations(10));
  test::CoreRun run(disk);
  run.StartController();

  // Ten locations plus three fixed scenes give 13, so LoadScreen is 12. An index past the end
  // yields an empty name, and a scene that is no location yields -10.
  EXPECT_EQ(HelpFunctions::GetSceneCountInGame(), 13);
  EXPECT_EQ(HelpFunctions::GetSceneName(12), "LoadScreen");
  EXPECT_EQ(HelpFunctions::GetSceneName(11), "Loc10");
  EXPECT_EQ(HelpFunctions::GetSceneName(2), "Loc1");
  EXPECT_EQ(HelpFunctions::GetSceneName(20), "");
  EXPECT_EQ(HelpFunctions::GetSceneIndex("LoadScreen"), 12);
  EXPECT_EQ(HelpFunctions::GetSceneIndex("Loc3"), 4);
  EXPECT_EQ(HelpFunctions::GetLocationIndex("Loc3"), 2);
  EXPECT_EQ(HelpFunctions::GetLocationIndex("PreMenu"), -10);

  for (int index = 2; index <= 11; ++index) {
    run.LoadScene(HelpFunctions::GetSceneName(index), index);
    EXPECT_TRUE(HelpFunctions::IsPlayLevel()) << index;
    EXPECT_FALSE(HelpFunctions::IsMenu() || HelpFunctions::IsPreMenu() ||
                 HelpFunctions::IsLoadingScreen())
        << index;
    // An empty name asks about the active scene.
    EXPECT_EQ(HelpFunctions::GetLocationIndex(""), index - 2);
  }
}

TEST(SceneIdentityTest, TheFixedScenesAreNoLocations) {
  test::Disk disk;
  disk.WriteCatalogue(Locations(2));
  test::CoreRun run(disk);
  run.StartController();
  EXPECT_TRUE(HelpFunctions::IsPreMenu());

  run.LoadScene("MainMenu", 1);
  // -1 stands for the active scene, here the one just loaded.
  EXPECT_EQ(HelpFunctions::GetSceneName(-1), "MainMenu");
  EXPECT_EQ(HelpFunctions::GetLocationIndex(""), -10);
  EXPECT_TRUE(HelpFunctions::IsMenu());
  EXPECT_FALSE(HelpFunctions::IsPlayLevel());

  // Two locations take indices 2 and 3, which moves LoadScreen to 4.
  run.LoadScene("LoadScreen", 4);
  EXPECT_TRUE(HelpFunctions::IsLoadingScreen());
  EXPECT_FALSE(HelpFunctions::IsPlayLevel());
  EXPECT_EQ(HelpFunctions::GetLocationIndex(""), -10);
}

TEST(SceneIdentityTest, ALocationWithoutDescriptionKeepsItsPlaceInTheNumbering) {
  test::Disk disk;
  // The leading "-" is not part of the name: the location answers to "Second" and still takes a
  // number, so Third stays at scene 4.
  disk.WriteCatalogue({"First", "-Second", "Third"});
  test::CoreRun run(disk);
  run.StartController();
  EXPECT_EQ(HelpFunctions::GetLocationIndex("First"), 0);
  // Played with default values, so that its map button leads somewhere.
  EXPECT_EQ(HelpFunctions::GetLocationIndex("Second"), 1);
  EXPECT_EQ(HelpFunctions::GetLocationIndex("Third"), 2);
  EXPECT_EQ(HelpFunctions::GetSceneIndex("Third"), 4);
  EXPECT_EQ(HelpFunctions::GetSceneCountInGame(), 6);
  EXPECT_EQ(HelpFunctions::GetSceneName(3), "Second");
}

TEST(SceneIdentityTest, WithoutACatalogueOnlyTheFixedScenesCount) {
  test::Disk disk;
  test::CoreRun run(disk);
  // The count must work before a controller exists, giving just the fixed scenes.
  EXPECT_EQ(HelpFunctions::GetSceneCountInGame(), 3);  // no controller yet
  run.StartController();
  EXPECT_EQ(HelpFunctions::GetSceneCountInGame(), 3);
  EXPECT_EQ(HelpFunctions::GetSceneName(2), "LoadScreen");
  EXPECT_EQ(HelpFunctions::GetLocationCountInGame(), 0);
}

TEST(SceneIdentityTest, LocationsAreCountedAtAnyDepth) {
  test::Disk disk;
  // A sits inside a chapter and B directly under the root, yet both are numbered in document
  // order, so B is scene 3.
  disk.WriteContent(
      "Resources/Images/Map/gamemap.xml",
      "<gamemap><chapter><location name='A'/></chapter><location name='B'/></gamemap>");
  test::CoreRun run(disk);
  run.StartController();
  EXPECT_EQ(HelpFunctions::GetLocationCountInGame(), 2);
  EXPECT_EQ(HelpFunctions::GetSceneName(3), "B");
}

}  // namespace
}  // namespace hr
