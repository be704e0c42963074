/*
 * Serves promotion pictures from a local server and checks how the game downloads, caches, limits
 * and shows them. A test writes the remote list first, then starts a run, which fetches the list
 * and then its pictures; waiting is done by stepping frames until the pictures or log lines
 * appear. Several tests start a second run on the same disk, and the server's hit counts tell a
 * download from a cached file. The closing tests cover the list's JSON form and the file names
 * made from addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/AppController.h"
#include "core/JsonHelper.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureBytes.h"

namespace hr {
namespace {
namespace fs = std::filesystem;

using test::PngBytes;

// The pointer belongs to the current run's controller, so it is fetched afresh and not kept from
// one run to the next.
TAGsManager* Tags() { return AppController::Instance->TAGsManager(); }

// Holds the server and the disk but no run, so that a test can start one run after another over
// the same files and preferences.
class CrossPromoTest : public ::testing::Test {
 protected:
  CrossPromoTest() {
    server.SetBytes("/gallery/mansion.png", PngBytes({255, 0, 0, 255}), "image/png");
    server.SetBytes("/start/mansion.png", PngBytes({0, 255, 0, 255}), "image/png");
    server.SetBytes("/gallery/lighthouse.png", PngBytes({0, 0, 255, 255}), "image/png");
  }

  // The remote list: a title with both pictures, the same title again, a title without a launch picture.
  void WriteList(const std::string& version, const std::string& extra = {}) {
    // `extra` is appended after the last record, so it must begin with its own comma. Only the
    // mansion's version varies; the lighthouse stays at "1".
    std::string items =
        R"({"PackageName": "com.hiddenroute.mansion", "NameKey": "mansion", "Version": ")" +
        version + R"(", "GalleryCrosspromoImage": ")" + server.Url("/gallery/mansion.png") +
        R"(", "StartCrosspromoImage": ")" + server.Url("/start/mansion.png") + R"("},
      {"PackageName": "com.hiddenroute.mansion", "NameKey": "duplicate"},
      {"PackageName": "com.hiddenroute.lighthouse", "Version": "1", "StartCrosspromoImage": "",
       "GalleryCrosspromoImage": ")" +
        server.Url("/gallery/lighthouse.png") + R"("})" + extra;
    // The list is itself JSON stored as a text value, so dump escapes its quotes inside the outer
    // document.
    nlohmann::json doc = {{"promo_galleryGamesInfo", "{\"Items\":[" + items + "]}"}};
    disk.WriteRemote(doc.dump());
  }

  // False as long as either record is missing, so it can be polled before the list has arrived.
  // The lighthouse's launch picture is not waited for, as it has none.
  bool AllPictures() {
    auto* m = Tags()->GetCrossPromoGame("com.hiddenroute.mansion");
    auto* l = Tags()->GetCrossPromoGame("com.hiddenroute.lighthouse");
    return m && l && m->GalleryCrosspromoSprite && m->StartCrosspromoSprite &&
           l->GalleryCrosspromoSprite;
  }

  // Every file the pictures left behind.
  std::vector<fs::path> PersistentFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (auto& e : fs::recursive_directory_iterator(disk.persistent(), ec))
      if (e.is_regular_file()) files.push_back(e.path());
    return files;
  }

  test::LoopbackServer server;
  test::Disk disk;
};

TEST_F(CrossPromoTest, PicturesAreDownloadedOnceAndReusedByTheNextRun) {
  WriteList("1");
  {
    // The block ends this run before the next is built, because both would use the same global
    // engine pointers.
    test::CoreRun run(disk);
    LogCapture log;
    run.StartController();
    ASSERT_TRUE(run.StepUntil([this] { return AllPictures(); }));
    EXPECT_EQ(Tags()->GetCrossPromoGame("com.hiddenroute.mansion")->NameKey, "mansion");
    EXPECT_TRUE(log.Contains(
        "cross promotion lists com.hiddenroute.mansion twice; the first record is kept"));
    auto* sprite =
        Tags()->GetCrossPromoGame("com.hiddenroute.mansion")->GalleryCrosspromoSprite.get();
    EXPECT_EQ(sprite->texture->at(0, 0), (Color32{255, 0, 0, 255}));
  }
  // The ending True marks the gallery picture and False the launch picture. Each holds the version
  // of the file that was saved.
  EXPECT_EQ(disk.prefs.GetString("com.hiddenroute.mansion_version_True"), "1");
  EXPECT_EQ(disk.prefs.GetString("com.hiddenroute.mansion_version_False"), "1");
  EXPECT_FALSE(disk.prefs.HasKey("com.hiddenroute.lighthouse_version_False"));
  // Two pictures of the mansion and one of the lighthouse.
  EXPECT_EQ(PersistentFiles().size(), 3u);

  test::CoreRun next(disk);
  next.StartController();
  ASSERT_TRUE(next.StepUntil([this] { return AllPictures(); }));
  // The counts cover both runs, so 1 means that the second run took its pictures from disk.
  EXPECT_EQ(server.HitCount("/gallery/mansion.png"), 1);
  EXPECT_EQ(server.HitCount("/start/mansion.png"), 1);
  EXPECT_EQ(server.HitCount("/gallery/lighthouse.png"), 1);
}

TEST_F(CrossPromoTest, ANewVersionOrADamagedFileDownloadsAgain) {
  WriteList("1");
  {
    test::CoreRun run(disk);
    run.StartController();
    ASSERT_TRUE(run.StepUntil([this] { return AllPictures(); }));
  }
  // Damages only the lighthouse's file. Its version does not change in the new list, so its second
  // download can only come from the damage, while the mansion's come from the new version.
  for (auto& file : PersistentFiles())
    if (file.string().find("lighthouse") != std::string::npos)
      std::ofstream(file, std::ios::trunc) << "broken";
  WriteList("2");
  test::CoreRun next(disk);
  next.StartController();
  ASSERT_TRUE(next.StepUntil([this] { return AllPictures(); }));
  EXPECT_EQ(server.HitCount("/gallery/mansion.png"), 2);
  EXPECT_EQ(server.HitCount("/start/mansion.png"), 2);
  EXPECT_EQ(server.HitCount("/gallery/lighthouse.png"), 2);
  EXPECT_EQ(disk.prefs.GetString("com.hiddenroute.mansion_version_True"), "2");
  // The addresses are the same, so new pictures replace the old files and the number stays at 3.
  EXPECT_EQ(PersistentFiles().size(), 3u);
}

TEST_F(CrossPromoTest, AFailedOrNonPictureAnswerIsRetriedAfterSixtySecondsOfGameTime) {
  // Two kinds of failure: an error status for one picture, and a successful answer that holds HTML
  // for the other.
  server.SetStatus("/gallery/mansion.png", 503);
  server.SetText("/start/mansion.png", "<html>not a picture</html>", "text/html");
  WriteList("1");
  test::CoreRun run(disk);
  LogCapture log;
  run.StartController();
  ASSERT_TRUE(run.StepUntil([&log] {
    return log.Contains(LogLevel::Error, "mansion.png: HTTP 503") &&
           log.Contains("is not a picture; not cached");
  }));
  // A failed picture leaves no version behind; a stored one would make it look cached.
  EXPECT_FALSE(disk.prefs.HasKey("com.hiddenroute.mansion_version_False"));

  // The server is repaired before the wait, so the single retry is enough to bring in both
  // pictures.
  server.SetBytes("/gallery/mansion.png", PngBytes({1, 2, 3, 255}), "image/png");
  server.SetStatus("/gallery/mansion.png", 200);
  server.SetBytes("/start/mansion.png", PngBytes({4, 5, 6, 255}), "image/png");
  // This is game time, 55 x 45 = 2475 fixed frames, and not a real wait. The 6 seconds added later
  // bring the total to 61 and pass the retry time.
  run.StepSeconds(55);
  EXPECT_EQ(server.HitCount("/gallery/mansion.png"), 1);
  EXPECT_FALSE(Tags()->GetCrossPromoGame("com.hiddenroute.mansion")->GalleryCrosspromoSprite);
  run.StepSeconds(6);
  ASSERT_TRUE(run.StepUntil([this] { return AllPictures(); }));
  EXPECT_EQ(server.HitCount("/gallery/mansion.png"), 2);
  EXPECT_EQ(server.HitCount("/start/mansion.png"), 2);
}

TEST_F(CrossPromoTest, PicturesAreNeverWrittenOutsideThePictureFolder) {
  server.SetBytes("/dir/", PngBytes({8, 8, 8, 255}), "image/png");
  // One address carries steps to parent folders in its query and the other ends in a slash,
  // leaving no file name.
  WriteList("1", R"(, {"PackageName": "evil", "GalleryCrosspromoImage": ")" +
                     server.Url("/gallery/mansion.png") +
                     R"(?to=../../../escape.png", "StartCrosspromoImage": ")" +
                     server.Url("/dir/") + R"("})");
  test::CoreRun run(disk);
  run.StartController();
  // The other game's pictures too: counted below, they may still be on their way.
  ASSERT_TRUE(run.StepUntil([this] {
    auto* e = Tags()->GetCrossPromoGame("evil");
    return e && e->GalleryCrosspromoSprite && e->StartCrosspromoSprite && AllPictures();
  }));
  auto folder = disk.persistent() / "data" / "Images";
  for (auto& file : PersistentFiles()) EXPECT_EQ(file.parent_path(), folder) << file;
  // The three usual pictures plus the two of the added title, each in a file of its own.
  EXPECT_EQ(PersistentFiles().size(), 5u);
}

TEST_F(CrossPromoTest, APictureThatCouldNotBeSavedIsShownButFetchedAgainNextRun) {
  WriteList("1");
  // A folder where the gallery picture's file should go: the save fails.
  TAGsManager::persistentDataPath = disk.persistent();
  // The path above is set by hand because PicturePath builds on it and no run has set it yet. The
  // inner folder keeps the blocking one from being empty, so it can't simply be replaced by a
  // file.
  fs::create_directories(TAGsManager::PicturePath(server.Url("/gallery/mansion.png")) / "blocker");
  {
    test::CoreRun run(disk);
    LogCapture log;
    run.StartController();
    ASSERT_TRUE(run.StepUntil([this] { return AllPictures(); }));
    EXPECT_TRUE(log.Contains("Failed To Save Data to: "));
  }
  // The gallery picture has no stored version after the failed save, so the next run fetches it
  // again. The launch picture was saved and stays at one download.
  EXPECT_FALSE(disk.prefs.HasKey("com.hiddenroute.mansion_version_True"));
  EXPECT_EQ(disk.prefs.GetString("com.hiddenroute.mansion_version_False"), "1");
  test::CoreRun next(disk);
  next.StartController();
  ASSERT_TRUE(next.StepUntil([this] { return AllPictures(); }));
  EXPECT_EQ(server.HitCount("/gallery/mansion.png"), 2);
  EXPECT_EQ(server.HitCount("/start/mansion.png"), 1);
}

// A list of `count` titles, each with a gallery and, unless `galleryOnly`, a launch picture at
// /g<i>.png and /s<i>.png.
std::string ManyTitles(const test::LoopbackServer& server, int count, bool galleryOnly = false) {
  nlohmann::json items = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    auto n = std::to_string(i);
    items.push_back({{"PackageName", "t" + n},
                     {"Version", "1"},
                     {"GalleryCrosspromoImage", server.Url("/g" + n + ".png")},
                     {"StartCrosspromoImage", galleryOnly ? "" : server.Url("/s" + n + ".png")}});
  }
  // The inner dump turns the list into text, and the outer one writes the document that holds it.
  return nlohmann::json{{"promo_galleryGamesInfo", nlohmann::json{{"Items", items}}.dump()}}.dump();
}

// Pictures kept in memory now, and the bytes they hold.
std::pair<int, size_t> KeptPictures() {
  int count = 0;
  size_t bytes = 0;
  for (auto& [name, game] : Tags()->galleryGamesInfo)
    for (auto* sprite : {game->GalleryCrosspromoSprite.get(), game->StartCrosspromoSprite.get()})
      if (sprite) {
        ++count;
        // The cost is that of the decoded pixels, not of the PNG file: 4096 x 4096 pixels of four
        // bytes take 67108864 bytes.
        bytes += sprite->texture->pixels.size() * sizeof(sprite->texture->pixels[0]);
      }
  return {count, bytes};
}

class CrossPromoLimitsTest : public CrossPromoTest {
 protected:
  // The limits are static, so values changed by one test would otherwise carry over into the next.
  ~CrossPromoLimitsTest() override { TAGsManager::pictureLimits = {}; }
  // Every title read has both its version keys: all its pictures are in.
  bool AllSaved(int titles, bool galleryOnly = false) {
    // The version keys are written once a picture is saved, so they show progress even for
    // pictures that are not kept in memory. With `galleryOnly` the launch keys are not expected.
    for (int i = 0; i < titles; ++i)
      for (bool gallery : {true, false})
        if ((gallery || !galleryOnly) &&
            !disk.prefs.HasKey("t" + std::to_string(i) +
                               (gallery ? "_version_True" : "_version_False")))
          return false;
    return true;
  }
};

// 150 titles of 4096x4096 pictures would decode to 19 GB: what is read, kept and stored is bounded.
TEST_F(CrossPromoLimitsTest, ManyLargePicturesCostBoundedMemoryAndDisk) {
  // Encoded once and served at all 300 addresses, since making a picture this large is costly.
  const auto large = PngBytes({200, 30, 30, 255}, 4096);
  for (int i = 0; i < 150; ++i)
    for (auto kind : {"/g", "/s"})
      server.SetBytes(kind + std::to_string(i) + ".png", large, "image/png");
  disk.WriteRemote(ManyTitles(server, 150));
  const auto limits = TAGsManager::pictureLimits;
  test::CoreRun run(disk);
  LogCapture log;
  run.StartController();
  // Only the titles within the limit are waited for: 64 titles with two pictures each, 128
  // downloads. That is why the frame limit is raised.
  ASSERT_TRUE(run.StepUntil([&] { return AllSaved(int(limits.records)); }, 20000));
  run.Step(3);
  EXPECT_EQ(Tags()->galleryGamesInfo.size(), limits.records);
  EXPECT_TRUE(log.Contains("cross promotion lists 86 titles past the first 64; they are left out"));
  // Title 64 is the first past the limit and t149 the last of the list; neither is requested.
  EXPECT_EQ(server.HitCount("/g64.png") + server.HitCount("/s149.png"), 0);
  auto [kept, keptBytes] = KeptPictures();
  EXPECT_EQ(kept, 1);  // a 4096x4096 picture takes the whole budget
  EXPECT_LE(keptBytes, limits.keptBytes);
  EXPECT_TRUE(log.Contains("are not kept in memory"));
  uintmax_t onDisk = 0;
  for (auto& file : PersistentFiles()) onDisk += fs::file_size(file);
  EXPECT_EQ(PersistentFiles().size(), 2 * limits.records);
  EXPECT_LE(onDisk, limits.cacheBytes);

  // One not kept is decoded while it is shown, once however often it is asked for, then dropped.
  std::string shownTitle;
  // Ends with a title whose gallery picture is not held. There is one, because a single picture is
  // kept among all the titles.
  for (auto& [name, game] : Tags()->galleryGamesInfo)
    if (!game->GalleryCrosspromoSprite) shownTitle = name;
  // Watches the picture without owning it, so it can show that nothing else holds on to it.
  std::weak_ptr<Sprite> dropped;
  {
    auto shown = Tags()->CrossPromoPicture(shownTitle, true);
    ASSERT_TRUE(shown && shown->valid());
    EXPECT_EQ(shown->texture->width, 4096);
    EXPECT_EQ(shown->texture->at(0, 0), (Color32{200, 30, 30, 255}));
    // The second request gives the same object while the first is still held, so the picture is
    // not decoded twice.
    EXPECT_EQ(Tags()->CrossPromoPicture(shownTitle, true), shown);
    dropped = shown;
  }
  EXPECT_TRUE(dropped.expired());
  // Showing a picture does not put it into the record, which would get round the memory limit.
  EXPECT_FALSE(Tags()->GetCrossPromoGame(shownTitle)->GalleryCrosspromoSprite);
}

TEST_F(CrossPromoLimitsTest, PicturesPastTheCountAreReadFromDiskAndTheFolderDropsItsOldestFiles) {
  const auto picture = PngBytes({9, 9, 9, 255});
  for (int i = 0; i < 4; ++i)
    server.SetBytes("/g" + std::to_string(i) + ".png", picture, "image/png");
  disk.WriteRemote(ManyTitles(server, 4, true));
  // A picture of an earlier list, older than any of this one.
  auto folder = disk.persistent() / "data" / "Images";
  fs::create_directories(folder);
  auto stale = folder / "earlier-00000000";
  std::ofstream(stale, std::ios::binary) << picture;
  // Dated a day back so that it is the oldest file and must be the first to go.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(24));
  TAGsManager::pictureLimits.keptPictures = 2;
  // Room for exactly four files of this size. With the stale one there would be five, so one has
  // to be removed.
  TAGsManager::pictureLimits.cacheBytes = 4 * picture.size();
  // The first round downloads and the second starts on the files and version keys the first one
  // left.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "downloaded" : "read from disk");
    test::CoreRun game(disk);
    LogCapture log;
    game.StartController();
    // In the second round the version keys exist from the beginning, so the number of kept
    // pictures is what this waits for.
    ASSERT_TRUE(game.StepUntil([&] { return AllSaved(4, true) && KeptPictures().first == 2; }));
    game.Step(3);
    EXPECT_EQ(KeptPictures().first, 2);
    int shown = 0;
    // All four can be shown although two are kept; the other two are read from disk on request.
    for (int i = 0; i < 4; ++i)
      shown += Tags()->CrossPromoPicture("t" + std::to_string(i), true) != nullptr;
    EXPECT_EQ(shown, 4);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(PersistentFiles().size(), 4u);
    if (run == 0) EXPECT_TRUE(log.Contains("1 oldest pictures removed"));
  }
  // Counted after both rounds: neither the second run nor showing the unkept pictures led to
  // another download.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server.HitCount("/g" + std::to_string(i) + ".png"), 1) << i;
}

// The list of this run's answer; when the fetch fails, the last good answer's; when there is none,
// the built-in default, which lists nothing.
TEST(CrossPromoList, AFailedFetchReadsTheCachedListElseTheDefault) {
  test::Disk disk;
  const nlohmann::json doc = {
      {"promo_galleryGamesInfo",
       R"({"Items": [{"PackageName": "com.hiddenroute.mansion", "NameKey": "mansion"}]})"}};
  disk.WriteRemote(doc.dump());
  // Each call is a separate run on the same disk. The mode is set before the start, because the
  // fetch begins there.
  auto run = [&disk](LocalRemoteConfig::Mode mode) {
    test::CoreRun r(disk);
    r.remote().SetMode(mode);
    r.StartController();
    EXPECT_TRUE(r.StepUntil([] { return Tags()->isConfigFetched; }));
    return Tags()->GetCrossPromoGame("com.hiddenroute.mansion") != nullptr;
  };
  EXPECT_TRUE(run(LocalRemoteConfig::Mode::Normal));
  EXPECT_TRUE(run(LocalRemoteConfig::Mode::Error));  // the cache of the first run
  // The last good answer is kept in the services folder. Without it the failed fetch has only the
  // built-in default to fall back on.
  std::filesystem::remove_all(disk.services());
  EXPECT_FALSE(run(LocalRemoteConfig::Mode::Error));
}

TEST(JsonHelperTest, ItemsListsRoundTripAndAnythingElseGivesNothing) {
  // The values fill the fields by position, with the version last. The second, empty record checks
  // that a title without values is not lost on the way.
  std::vector<CrossPromoGame> games{{"a.b", "name", "s", "g", "gp", "", "", "", "", "", "3"}, {}};
  auto back = JsonHelper::FromJson<CrossPromoGame>(JsonHelper::ToJson(games, true));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].PackageName, "a.b");
  EXPECT_EQ((*back)[0].GooglePlayLink, "gp");
  EXPECT_EQ((*back)[0].Version, "3");
  // A number where text is expected costs only that field; the name key beside it is still read.
  EXPECT_EQ(
      JsonHelper::FromJson<CrossPromoGame>(R"({"Items":[{"PackageName": 5, "NameKey": "k"}]})")
          ->at(0)
          .NameKey,
      "k");
  // Covers empty text, wrong outer types, Items that is not an array and JSON that is cut off. The
  // reader returns nothing for these and does not throw.
  for (auto text : {"", "{}", "[]", R"({"Items": {}})", R"({"Items": [)", "null"})
    EXPECT_FALSE(JsonHelper::FromJson<CrossPromoGame>(text)) << text;
}

TEST(PicturePathTest, AddressesBecomeSafeNamesInsideThePictureFolder) {
  // Only paths are computed here, so this folder need not exist.
  TAGsManager::persistentDataPath = "/data-root";
  const fs::path folder = "/data-root/data/Images";
  // The cases mix a query, plain and percent-encoded parent steps, addresses without a file name,
  // backslashes and an empty address.
  for (auto address :
       {"https://files.example/promo/Mansion_Gallery.png?v=3", "https://h/../../etc/passwd",
        "https://h/a/%2e%2e%2f%2e%2e%2fx.png", "https://h/", "https://h", "..\\..\\win.png", ""}) {
    auto p = TAGsManager::PicturePath(address);
    EXPECT_EQ(p.parent_path(), folder) << address;
    auto name = p.filename().string();
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      return std::isalnum((unsigned char)c) || c == '_' || c == '-';
    })) << name;
  }
  EXPECT_TRUE(TAGsManager::PicturePath("https://files.example/promo/Mansion_Gallery.png?v=3")
                  .filename()
                  .string()
                  .starts_with("Mansion_Gallery-"));
  // The same file name on two hosts must give two paths, or one title's picture would overwrite
  // the other's.
  EXPECT_NE(TAGsManager::PicturePath("https://a.example/icon.png"),
            TAGsManager::PicturePath("https://b.example/icon.png"));
  // The path is static, so it is cleared for the tests that follow.
  TAGsManager::persistentDataPath.clear();
}

}  // namespace
}  // namespace hr
