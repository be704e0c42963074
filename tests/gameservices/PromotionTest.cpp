/*
 * Checks how HelpFunctions chooses and presents other games: the single pick with its stored
 * history, the shuffled gallery list, the title key and the store link. The fixture starts a run
 * on a disk that already holds a remote list and an English text file, and waits for the config
 * before a test begins. Tests then overwrite the controller's gallery, the installed apps or the
 * store, call the helper and compare its result. The picks share one preference, LastShownGamesID,
 * so each pick depends on those before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/SystemLanguage.h"
#include "tests/core/LanguageFixture.h"

namespace hr {
namespace {

using Ids = std::vector<std::string>;
// Picks and the gallery list must both leave this id out, so several cases plant it at a high
// priority.
const std::string kSelf = GameSettings::currentGameBundleID;

// The remote list knows "x.remote" and the table's mansion; its links are what the cases need.
std::string RemoteList() {
  auto items = nlohmann::json::array({
      {{"PackageName", "x.remote"}, {"NameKey", "remote_title"}, {"GooglePlayLink", ""}},
      {{"PackageName", "com.hiddenroute.mansion"},
       {"NameKey", "mansion_remote_title"},
       {"GooglePlayLink", "https://store.example/mansion"}},
      {{"PackageName", "com.hiddenroute.orient"},
       {"NameKey", "orient_remote_title"},
       {"GooglePlayLink", "file:///etc/passwd"}},
  });
  // The list is serialised twice: the config value is itself a string of JSON with an Items array,
  // not a nested object.
  return nlohmann::json{{"promo_galleryGamesInfo", nlohmann::json{{"Items", items}}.dump()}}.dump();
}

class PromotionTest : public ::testing::Test {
 protected:
  // The order matters: the disk is filled before the run that reads it, and the gallery can be
  // replaced once the config has arrived. Seeding comes last, so draws made during the start do
  // not shift the sequence the tests see.
  PromotionTest() {
    disk.WriteRemote(RemoteList());
    test::LanguageRun::WriteTexts(disk);
    disk.WriteContent("Resources/Localization/en.json",
                      R"({"brel_name_me": "Mansion", "brel_name_hr": "Route"})");
    run = std::make_unique<test::LanguageRun>(disk);
    run->run.StepUntil([] { return AppController::Instance->TAGsManager()->isConfigFetched; });
    Random::Seed(7);
  }
  // The gallery: id and priority of each entry, in order.
  void Gallery(const std::vector<std::pair<std::string, int>>& entries) {
    // Edits the controller's own list in place. The order of the entries counts, because the
    // fallback of a pick takes the first one allowed.
    auto& games = AppController::Instance->galleryGames;
    games.clear();
    for (const auto& [id, priority] : entries)
      games.push_back(std::make_shared<GalleryGame>(GalleryGame{id, priority, "", nullptr}));
  }
  void Installed(const Ids& ids) {
    // The new list must replace the old one: a case that passes {} expects x.a to be free again
    // after an earlier case had it installed.
    static_cast<LocalDeviceInfo&>(*run->run.services->device).SetInstalledApps(ids);
  }
  std::string History() { return disk.prefs.GetString("LastShownGamesID"); }

  // Declared before the run, so it is destroyed after it; the run is built on this disk.
  test::Disk disk;
  std::unique_ptr<test::LanguageRun> run;
};

// What one pick does to the history, and whom it may pick.
TEST_F(PromotionTest, APickTakesATopPriorityCandidateAndRemembersTheLastThree) {
  // A nullopt history deletes the key instead of storing a text. An empty "after" is for cases
  // with several possible picks, where the expected history is built from the id that was drawn.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> gallery;
    Ids installed;
    std::optional<std::string> history;
    std::set<std::string> picks;  // empty: no game
    std::string after;            // the history after the pick
  };
  // The histories fit one rule: append a comma and the id, then keep the last three pieces,
  // counting the empty one before a leading comma. So ",x.a" becomes ",x.a,x.b", then
  // "x.a,x.b,x.c", and x.d pushes out x.a. The fallback cases instead store the picked id alone.
  const std::vector<Case> cases = {
      {"first pick", {{"x.a", 1}}, {}, std::nullopt, {"x.a"}, ",x.a"},
      {"second", {{"x.a", 1}, {"x.b", 1}}, {}, ",x.a", {"x.b"}, ",x.a,x.b"},
      {"third", {{"x.a", 1}, {"x.b", 1}, {"x.c", 1}}, {}, ",x.a,x.b", {"x.c"}, "x.a,x.b,x.c"},
      {"fourth drops the oldest",
       {{"x.a", 1}, {"x.d", 1}},
       {},
       "x.a,x.b,x.c",
       {"x.d"},
       "x.b,x.c,x.d"},
      {"the highest priority leads",
       {{"x.a", 1}, {"x.b", 4}, {"x.c", 4}, {"x.d", 2}},
       {},
       "",
       {"x.b", "x.c"},
       ""},
      {"installed games and this one are never picked",
       {{"x.a", 9}, {kSelf, 9}, {"x.b", 1}},
       {"x.a"},
       "",
       {"x.b"},
       ",x.b"},
      {"an id is compared whole", {{"x.ab", 1}}, {}, "x.a,x.abc", {"x.ab"}, "x.a,x.abc,x.ab"},
      {"priority -100 enters only when nothing is higher",
       {{"x.a", -100}, {"x.b", -99}},
       {},
       "",
       {"x.b"},
       ",x.b"},
      {"priority -100 alone", {{"x.a", -100}}, {}, "", {"x.a"}, ",x.a"},
      {"below -100 falls back", {{"x.a", -101}}, {}, "x.q", {"x.a"}, "x.a"},
      {"all shown lately: the first that may be promoted, history reset",
       {{kSelf, 5}, {"x.i", 5}, {"x.a", 5}, {"x.b", 5}},
       {"x.i"},
       ",x.a,x.b",
       {"x.a"},
       "x.a"},
      {"only this game and installed ones: no game",
       {{kSelf, 5}, {"x.i", 5}},
       {"x.i"},
       "x.i",
       {},
       "x.i"},
      {"an empty gallery: no game", {}, {}, "x.a", {}, "x.a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gallery(c.gallery);
    Installed(c.installed);
    // Ties are broken at random, so each case is drawn eight times from the same stored history to
    // give a wrong candidate several chances to appear.
    for (int draw = 0; draw < 8; ++draw) {
      disk.prefs.DeleteKey("LastShownGamesID");
      if (c.history) disk.prefs.SetString("LastShownGamesID", *c.history);
      auto pick = HelpFunctions::GetGameForCrossPromo();
      if (c.picks.empty()) {
        // The streamed *pick is evaluated only if the expectation fails, which is when a pick
        // exists.
        EXPECT_FALSE(pick) << *pick;
      } else {
        // Has to be an ASSERT, since the lines below dereference the pick.
        ASSERT_TRUE(pick);
        EXPECT_TRUE(c.picks.count(*pick)) << *pick;
        if (!c.after.empty()) EXPECT_EQ(History(), c.after);
        if (c.after.empty()) EXPECT_EQ(History(), "," + *pick);
      }
    }
  }
}

TEST_F(PromotionTest, PicksInARowNeverRepeatWithinTheHistory) {
  // Three games: three different picks, then all three are in the history.
  Gallery({{"x.a", 3}, {"x.b", 3}, {"x.c", 3}, {"x.low", 1}});
  // Being installed, x.low cannot serve as a fourth candidate, which leaves exactly the three
  // games of priority 3.
  Installed({"x.low"});
  std::set<std::string> firstThree;
  for (int i = 0; i < 3; ++i) firstThree.insert(*HelpFunctions::GetGameForCrossPromo());
  EXPECT_EQ(firstThree.size(), 3u);
  // With all three in the history, the pick falls back to the first allowed entry of the gallery
  // and the history starts again from it.
  EXPECT_EQ(HelpFunctions::GetGameForCrossPromo(), "x.a");
  EXPECT_EQ(History(), "x.a");

  // Four or more: no game twice among four picks in a row.
  Gallery({{"x.a", 3}, {"x.b", 3}, {"x.c", 3}, {"x.d", 3}, {"x.e", 3}});
  Ids picks;
  // A full history bars three of the five games, so each later pick still has two to choose from.
  // The 40 picks give 37 overlapping windows of four.
  for (int i = 0; i < 40; ++i) picks.push_back(*HelpFunctions::GetGameForCrossPromo());
  for (size_t i = 0; i + 4 <= picks.size(); ++i)
    EXPECT_EQ(std::set<std::string>(picks.begin() + i, picks.begin() + i + 4).size(), 4u) << i;
  EXPECT_EQ(std::set<std::string>(picks.begin(), picks.end()).size(), 5u);
}

TEST_F(PromotionTest, TheGalleryListsPrioritiesHighestFirstEachShuffled) {
  // Four of the seven must remain: this game and the priorities 0 and -2 drop out, while x.i stays
  // although it is installed, unlike in a single pick.
  Gallery(
      {{"x.c", 3}, {"x.zero", 0}, {"x.a", 5}, {kSelf, 5}, {"x.neg", -2}, {"x.b", 5}, {"x.i", 3}});
  Installed({"x.i"});
  std::set<Ids> orders;
  for (int i = 0; i < 40; ++i) {
    auto ids = HelpFunctions::GetGamesForGallery();
    // Stops the test on a wrong size, because the ranges below assume two entries in each half.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.begin() + 2),
              (std::set<std::string>{"x.a", "x.b"}));
    EXPECT_EQ(std::set<std::string>(ids.begin() + 2, ids.end()),
              (std::set<std::string>{"x.c", "x.i"}));
    orders.insert(ids);
  }
  // Two orders in each half give 2 x 2 = 4 lists, and 40 calls must show them all.
  EXPECT_EQ(orders.size(), 4u);  // both halves shuffled
  Gallery({});
  EXPECT_TRUE(HelpFunctions::GetGamesForGallery().empty());
}

TEST_F(PromotionTest, AShuffleKeepsWhatLiesBeforeItsStartAndReachesEveryOrder) {
  std::set<Ids> orders;
  for (int i = 0; i < 300; ++i) {
    Ids list{"keep", "a", "b", "c"};
    // The second argument is the index where shuffling starts, so "keep" at 0 stays put. The list
    // is changed in place and returned by reference, which the address check confirms.
    auto& same = HelpFunctions::ShuffleList(list, 1);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list[0], "keep");
    orders.insert(list);
  }
  // Three movable items have 3 x 2 x 1 = 6 orders.
  EXPECT_EQ(orders.size(), 6u);
  Ids one{"a"}, none;
  EXPECT_EQ(HelpFunctions::ShuffleList(one, 0), Ids{"a"});
  EXPECT_TRUE(HelpFunctions::ShuffleList(none, 0).empty());
}

TEST_F(PromotionTest, ATitleIsTheTablesKeyUnlessOnlyTheRemoteListHasAText) {
  // The result is a text key, not the translated title. Mansion has a remote key too, but the
  // table's key wins because en.json holds a text for it; orient's table key has none, so the
  // remote key takes its place.
  const std::pair<const char*, const char*> cases[] = {
      {"com.hiddenroute.mansion", "brel_name_me"},  // the table's, translated
      {kSelf.c_str(), "brel_name_hr"},
      {"com.hiddenroute.orient", "orient_remote_title"},  // untranslated: the remote record's
      {"com.hiddenroute.lighthouse", "brel_name_lk"},     // untranslated, no record: the table's
      {"x.remote", "remote_title"},                       // not in the table
      {"x.unknown", ""},
  };
  for (const auto& [id, key] : cases) EXPECT_EQ(HelpFunctions::GetCurrentGameName(id), key) << id;
}

TEST_F(PromotionTest, StoreLinksFollowTheStoreUnlessTheRemoteListHasAnAllowedOne) {
  using S = GameSettings::AndroidSubPlatform;
  struct Case {
    S store;
    std::string id;
    std::string link;
  };
  // An id becomes part of the link's text, so it must have the form of a package id: at least two
  // parts joined by dots, none empty or starting with a digit. Underscores and later digits are
  // fine, as in x.b_2.c3. The last id has the right form but, at 303 characters, is too long. A
  // refused remote link gives no link at all, with no return to the store's own form.
  const std::vector<Case> cases = {
      {S::GooglePlay, "x.remote", "market://details?id=x.remote&listing=cross-promo"},
      {S::SamsungGalaxyApps, "x.remote", "samsungapps://ProductDetail/x.remote"},
      {S::Amazon, "x.remote", "amzn://apps/android?p=x.remote"},
      {S::AmazonUnderground, "x.b_2.c3", "amzn://apps/android?p=x.b_2.c3"},
      // The remote link, whatever the store; one the opener refuses gives none.
      {S::Amazon, "com.hiddenroute.mansion", "https://store.example/mansion"},
      {S::GooglePlay, "com.hiddenroute.orient", ""},
      // Ids that are no package ids go into no link.
      {S::GooglePlay, "x", ""},
      {S::GooglePlay, "", ""},
      {S::GooglePlay, "x.a&referrer=evil", ""},
      {S::SamsungGalaxyApps, "x.a/../b", ""},
      {S::GooglePlay, "x..a", ""},
      {S::GooglePlay, "x.1a", ""},
      {S::GooglePlay, "x.a" + std::string(300, 'a'), ""},
  };
  for (const auto& c : cases) {
    AppController::Instance->subPlatform = c.store;
    EXPECT_EQ(HelpFunctions::GetPromoURLByID(c.id), c.link) << c.id;
  }
}

}  // namespace
}  // namespace hr
