#include <gtest/gtest.h>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

class CatalogueTest : public ::testing::Test {
 protected:
  void Describe(const std::string& name, const std::string& body) {
    disk.WriteContent("Resources/Levels/" + name + ".xml", "<level>" + body + "</level>");
  }
  void Catalogue(const std::string& locations) {
    disk.WriteContent("Resources/Images/Map/gamemap.xml", "<gamemap>" + locations + "</gamemap>");
  }
  const LevelParameters& Level(const std::string& name) {
    return AppController::Instance->LevelsData.at(name);
  }

  test::Disk disk;
  test::CoreRun run{disk};
};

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

TEST_F(CatalogueTest, SceneAttributesFillTheRecordWithTheirDefaults) {
  Catalogue(
      "<map skip_map='no'/><location name='A' roundToMax='7'/><location name='B'/><location name='C'/>"
      "<location name='D'/>");
  Describe("A",
           "<scene name='AtticPics' game_type='list' baseScore='900' itemScore='50' baseTime='120' "
           "items_to_find='9' drawinactive='1' drawInactiveLimit='4'/>");
  Describe("B", "<scene name='B' drawInactive='true'/><items_to_find count='7'/>");
  Describe("C", "<scene name='C'/><drawInactive value='0'/>");
  Describe("D", "<scene name='D' baseScore='lots'/>");
  LogCapture log;
  run.StartController();

  const auto& a = Level("A");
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

TEST_F(CatalogueTest, BrokenOrRepeatedEntriesKeepWhatCanBeRead) {
  Catalogue("<location name='A'/><location name='A'/><location name='Broken'/><location/>");
  Describe("A", "<scene name='first'/>");
  Describe("Broken", "<scene name='partial' game_type='pairs'/><unclosed>");
  LogCapture log;
  run.StartController();
  EXPECT_EQ(Level("A").FolderName, "first");
  EXPECT_EQ(Level("A").LevelIndex, 0);
  EXPECT_EQ(Level("Broken").LevelType, LevelType::FindPair);
  EXPECT_EQ(Level("Broken").LevelIndex, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Levels/Broken error: "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "location \"A\" is listed twice"));
  EXPECT_EQ(AppController::Instance->GetLevelNameByIndex(3), "");
  EXPECT_EQ(AppController::Instance->GetLevelNameByIndex(4), "");
  EXPECT_EQ(AppController::Instance->GetIndexByLevelName(""), -1);
}

TEST_F(CatalogueTest, AnUnreadableCatalogueIsAnEmptyOneAndSaysNothing) {
  disk.WriteContent("Resources/Images/Map/gamemap.xml", "<gamemap><location name='A'/>");
  Describe("A", "<scene name='A'/>");
  LogCapture log;
  run.StartController();
  EXPECT_TRUE(AppController::Instance->LevelsData.empty());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "gamemap"));
}

TEST(DemoCatalogueTest, TheDemoCatalogueHoldsTheAtticAsTheFirstLocation) {
  test::Disk disk;
  std::filesystem::copy(test::SourceDir() / "content", disk.content(),
                        std::filesystem::copy_options::recursive);
  test::CoreRun run(disk);
  run.StartController();
  auto* app = AppController::Instance.get();
  EXPECT_EQ(app->GetIndexByLevelName("Attic"), 0);
  EXPECT_EQ(app->LevelsData.at("Attic").LevelType, GameSettings::LevelType::Find);
  EXPECT_EQ(app->locationElements().size(), 1u);
}

}  // namespace
}  // namespace hr
