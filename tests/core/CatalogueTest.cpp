/*
 * Starts the controller on small hand-written XML catalogues, level descriptions and shelf files,
 * then checks the records it built and the answers of its lookups and pickers. Each test writes
 * its files first and calls StartController afterwards, because the catalogue is read during that
 * start. Preferences are different: the shelf counts and pickers read them at the time of the
 * call, so tests change them between calls on the same controller. The closing test runs the same
 * reading over the demo content from the source tree.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

// Gives each test a disk and one run of the core on it, and leaves the controller unstarted so
// that the test can fill the disk first.
class CatalogueTest : public ::testing::Test {
 protected:
  // The body goes in unescaped, so a test can pass several elements or deliberately malformed XML.
  // The name must match a location's name in the catalogue, because the description is looked up
  // by that name.
  void Describe(const std::string& name, const std::string& body) {
    disk.WriteContent("Resources/Levels/" + name + ".xml", "<level>" + body + "</level>");
  }
  // Replaces the whole catalogue file. The text may hold map or sounds elements as well as
  // locations, and the order of the locations gives them their indices.
  void Catalogue(const std::string& locations) {
    disk.WriteContent("Resources/Images/Map/gamemap.xml", "<gamemap>" + locations + "</gamemap>");
  }
  // Uses at, so a location that was not read fails the test, where an indexing operator could
  // quietly add an empty record.
  const LevelParameters& Level(const std::string& name) {
    return AppController::Instance->LevelsData.at(name);
  }

  // Declared before run, which keeps a reference to it. Members are destroyed in reverse order, so
  // the run is torn down while its disk still exists.
  test::Disk disk;
  test::CoreRun run{disk};
};

// Game types come as words or as digits. A word may sit inside a longer one: "xrotationx" still
// means Puzzle. Case matters, so "Rotation" falls through to Other, as do "4" and the empty text.
TEST_F(CatalogueTest, GameTypesNameTheLevelType) {
  struct Case {
    const char* gameType;
    LevelType expected;
  };
  const Case cases[] = {{"list", LevelType::Find},
                        {"0", LevelType::Find},
                        {"contour", LevelType::Find},
                        {"1", LevelType::Find},
                        {"pairs", LevelType::FindPair},
                        {"2", LevelType::FindPair},
                        {"differences", LevelType::Difference},
                        {"diff", LevelType::Difference},
                        {"3", LevelType::Difference},
                        {"xrotationx", LevelType::Puzzle},
                        {"swapable", LevelType::Puzzle},
                        {"5", LevelType::Puzzle},
                        {"Rotation", LevelType::Other},
                        {"4", LevelType::Other},
                        {"", LevelType::Other}};
  std::string locations;
  // The row number becomes part of the location's name, so the loop after the start can find the
  // record of row 3 as "L3". All rows share one start of the controller.
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto name = "L" + std::to_string(i);
    locations += "<location name='" + name + "'/>";
    Describe(name, std::string("<scene name='F' game_type='") + cases[i].gameType + "'/>");
  }
  Catalogue(locations);
  run.StartController();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Level("L" + std::to_string(i)).LevelType, cases[i].expected) << cases[i].gameType;
}

// Scene attributes come from the description, while roundToMax comes from the location entry in
// the catalogue. Location A sets everything, B and C give some values as child elements, and D
// holds a number that can't be read.
TEST_F(CatalogueTest, SceneAttributesFillTheRecordWithTheirDefaults) {
  Catalogue(
      "<map skip_map='no'/><location name='A' roundToMax='7'/><location name='B'/><location name='C'/>"
      "<location name='D'/>");
  Describe("A",
           "<scene name='AtticPics' game_type='list' baseScore='900' itemScore='50' baseTime='120' "
           "items_to_find='9' drawinactive='1' drawInactiveLimit='4'/>");
  // The child element supplies the item count of 7 here, since the scene has no items_to_find
  // attribute. The word 'true' does not switch drawInactive on, whereas the '1' of location A
  // does.
  Describe("B", "<scene name='B' drawInactive='true'/><items_to_find count='7'/>");
  Describe("C", "<scene name='C'/><drawInactive value='0'/>");
  Describe("D", "<scene name='D' baseScore='lots'/>");
  // Created before the start, because the lines checked below are logged while the controller
  // loads.
  LogCapture log;
  run.StartController();

  const auto& a = Level("A");
  // The folder name is the scene's name, not the location's: location A gets "AtticPics".
  EXPECT_EQ(a.FolderName, "AtticPics");
  EXPECT_EQ(a.LevelIndex, 0);
  EXPECT_EQ(a.BaseScore, 900);
  EXPECT_EQ(a.ItemScore, 50);
  EXPECT_EQ(a.BaseTime, 120);
  EXPECT_EQ(a.ItemsToFind, 9);
  EXPECT_EQ(a.RoundToMax, 7);
  EXPECT_TRUE(a.DrawInactive);
  EXPECT_EQ(a.DrawInactiveLimit, 4);
  const auto& b = Level("B");
  EXPECT_FALSE(b.DrawInactive);
  EXPECT_EQ(b.ItemsToFind, 7);
  // B names no base score and gets -1. D names an unreadable one and ends at the same -1, but with
  // an error in the log. A missing roundToMax becomes 12.
  EXPECT_EQ(b.BaseScore, -1);
  EXPECT_EQ(b.RoundToMax, 12);
  EXPECT_FALSE(Level("C").DrawInactive);
  EXPECT_EQ(Level("D").BaseScore, -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "baseScore is not a whole number: \"lots\""));
  EXPECT_TRUE(log.Contains(
      "Add LevelParameters for level A (index=0, folderName=AtticPics, levelType=Find, "
      "baseScore=900, baseTime=120, itemScore=50, itemsToFind=9, roundToMax=7, "
      "drawInactive=True, drawInactiveLimit=4) to LevelsData"));
  EXPECT_FALSE(AppController::Instance->isSkipMap);
}

// A repeated name, a broken description and a nameless entry each spoil only themselves; the other
// entries are still read.
TEST_F(CatalogueTest, BrokenOrRepeatedEntriesKeepWhatCanBeRead) {
  // The positions are A 0, the second A 1, Broken 2 and the nameless entry 3. Skipped entries
  // still take up a position, which is why Broken is expected at index 2 and not 1.
  Catalogue("<location name='A'/><location name='A'/><location name='Broken'/><location/>");
  Describe("A", "<scene name='first'/>");
  // The closing level tag does not match the open element, so parsing fails there. The scene
  // element before it has already been read, so the pairs type survives.
  Describe("Broken", "<scene name='partial' game_type='pairs'/><unclosed>");
  LogCapture log;
  run.StartController();
  EXPECT_EQ(Level("A").FolderName, "first");
  EXPECT_EQ(Level("A").LevelIndex, 0);
  EXPECT_EQ(Level("Broken").LevelType, LevelType::FindPair);
  EXPECT_EQ(Level("Broken").LevelIndex, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Levels/Broken error: "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "location \"A\" is listed twice"));
  // Index 3 is the nameless entry and index 4 lies past the end; both give an empty name. Looking
  // up the empty name gives -1 even though a nameless entry is listed.
  EXPECT_EQ(AppController::Instance->GetLevelNameByIndex(3), "");
  EXPECT_EQ(AppController::Instance->GetLevelNameByIndex(4), "");
  EXPECT_EQ(AppController::Instance->GetIndexByLevelName(""), -1);
}

TEST_F(CatalogueTest, ABrokenCatalogueIsLoggedAndKeepsTheLocationsBeforeTheFault) {
  // The text stops inside the third tag. Both locations before that point stay usable, so B keeps
  // index 1.
  disk.WriteContent("Resources/Images/Map/gamemap.xml",
                    "<gamemap><location name='A'/><location name='B'/><oops");
  Describe("A", "<scene name='A'/>");
  Describe("B", "<scene name='B'/>");
  LogCapture log;
  run.StartController();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Images/Map/gamemap error: "));
  EXPECT_EQ(AppController::Instance->GetIndexByLevelName("B"), 1);
}

// Covers the lookups by name, for values that are present, values that are absent and names that
// are not in the catalogue.
TEST_F(CatalogueTest, LocationLookupsReadTheCatalogueAndTheDescriptions) {
  Catalogue(
      "<map skip_map='no'/><location name='A' pass='2' readableTitle='title_a' activeItemsCount='12' "
      "collectiblesCount='3' previousStars='0' file='a.xml'/><location name='B' bridge='yes'/>"
      "<location name='C'/>");
  Describe("A", "<scene name='PicsA' skip_map='yes' auto_welldone='NO'/>");
  Describe("B", "<scene name='PicsB' skip_map='no'/>");
  Describe("C", "<scene name='PicsC' skip_map='maybe'/>");
  run.StartController();
  auto& app = *AppController::Instance;
  EXPECT_EQ(app.GetPassForLevel("A"), 2);
  // Absent values differ by lookup: a missing pass is 0, while missing item, collectible or star
  // counts are -1. That keeps previousStars='0' on A distinct from no value on C.
  EXPECT_EQ(app.GetPassForLevel("B"), 0);
  EXPECT_EQ(app.GetLevelNameKeyForLevel("A"), "title_a");
  EXPECT_EQ(app.GetLevelNameKeyForLevel("Nowhere"), "");
  EXPECT_EQ(app.GetMaxItemsForLevel("A"), 12);
  EXPECT_EQ(app.GetMaxItemsForLevel("B"), -1);
  EXPECT_EQ(app.GetMaxCollectiblesForLevel("A"), 3);
  EXPECT_EQ(app.GetPreviousStarsForLevel("A"), 0);
  EXPECT_EQ(app.GetPreviousStarsForLevel("C"), -1);
  EXPECT_EQ(app.GetXMLFileNameByLevelName("A"), "a.xml");
  // B carries bridge='yes' and so shows no end screen; C lacks the attribute and does.
  EXPECT_FALSE(app.ShowEndscreen("B"));
  EXPECT_TRUE(app.ShowEndscreen("C"));
  // 'NO' in upper case is enough to turn this off. A level that is not known gets the default,
  // true.
  EXPECT_FALSE(AppController::ShowAutoWellDoneForLevel("A"));
  EXPECT_TRUE(AppController::ShowAutoWellDoneForLevel("Nowhere"));
  EXPECT_EQ(AppController::GetFolderNameForLevel("C"), "PicsC");
  EXPECT_EQ(app.GetEachLocationsName(), (std::vector<std::string>{"A", "B", "C"}));
  // The empty name gives Other and no parameters at all. An unknown name still gives a record,
  // marked by index -1, and logs an error.
  EXPECT_EQ(app.GetLevelTypeByLevelName(""), LevelType::Other);
  EXPECT_FALSE(app.GetLevelParameters(""));
  LogCapture log;
  EXPECT_EQ(app.GetLevelParameters("Nowhere")->LevelIndex, -1);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "AppCtrl: getLevelParameters failed to load params for level \"Nowhere\""));

  // skip_map: the description decides, else the catalogue; forceLoadMap returns to the map.
  struct Case {
    // The description's own answer has three values: 1 for yes, 0 for no and 2 for neither. C's
    // 'maybe' gives 2, so the catalogue's skip_map='no' decides and the map is not skipped.
    const char* scene;
    int own;
    bool skips;
  };
  for (auto c : {Case{"A", 1, true}, Case{"B", 0, false}, Case{"C", 2, false}}) {
    // Locations start at build index 2, so A, B and C are scenes 2, 3 and 4. IsSkipMap takes no
    // name and answers for the scene loaded here.
    run.LoadScene(c.scene, app.GetIndexByLevelName(c.scene) + 2);
    EXPECT_EQ(AppController::GetSkipMapForLevel(c.scene), c.own) << c.scene;
    EXPECT_EQ(app.IsSkipMap(), c.skips) << c.scene;
  }
  // A skips the map by its own description, so only the flag set next can turn the answer to
  // false.
  run.LoadScene("A", 2);
  app.forceLoadMap = true;
  EXPECT_FALSE(app.IsSkipMap());
}

// Music is asked for by build index: 2 is A, 3 is B and 4 is C.
TEST_F(CatalogueTest, MusicIsTheLocationsOwnElseTheMenus) {
  Catalogue(
      "<sounds defaultback='menu.mp3'/><location name='A' sound='attic.wav'/>"
      "<location name='B' sound='missing.wav'/><location name='C'/>");
  // The controller needs a description for each location, but the contents don't matter to the
  // music, so all three share one.
  for (auto n : {"A", "B", "C"}) Describe(n, "<scene name='x'/>");
  // The catalogue says menu.mp3 and the file is menu.wav. Both lose their extension on the way to
  // "Sounds/menu", so they still match.
  disk.WriteContent("Resources/Sounds/menu.wav", "RIFF");
  disk.WriteContent("Resources/Sounds/attic.wav", "RIFF");
  run.StartController();
  auto& app = *AppController::Instance;
  EXPECT_EQ(app.GetMenuBackgroundMusic(), "Sounds/menu");
  EXPECT_EQ(app.GetMusicForLevel(2), "Sounds/attic");
  // Choosing a clip also stores its path in the preferences.
  EXPECT_EQ(disk.prefs.GetString("BackgroundSourceClip"), "Sounds/attic");
  EXPECT_EQ(app.GetMusicForLevel(3), "");  // named but missing: nothing changes
  EXPECT_EQ(app.GetMusicForLevel(4), "Sounds/menu");
  // Index 1 lies before the first location and 5 after the last; both fall back to the menu's
  // music, as C does for want of a sound.
  EXPECT_EQ(app.GetMusicForLevel(1), "Sounds/menu");
  EXPECT_EQ(app.GetMusicForLevel(5), "Sounds/menu");
}

TEST_F(CatalogueTest, ShelfRewardsGiveCountsAndTimeoutsAndABrokenFileIsLogged) {
  Catalogue("<location name='A'/><location name='B'/>");
  Describe("A", "<scene name='A'/>");
  Describe("B", "<scene name='B'/>");
  disk.WriteContent(
      "Resources/Images/Map/stand.xml",
      "<stand><reward location='A' name='cup' timeout='90'/>"
      "<reward location='A' name='key'/><reward location='A' name='bell' timeout='120'/>"
      "<reward location='B' name='vase' timeout='30'/></stand>");
  run.StartController();
  // The key has no timeout, so A yields two timeouts but counts three rewards.
  EXPECT_EQ(AppController::GetTimeoutForLevel("A"), (std::vector<int>{90, 120}));
  EXPECT_EQ(AppController::GetAchievementsCount("A"), 3);
  EXPECT_EQ(AppController::GetAchievementsCount("C"), 0);
  // A reward belongs to its location: vase is found on B and not on A.
  EXPECT_TRUE(AppController::CheckAchievement("vase", "B"));
  EXPECT_FALSE(AppController::CheckAchievement("vase", "A"));
  EXPECT_TRUE(AppController::HaveAchievements("B"));
  EXPECT_FALSE(AppController::HaveAchievements("C"));
  // The shelf file is broken after the start. GetTimeoutForLevel reads the file again and comes
  // back empty, while the count still answers from the earlier reading.
  disk.WriteContent("Resources/Images/Map/stand.xml", "<stand><reward location='A'");
  LogCapture log;
  EXPECT_TRUE(AppController::GetTimeoutForLevel("A").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Images/Map/stand error: "));
  EXPECT_EQ(AppController::GetAchievementsCount("A"), 3);  // the last good reading stays
}

TEST_F(CatalogueTest, TheShelfCountAddsThePassesTheStarsAndEachTimedFind) {
  Catalogue("<location name='A'/>");
  Describe("A", "<scene name='A'/>");
  disk.WriteContent("Resources/Images/Map/stand.xml",
                    "<stand><reward location='A' name='cup' timeout='90'/>"
                    "<reward location='A' name='key' timeout='120'/></stand>");
  run.StartController();
  struct Case {
    int passes;
    float stars;
    std::vector<const char*> timedKeys;
    int count;
  } cases[] = {
      {0, 0, {}, 1},
      {1, 2.9f, {}, 1},
      {2, 0, {}, 2},
      {0, 3, {}, 2},
      {0, 0, {"FindInTimeA90"}, 2},
      {0, 0, {"FindInTimeA"}, 2},
      {5, 3, {"FindInTimeA90", "FindInTimeA120", "FindInTimeA"}, 6},
  };
  for (const auto& c : cases) {
    // All rows share one set of preferences, so keys set by an earlier row must go before the next
    // is counted.
    for (const char* k :
         {"FindGameA", "Stars_LA", "FindInTimeA90", "FindInTimeA120", "FindInTimeA"})
      disk.prefs.DeleteKey(k);
    disk.prefs.SetInt("FindGameA", c.passes);
    disk.prefs.SetFloat("Stars_LA", c.stars);
    for (const char* k : c.timedKeys) disk.prefs.SetInt(k, 1);
    EXPECT_EQ(AppController::GetStandItemCountForLevel("A"), c.count)
        << c.passes << " passes, " << c.stars << " stars, " << c.timedKeys.size() << " timed";
  }
}

// After the route, the pickers of each play type choose the location with the least earned of
// its shelf (and, for finds and differences, the most left to find).
class PickersTest : public CatalogueTest {
 protected:
  // Locations "<type><n>" of the given game type, each with `rewards` shelf rewards.
  void Locations(const std::vector<std::pair<std::string, std::string>>& nameAndType,
                 const std::string& rewards) {
    // The order of the pairs becomes the catalogue order, which settles ties between equal
    // candidates. The controller is started here, so a test calls this once and sets earned and
    // remaining counts afterwards.
    std::string locations;
    for (const auto& [name, type] : nameAndType) {
      locations += "<location name='" + name + "'/>";
      Describe(name, "<scene name='" + name + "' game_type='" + type + "'/>");
    }
    Catalogue(locations);
    disk.WriteContent("Resources/Images/Map/stand.xml", "<stand>" + rewards + "</stand>");
    run.StartController();
  }
  // A location's earned count becomes 1 + `extra` timed finds of its rewards.
  void Earn(const std::string& name, int extra) {
    // Clears the keys past `extra` too, so a later call can lower the count. Earn("D1", 2) sets
    // FindInTimeD110 and FindInTimeD111, giving 3 earned. The numbers from 10 upwards must match
    // the timeouts that Rewards writes.
    for (int i = 0; i < 10; ++i) {
      std::string key = "FindInTime" + name + std::to_string(10 + i);
      if (i < extra)
        disk.prefs.SetInt(key, 1);
      else
        disk.prefs.DeleteKey(key);
    }
  }
  // What is left to find is pool minus played: a pool of 10 with 6 played leaves 4.
  void Left(const std::string& name, int pool, int played) {
    disk.prefs.SetInt("MaxPlayedItemsCount_" + name, pool);
    disk.prefs.SetInt("PlayedItemsCount_" + name, played);
  }
  // Reward i gets timeout 10 + i, so four rewards carry 10 to 13, the same numbers Earn uses in
  // its keys.
  static std::string Rewards(const std::string& name, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += "<reward location='" + name + "' name='r" + std::to_string(i) + "' timeout='" +
             std::to_string(10 + i) + "'/>";
    return out;
  }
  AppController& app() { return *AppController::Instance; }
};

TEST_F(PickersTest, TheDifferencesPickerWeighsWhatIsLeftAndSharesOneThreshold) {
  Locations({{"D1", "differences"}, {"D2", "differences"}, {"D3", "differences"}},
            Rewards("D1", 4) + Rewards("D2", 4) + Rewards("D3", 4));
  // Something left to find beats the shelf.
  Left("D1", 10, 0);
  // D1, D2 and D3 have 10, 4 and 2 left, with 3, 2 and 1 earned. D1 wins on what is left although
  // it has earned the most.
  Left("D2", 10, 6);
  Left("D3", 10, 8);
  Earn("D1", 2);
  Earn("D2", 1);
  EXPECT_EQ(app().GetLocationDiffWithLessPassesAndStandItems(), "D1");
  // D1, played out, is the shelf candidate at 1 earned: D2 (2 earned) may no longer be the pass
  // candidate, D3 (1 earned) may.
  Left("D1", 10, 10);
  // D2 has 5 left and D3 only 3, yet D3 is chosen, because D2's 2 earned is above the threshold of
  // 1 that D1 sets.
  Earn("D1", 0);
  Left("D2", 10, 5);
  Left("D3", 10, 7);
  Earn("D3", 0);
  EXPECT_EQ(app().GetLocationDiffWithLessPassesAndStandItems(), "D3");
  // Everything played: the least earned open shelf.
  for (const char* d : {"D1", "D2", "D3"}) Left(d, 10, 10);
  // Nothing is left anywhere and the earned counts are 3, 2 and 1, so D3 has the emptiest shelf.
  Earn("D1", 2);
  EXPECT_EQ(app().GetLocationDiffWithLessPassesAndStandItems(), "D3");
  // With D3 out, D2 at 2 earned beats D1 at 3.
  Earn("D3", 3);  // full: 4 of 4
  EXPECT_EQ(app().GetLocationDiffWithLessPassesAndStandItems(), "D2");
  // Equal earned counts and as much left: the first that improved the measure stays.
  Left("D1", 10, 5);
  // D1 and D2 now both have 5 left and 2 earned, so catalogue order decides.
  Left("D2", 10, 5);
  Earn("D1", 1);
  EXPECT_EQ(app().GetLocationDiffWithLessPassesAndStandItems(), "D1");
}

TEST_F(PickersTest, PuzzleAndPairsPickersTakeTheLeastEarnedOpenShelf) {
  Locations({{"P1", "rotation"}, {"P2", "swapable"}, {"F1", "pairs"}, {"F2", "pairs"}},
            Rewards("P1", 3) + Rewards("P2", 3) + Rewards("F2", 2));
  // P1 has 2 earned and P2 has 1, so P2 comes first until its shelf is full.
  Earn("P1", 1);
  EXPECT_EQ(app().GetLocationPuzzleWithLessStandItems(), "P2");
  Earn("P2", 2);  // full: 3 of 3
  EXPECT_EQ(app().GetLocationPuzzleWithLessStandItems(), "P1");
  // Both puzzle shelves are now at 3 of 3, and with no open shelf the picker returns an empty
  // name.
  Earn("P1", 2);
  EXPECT_EQ(app().GetLocationPuzzleWithLessStandItems(), "");
  // A pairs location without rewards still qualifies; a later one needs strictly less.
  EXPECT_EQ(app().GetLocationPairsWithLessStandItems(), "F1");
  // Both pairs locations stood at 1 earned, and the earlier one held. Raising F1 to 2 makes F2
  // strictly lower.
  disk.prefs.SetInt("FindGameF1", 2);  // a second pass: 2 earned
  EXPECT_EQ(app().GetLocationPairsWithLessStandItems(), "F2");
}
TEST(DemoCatalogueTest, TheDemoCatalogueRouteAndShelfReadWhole) {
  test::Disk disk;
  // The copy creates the content folder and must come before the start, which reads the catalogue
  // from it.
  std::filesystem::copy(test::SourceDir() / "content", disk.content(),
                        std::filesystem::copy_options::recursive);
  test::CoreRun run(disk);
  LogCapture log;
  run.StartController();
  auto* app = AppController::Instance.get();
  EXPECT_EQ(app->GetEachLocationsName(),
            (std::vector<std::string>{"Attic", "Library", "Garden", "Bridge", "Kitchen", "Harbour",
                                      "Market", "Cellar"}));
  EXPECT_EQ(app->LevelsData.size(), 8u);
  EXPECT_EQ(app->LevelsData.at("Garden").LevelType, GameSettings::LevelType::Difference);
  EXPECT_EQ(app->LevelsData.at("Kitchen").LevelType, GameSettings::LevelType::FindPair);
  EXPECT_EQ(app->LevelsData.at("Harbour").LevelType, GameSettings::LevelType::Puzzle);
  EXPECT_FALSE(app->ShowEndscreen("Bridge"));
  EXPECT_FALSE(app->isSkipMap);
  ASSERT_TRUE(app->hasRoute);
  EXPECT_EQ(app->route.size(), 8u);
  // A point whose location is not in the catalogue would give -1, so this ties the route to the
  // list of locations.
  for (const auto& point : app->route) EXPECT_GE(app->GetIndexByLevelName(point.location), 0);
  for (auto name : {"Attic", "Library", "Garden"})
    EXPECT_EQ(AppController::GetAchievementsCount(name), 2) << name;
  EXPECT_EQ(AppController::GetTimeoutForLevel("Garden"), (std::vector<int>{90}));
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

}  // namespace
}  // namespace hr
