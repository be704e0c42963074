/*
 * Checks how progress per location is kept in the preferences: stars, found objects, timed runs
 * and pass counts. Static helpers turn a location name into a key, and when that key is absent
 * they fall back to an older key built from the scene index. Tests write raw keys and read through
 * the helpers, or the other way round, so the key formats themselves are pinned. The fixture
 * starts a controller over six locations first, because the helpers need the catalogue to find an
 * index.
 */
#include <gtest/gtest.h>

#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

class ProgressStoreTest : public ::testing::Test {
 protected:
  ProgressStoreTest() {
    // Attic is location 5, scene index 7.
    disk.WriteCatalogue({"L0", "L1", "L2", "L3", "L4", "Attic"});
    run.StartController();
  }
  MemoryPreferences& prefs() { return disk.prefs; }

  test::Disk disk;
  test::CoreRun run{disk};
};

// A gain is added to the stored stars, the sum goes up to the next tenth and is capped at 5: 0 +
// 0.34 gives 0.4, 2.9 + 0.05 gives 3.0 and 4.7 + 0.5 gives 5.0. The achievement counts the move to
// 5, so a location already there adds nothing.
TEST_F(ProgressStoreTest, StarsAccumulateToTheMaximumAndCountTheLocationsThatReachIt) {
  struct Case {
    float stored;
    float gain;
    float expected;
    int achievement;
  };
  const Case cases[] = {
      {-1.0f, 0.34f, 0.4f, 0}, {4.7f, 0.5f, 5.0f, 1},  {5.0f, 1.0f, 5.0f, 0},
      {2.0f, 3.5f, 5.0f, 1},   {-1.0f, 5.0f, 5.0f, 1},  // never finished, to the top in one pass
      {-1.0f, 0.0f, 0.0f, 0},  {2.9f, 0.05f, 3.0f, 0},
  };
  for (const auto& c : cases) {
    prefs().DeleteAll();
    // A negative value stands for a location never finished, which the store expresses by having
    // no key at all.
    if (c.stored >= 0) prefs().SetFloat("Stars_LAttic", c.stored);
    HelpFunctions::SetStarsForLevel("Attic", c.gain);
    EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Attic"), c.expected)
        << c.stored << " + " << c.gain;
    EXPECT_EQ(prefs().GetInt("AchivMaxStarsLevels"), c.achievement) << c.stored << " + " << c.gain;
  }
}

TEST_F(ProgressStoreTest, RepeatedSmallGainsLandExactlyOnWholeStars) {
  // These gains have no exact binary form. If a sum ended a hair above a tenth, rounding up would
  // add a whole extra tenth, so the totals are compared exactly and not with a tolerance.
  for (float gain : {0.1f, 0.2f, 0.3f, 0.6f, 0.7f}) {
    prefs().DeleteAll();
    int passes = 0;
    // The pass limit ends the loop should the stars stop growing. The smallest gain, 0.1, needs 50
    // passes.
    while (HelpFunctions::GetStarsForLevel("Attic") < 5.0f && passes < 100) {
      HelpFunctions::SetStarsForLevel("Attic", gain);
      ++passes;
      float stars = HelpFunctions::GetStarsForLevel("Attic");
      // Not all gains land on 3: steps of 0.7 go from 2.8 to 3.5. The tolerance picks out a near
      // miss, and the exact check then rejects it.
      if (std::abs(stars - 3.0f) < 0.01f) {
        EXPECT_EQ(stars, 3.0f) << gain;
      }
    }
    EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 5.0f) << gain;
    EXPECT_EQ(prefs().GetInt("AchivMaxStarsLevels"), 1) << gain;
  }
}

TEST_F(ProgressStoreTest, TheOldStarsLogicKeepsTheBestResult) {
  // The switch is global to the process, so it has to be set back at the end or later tests would
  // run under these rules. Here the best result replaces the sum and 3 is the maximum: going from
  // 2 to 3 earns the achievement, 3 to 3 does not.
  GameSettings::useNewStarsLogic = false;
  struct Case {
    float stored;
    float stars;
    float expected;
    int achievement;
  };
  for (auto c : {Case{2, 3, 3, 1}, Case{3, 2, 3, 0}, Case{-1, 2, 2, 0}, Case{3, 3, 3, 0}}) {
    prefs().DeleteAll();
    if (c.stored >= 0) prefs().SetFloat("Stars_LAttic", c.stored);
    HelpFunctions::SetStarsForLevel("Attic", c.stars);
    EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), c.expected) << c.stored << " " << c.stars;
    EXPECT_EQ(prefs().GetInt("AchivMaxStarsLevels"), c.achievement) << c.stored << " " << c.stars;
  }
  GameSettings::useNewStarsLogic = true;
}

