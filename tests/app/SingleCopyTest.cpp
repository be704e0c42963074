#include <gtest/gtest.h>

#include "platform/prefs/SqlitePreferences.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 40;

// Two copies of the game started at the same instant on one folder, kRounds times. Each copy
// either plays with the saved progress or refuses, saying why; none plays from memory over a store
// it could have read, and the last copy that played is the one whose values are saved.
void StartTwoCopiesEachRound(bool freshFolder) {
  test::TempDir root;
  auto data = root / "data";
  if (!freshFolder) {
    SqlitePreferences prefs(data / "preferences.db");
    prefs.SetInt("FindGameAttic", 3);
  }
  int refusals = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (freshFolder) fs::remove_all(data);
    std::vector<std::vector<std::string>> copies;
    std::vector<std::string> values;
    for (int copy = 0; copy < 2; ++copy) {
      values.push_back(std::to_string(1000 + round * 2 + copy));
      auto remote = root.Write("remote" + std::to_string(copy) + ".json",
                               R"({"HintTimeout": ")" + values.back() + R"("})");
      copies.push_back({test::ProgramPath().string(), "--headless", "--content",
                        test::GameHarness::DemoContent().string(), "--data-dir", data.string(),
                        "--frames", "2", "--window", "320x180", "--remote-config",
                        remote.string()});
    }
    auto results = test::RunTogether(copies, {{"SDL_AUDIODRIVER", "dummy"}});
    std::vector<std::string> played;
    for (size_t i = 0; i < results.size(); ++i) {
      const auto& r = results[i];
      EXPECT_EQ(r.err.find("this session is not saved"), std::string::npos) << r.err;
      if (r.exitCode == 0) {
        played.push_back(values[i]);
        continue;
      }
      ++refusals;
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("Hidden Route is already running with the data folder " + data.string()),
                std::string::npos)
          << r.err;
    }
    ASSERT_FALSE(played.empty()) << "neither copy played";
    SqlitePreferences saved(data / "preferences.db", SqlitePreferences::Access::ReadOnly);
    ASSERT_EQ(saved.state(), SqlitePreferences::State::ReadOnly);
    auto kept = saved.GetString("HintTimeout");
    EXPECT_TRUE(std::find(played.begin(), played.end(), kept) != played.end())
        << "saved '" << kept << "' is from no copy that played";
    if (!freshFolder) EXPECT_EQ(saved.GetInt("FindGameAttic"), 3) << "earlier progress is lost";
  }
  // Both copies playing every round would mean they never overlapped: the test proved nothing.
  EXPECT_GT(refusals, 0);
}

TEST(SingleCopy, TwoCopiesStartedTogetherOnAFreshFolder) { StartTwoCopiesEachRound(true); }

TEST(SingleCopy, TwoCopiesStartedTogetherOnAFolderWithProgress) { StartTwoCopiesEachRound(false); }

}  // namespace
}  // namespace hr