TEST_F(ProgressStoreTest, ValuesUnderTheOldSceneIndexKeysAreCopiedOnce) {
  // Attic has scene index 7, so the old keys end in 7 where the new ones carry the name. The timed
  // key joins index and limit without a separator: 7 and 90 give 790.
  prefs().SetFloat("Stars_L7", 2.5f);
  prefs().SetInt("MaxPlayedItemsCount_7", 14);
  // The empty entries left by the doubled and the trailing comma are dropped on reading.
  prefs().SetString("PlayedItems_7", "Cup,,Key,");
  prefs().SetInt("PlayedItemsCount_7", 2);
  prefs().SetInt("FindInTime790", 1);

  EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 2.5f);
  EXPECT_EQ(prefs().GetFloat("Stars_LAttic"), 2.5f);
  EXPECT_EQ(HelpFunctions::GetMaxPlayedItemsCountForLevel("Attic"), 14);
  EXPECT_EQ(prefs().GetInt("MaxPlayedItemsCount_Attic"), 14);
  EXPECT_EQ(HelpFunctions::GetPlayedItemsForLevel("Attic"),
            (std::vector<std::string>{"Cup", "Key"}));
  EXPECT_EQ(HelpFunctions::GetPlayedItemsCountForLevel("Attic"), 2);
  EXPECT_TRUE(HelpFunctions::FindInTime("Attic", 90));
  EXPECT_FALSE(HelpFunctions::FindInTime("Attic", 0));

  // A later change under the old key has no effect, because the copied value is found first. The
  // old key itself is kept.
  prefs().SetFloat("Stars_L7", 4.0f);
  EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 2.5f);  // the name key now rules
  EXPECT_TRUE(prefs().HasKey("Stars_L7"));
  // With neither key present, stars read as -1 and the maximum item count as 999.
  EXPECT_EQ(HelpFunctions::GetStarsForLevel("L0"), -1.0f);
  EXPECT_EQ(HelpFunctions::GetMaxPlayedItemsCountForLevel("L0"), 999);
}

TEST_F(ProgressStoreTest, PlayedObjectsAreRecordedOncePerScene) {
  prefs().SetString("PlayedItems_Attic", "Cup,");
  prefs().SetInt("PlayedItemsCount_Attic", 1);
  // Key appears twice in one call but counts once. Cup is already listed, so the list does not
  // grow for it, yet its own counter still goes up.
  HelpFunctions::SetPlayedItemsForLevel("Attic", {"Cup", "Key", "Key"});
  EXPECT_EQ(prefs().GetString("PlayedItems_Attic"), "Cup,Key,");
  EXPECT_EQ(HelpFunctions::GetPlayedItemsCountForLevel("Attic"), 2);
  EXPECT_EQ(prefs().GetInt("Attic_Cup"), 1);
  EXPECT_EQ(prefs().GetInt("Attic_Key"), 1);

  HelpFunctions::SetPlayedItemsForLevel("Attic", {"Key", "Lamp"});
  EXPECT_EQ(prefs().GetString("PlayedItems_Attic"), "Cup,Key,Lamp,");
  EXPECT_EQ(HelpFunctions::GetPlayedItemsCountForLevel("Attic"), 3);
  // Key was seen in two calls, so its counter is 2 while the list still names it once.
  EXPECT_EQ(prefs().GetInt("Attic_Key"), 2);
}

TEST_F(ProgressStoreTest, TimedRunFlagsCarryTheLimitInTheirKey) {
  prefs().SetInt("FindInTimeAttic", 1);
  // A limit of zero or less means no limit and reads the key without a number.
  EXPECT_TRUE(HelpFunctions::FindInTime("Attic", 0));
  EXPECT_TRUE(HelpFunctions::FindInTime("Attic", -5));
  EXPECT_FALSE(HelpFunctions::FindInTime("Attic", 90));
  prefs().SetInt("FindInTimeAttic90", 1);
  EXPECT_TRUE(HelpFunctions::FindInTime("Attic", 90));
}

// Gives the tests a mode they can set, in place of a real game mode object.
class ModeChooser : public Component {
 public:
  GameType mode = GameType::Puzzle;
};

TEST_F(ProgressStoreTest, PassesCountPerLocationAndWithModesPerMode) {
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic"), 0);
  // -1 means the mode was never unlocked for this location, which differs from unlocked with 0
  // passes.
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic", GameType::Puzzle), -1);
  HelpFunctions::SetPassCountForLevel("Attic");
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic"), 1);
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic", GameType::Puzzle), -1);

  GameSettings::haveModes = true;
  auto* chooser = SceneObject::Create("Chooser")->AddComponent<ModeChooser>();
  GameLogicRegistry::RegisterModeSource(*chooser, [chooser] { return chooser->mode; });
  // A locked mode goes from -1 straight to 1 on its first pass, because the marker is not counted
  // as a number of passes.
  prefs().SetInt("Attic_modePuzzle", -1);
  HelpFunctions::SetPassCountForLevel("Attic");
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic", GameType::Puzzle), 1);
  HelpFunctions::SetPassCountForLevel("Attic");
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic", GameType::Puzzle), 2);
  // The location's total counts on regardless of modes: one pass before they were switched on and
  // two after.
  EXPECT_EQ(HelpFunctions::GetPassCountForLevel("Attic"), 3);
  HelpFunctions::UnlockModeForLevel("Attic", GameType::FindObjectByImage);
  // The default of -1 lets the test tell a stored 0 from a missing key.
  EXPECT_EQ(prefs().GetInt("Attic_modeFindObjectByImage", -1), 0);
  GameSettings::haveModes = false;
}

}  // namespace
}  // namespace hr
