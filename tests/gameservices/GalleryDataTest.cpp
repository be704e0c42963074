/*
 * Tests how the controller obtains its list of gallery games and their pictures, and how it
 * reports installed titles. A stored list, or failing that a built-in copy, serves from the first
 * frame while a newer document is fetched from a loopback server; pictures are requested after
 * that fetch has ended. Preferences, picture files and server hit counts carry over between
 * launches on one disk, so several tests start the controller repeatedly and compare what each
 * launch changed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/AppController.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/LocalDeviceInfo.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureBytes.h"

namespace hr {

// The analytics stand-in, named so that the controller's object can carry it from its first frame.
class GalleryEvents : public test::EventRecorder {};
// Registration lets the scene JSON in Start create the recorder by its type name.
REGISTER_COMPONENT(GalleryEvents);

namespace {
namespace fs = std::filesystem;

// The defaults describe an entry of priority 1 with no picture, so a test need name just the id.
struct Entry {
  std::string id;
  int priority = 1;
  std::string picture;
};

// The same entries always give the same text, because the JSON library keeps object keys sorted
// and dumps without spaces. The tests rely on this when they compare a document with the text
// stored in preferences.
std::string Doc(const std::vector<Entry>& entries) {
  auto list = nlohmann::json::array();
  for (const auto& e : entries)
    list.push_back({{"id", e.id}, {"priority", e.priority}, {"StartCrosspromoImage", e.picture}});
  return nlohmann::json{{"gallery", list}}.dump();
}

// Each frame sleeps a millisecond at least: this only guards against a hang, never a slow fetch
// on a loaded machine (the slow case alone waits 1.5 s).
constexpr int kHangGuardFrames = 30000;

// Each launch makes a new controller, so the pointer should be fetched again and not kept from one
// run to the next.
AppController* App() { return AppController::Instance.get(); }

// The list's own order is kept, so comparisons check the order of the games as well as their
// presence.
std::vector<std::string> Ids() {
  std::vector<std::string> ids;
  for (const auto& g : App()->galleryGames) ids.push_back(g->id);
  return ids;
}

// The server and disk outlive the runs made inside a test, which is what lets one test play
// several launches against the same stored state.
class GalleryDataTest : public ::testing::Test {
 protected:
  GalleryDataTest() {
    disk.WriteRemote("{}");
    disk.WriteContent("Resources/Gallery-Android.json", Doc({{"com.example.builtin"}}));
    // An earlier run's remote configuration named the loopback document.
    PointAt("/gallery.json");
  }
  // Writes the address where the controller looks for a cached remote setting, so it must be
  // called before Start. The remote document written by the constructor is empty and does not
  // supply one.
  void PointAt(const std::string& path) {
    disk.prefs.SetString(TAGsManager::CacheKey(TAGsManager::galleryGamesURL), server.Url(path));
  }
  // The run uses the fixture's disk, so the caller must let it go before the fixture ends.
  // Destroying it ends that launch.
  std::unique_ptr<test::CoreRun> Start() {
    auto run = std::make_unique<test::CoreRun>(disk);
    run->StartController({}, R"({"type": "GalleryEvents"})");
    return run;
  }
  // With an error code, a folder that does not exist yet yields an empty list instead of an
  // exception.
  std::vector<fs::path> PictureFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(disk.persistent() / "data" / "Images", ec))
      files.push_back(e.path());
    return files;
  }
  // Null means either that the game is not in the list or that its picture has not arrived, so the
  // result can be used directly as a waiting condition.
  Sprite* Picture(const std::string& id) {
    auto* game = App()->GetGame(id);
    return game ? game->StartCrosspromoSprite.get() : nullptr;
  }

  test::LoopbackServer server;
  test::Disk disk;
};

// What one launch makes of the fetched document, starting from a stored list whose picture is
// asked for once the fetch has ended.
TEST_F(GalleryDataTest, TheFetchedDocumentReplacesTheStoredOneOnlyWhenItIsANewGoodOne) {
  const std::string stored = Doc({{"com.example.stored", 3, server.Url("/stored.png")}});
  const std::string fetched = Doc({{"com.example.fetched", 2}, {"com.example.second", 1}});
  // The padding alone is as long as the limit, so the whole text exceeds it. The JSON is otherwise
  // valid, which leaves size as the reason to refuse it.
  const std::string oversized =
      R"({"gallery": [], "pad": ")" + std::string(AppController::kGalleryMaxBytes, 'x') + "\"}";
  struct Case {
    const char* name;
    int status;
    std::string body;
    int delayMs;
    bool replaced;
    std::string logged;  // a line of this launch, "" for none
  };
  // Each refused row has one thing wrong: the 503 answer carries the good document, so its status
  // alone must rule it out, and the last row is well-formed JSON whose priority of 1.5 is not a
  // whole number.
  const std::vector<Case> cases = {
      {"served", 200, fetched, 0, true, "gallery JSON parsed succesfuly"},
      {"slow", 200, fetched, 1500, true, "gallery JSON parsed succesfuly"},
      {"failing", 503, fetched, 0, false, ""},
      {"equal to the stored text", 200, stored, 0, false, "gallery JSON same as saved"},
      {"oversized", 200, oversized, 0, false, ""},
      {"unparsable", 200, R"({"gallery": [{"id": )", 0, false,
       "error: [json.exception.parse_error"},
      {"null", 200, "null", 0, false, "/gallery.json error: expected an object, found null"},
      {"a member of the wrong type", 200, R"({"gallery": [{"id": "a.b", "priority": 1.5}]})", 0,
       false, "error: gallery[0].priority: expected a 32-bit whole number"},
  };
  // Never cached, so that every launch asks for it once its fetch has ended.
  server.SetStatus("/stored.png", 404);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have replaced the stored list, so each begins from the same text.
    disk.prefs.SetString("galleryJSON", stored);
    server.SetText("/gallery.json", c.body, "application/json");
    server.SetStatus("/gallery.json", c.status);
    server.SetDelay("/gallery.json", c.delayMs);
    // Hits add up over the cases, so the wait below looks for an increase and not for a fixed
    // number.
    const int picturesBefore = server.HitCount("/stored.png");
    auto run = Start();
    // Created after the start, so messages about loading the stored list at startup are not
    // captured and cannot be mistaken for a second reading.
    LogCapture log;
    // The stored list stands from the first frame on.
    EXPECT_EQ(Ids(), std::vector<std::string>{"com.example.stored"});
    // Kept just to compare addresses: reading the stored text again builds new game objects, while
    // a list left alone keeps this one.
    const GalleryGame* first = App()->galleryGames.at(0).get();
    if (c.replaced) {
      // The stored list has one game and the fetched one two, so the size tells when the
      // replacement has happened.
      ASSERT_TRUE(run->StepUntil([] { return Ids().size() == 2; }, kHangGuardFrames));
      EXPECT_EQ(Ids(), (std::vector<std::string>{"com.example.fetched", "com.example.second"}));
      EXPECT_EQ(disk.prefs.GetString("galleryJSON"), fetched);
    } else {
      // Pictures are asked for once the fetch has ended.
      ASSERT_TRUE(run->StepUntil([&] { return server.HitCount("/stored.png") > picturesBefore; },
                                 kHangGuardFrames));
      EXPECT_EQ(Ids(), std::vector<std::string>{"com.example.stored"});
      EXPECT_EQ(disk.prefs.GetString("galleryJSON"), stored);
      // The stored text was read again only after a document that did not parse.
      bool reread = c.logged.find("error") != std::string::npos;
      EXPECT_EQ(App()->galleryGames.at(0).get() == first, !reread);
      EXPECT_EQ(log.Count("gallery JSON not parsed, load saved version"), reread ? 1 : 0);
    }
    // An empty entry means no line is expected, so there is nothing to look for.
    if (!c.logged.empty()) EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_FALSE(log.Contains("saved JSON failed parse"));
    // A failed fetch is no news on the terminal.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "HTTP GET"));
  }
}

TEST_F(GalleryDataTest, WithoutAGoodStoredListTheBuiltInCopyServesAndIsStored) {
  server.SetStatus("/gallery.json", 404);
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool builtIn;
    std::vector<std::string> ids;
    std::string logged;
  };
  // The last row deletes the built-in file from the shared disk and nothing puts it back, so it
  // has to stay last.
  const std::vector<Case> cases = {
      {"first launch",
       std::nullopt,
       true,
       {"com.example.builtin"},
       "default JSON parsed succesfuly"},
      {"a broken stored text", "[1, 2", true, {"com.example.builtin"}, "saved JSON failed parse"},
      {"no built-in copy either", std::nullopt, false, {}, "no defaul JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has stored the built-in list, which would otherwise be taken for a good
    // stored copy.
    disk.prefs.DeleteKey("galleryJSON");
    if (c.stored) disk.prefs.SetString("galleryJSON", *c.stored);
    if (!c.builtIn) fs::remove(disk.content() / "Resources" / "Gallery-Android.json");
    // Here the capture comes before the start, because these messages are logged while the
    // controller loads its list.
    LogCapture log;
    auto run = Start();
    EXPECT_EQ(Ids(), c.ids);
    EXPECT_TRUE(log.Contains(c.logged));
    // The built-in text is stored for the next launch, and a broken stored text is overwritten by
    // it. With no list at all, nothing is stored.
    if (c.builtIn)
      EXPECT_EQ(disk.prefs.GetString("galleryJSON"), Doc({{"com.example.builtin"}}));
    else
      EXPECT_FALSE(disk.prefs.HasKey("galleryJSON"));
  }
}

TEST_F(GalleryDataTest, PicturesAreCachedOnceAndFetchedAgainForANewAddress) {
  // Three plain colours make it possible to tell from one pixel which address a picture came from.
  server.SetBytes("/a/icon.png", test::PngBytes({200, 0, 0, 255}), "image/png");
  server.SetBytes("/b/icon.png", test::PngBytes({0, 200, 0, 255}), "image/png");
  server.SetBytes("/c/other.png", test::PngBytes({0, 0, 200, 255}), "image/png");
  // Two addresses ending in one file name, and an entry without a picture.
  server.SetText("/gallery.json", Doc({{"com.example.red", 2, server.Url("/a/icon.png")},
                                       {"com.example.green", 1, server.Url("/b/icon.png")},
                                       {"com.example.bare", 1, ""}}));
  {
    // The scope ends the first launch, so the second has to take its pictures from disk or from
    // the server.
    auto run = Start();
    ASSERT_TRUE(
        run->StepUntil([&] { return Picture("com.example.red") && Picture("com.example.green"); }));
    EXPECT_EQ(Picture("com.example.red")->texture->at(0, 0), (Color32{200, 0, 0, 255}));
    EXPECT_EQ(Picture("com.example.green")->texture->at(0, 0), (Color32{0, 200, 0, 255}));
    EXPECT_EQ(Picture("com.example.bare"), nullptr);
  }
  // Two files, although both addresses end in icon.png: a cache named by the file name alone would
  // hold one and show the same colour for both games.
  EXPECT_EQ(PictureFiles().size(), 2u);
  // The address is stored under the game's id, and comparing it on the next launch reveals that a
  // picture has moved.
  EXPECT_EQ(disk.prefs.GetString("com.example.red_imageURL"), server.Url("/a/icon.png"));
  EXPECT_FALSE(disk.prefs.HasKey("com.example.bare_imageURL"));

  // The next launch reads both from the cache; green's address has changed since.
  server.SetText("/gallery.json", Doc({{"com.example.red", 2, server.Url("/a/icon.png")},
                                       {"com.example.green", 1, server.Url("/c/other.png")}}));
  auto run = Start();
  ASSERT_TRUE(
      run->StepUntil([&] { return Picture("com.example.red") && Picture("com.example.green"); }));
  EXPECT_EQ(Picture("com.example.green")->texture->at(0, 0), (Color32{0, 0, 200, 255}));
  // One hit over two launches means red came from the cache the second time. Green's old address
  // is not asked again either; just its new one is fetched.
  EXPECT_EQ(server.HitCount("/a/icon.png"), 1);
  EXPECT_EQ(server.HitCount("/b/icon.png"), 1);
  EXPECT_EQ(server.HitCount("/c/other.png"), 1);
  EXPECT_EQ(disk.prefs.GetString("com.example.green_imageURL"), server.Url("/c/other.png"));
}

TEST_F(GalleryDataTest, AFailedOrNonPictureAnswerIsTriedAgainAfterAMinute) {
  // This answer arrives without an HTTP error, so it can be refused only by looking at its
  // content. The other address fails by status, and both must lead to the same retry.
  server.SetText("/pic.png", "<html>not a picture</html>", "text/html");
  server.SetStatus("/down.png", 500);
  server.SetText("/gallery.json", Doc({{"com.example.page", 1, server.Url("/pic.png")},
                                       {"com.example.down", 1, server.Url("/down.png")}}));
  auto run = Start();
  LogCapture log;
  // Both failures have to be logged before the server is repaired, or a first request could
  // already succeed.
  ASSERT_TRUE(run->StepUntil([&] {
    return log.Contains("is not a picture; not cached") && log.Contains("/down.png: HTTP 500");
  }));
  // In the log file only: the built-in list's pictures fail so on every offline start.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "/down.png"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "/down.png"));
  server.SetBytes("/pic.png", test::PngBytes({5, 6, 7, 255}), "image/png");
  server.SetBytes("/down.png", test::PngBytes({7, 6, 5, 255}), "image/png");
  server.SetStatus("/down.png", 200);
  // After 55 seconds the count is still one request for each address, although both would now
  // succeed. The further 6 seconds pass the minute, and the total of 4 is one retry each.
  run->StepSeconds(55);
  EXPECT_EQ(server.HitCount("/pic.png") + server.HitCount("/down.png"), 2);
  EXPECT_EQ(Picture("com.example.page"), nullptr);
  // The HTML page must not have been written to the cache, where a later launch would take it for
  // a picture.
  EXPECT_TRUE(PictureFiles().empty());
  run->StepSeconds(6);
  ASSERT_TRUE(
      run->StepUntil([&] { return Picture("com.example.page") && Picture("com.example.down"); }));
  EXPECT_EQ(server.HitCount("/pic.png") + server.HitCount("/down.png"), 4);
}

TEST_F(GalleryDataTest, InstalledTitlesAreReportedOnceOnTheFirstAndOnLaterLaunches) {
  server.SetStatus("/gallery.json", 404);
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> installed;
    std::vector<std::string> events;
    std::string pre, fresh;  // "PreInstalled" and "NewInstalled" after the launch
  };
  // One launch after another on the same preferences.
  const std::vector<Case> launches = {
      {"first launch",
       "x.a,x.game2,x.b,",
       {"x.game2", "x.b"},
       {"PreInstalled(GameID=x.game2)", "PreInstalled(GameID=x.b)"},
       ";x.game2;x.b",
       ""},
      {"a title installed since, whose id is part of one seen before",
       "x.a,x.game2,x.game,",
       {"x.game", "x.game2"},
       {"NewInstalled(GameID=x.game)"},
       ";x.game2;x.b",
       ";x.game"},
      {"nothing new, and no trailing comma",
       "x.game,x.c",
       {"x.game", "x.c"},
       {"NewInstalled(GameID=x.c)"},
       ";x.game2;x.b",
       ";x.game;x.c"},
      {"a list of nothing", ",", {"x.game"}, {}, ";x.game2;x.b", ";x.game;x.c"},
  };
  for (const auto& c : launches) {
    SCOPED_TRACE(c.name);
    disk.prefs.SetString(TAGsManager::CacheKey(TAGsManager::promo_galleryGameID), c.list);
    // The device belongs to the run's services, so the run is built first and told what is
    // installed before the controller starts checking.
    test::CoreRun run(disk);
    static_cast<LocalDeviceInfo&>(*run.services->device).SetInstalledApps(c.installed);
    run.StartController({}, R"({"type": "GalleryEvents"})");
    // The longest list has three ids, so five frames are enough to finish the check.
    run.Step(5);  // one id a frame
    auto* events = SceneObject::Find("AppController")->GetComponent<GalleryEvents>();
    std::vector<std::string> installedEvents;
    // The recorder also holds the controller's other events; this text occurs in both kinds of
    // installation event.
    for (const auto& e : events->events)
      if (e.find("Installed(") != std::string::npos) installedEvents.push_back(e);
    EXPECT_EQ(installedEvents, c.events);
    EXPECT_EQ(disk.prefs.GetString("PreInstalled"), c.pre);
    EXPECT_EQ(disk.prefs.GetString("NewInstalled"), c.fresh);
    EXPECT_EQ(disk.prefs.GetString("FirstLaunch"), "true");
  }
}

// A launch that ends before the last id has not completed a check, so the next one reports again.
TEST_F(GalleryDataTest, TheCheckTakesOneIdAFrameAndCompletesAfterTheLast) {
  disk.prefs.SetString(TAGsManager::CacheKey(TAGsManager::promo_galleryGameID), "x.a,x.b,x.c,");
  {
    test::CoreRun run(disk);
    // The title x.b is missing, so its turn takes a frame but adds nothing to the stored text.
    static_cast<LocalDeviceInfo&>(*run.services->device).SetInstalledApps({"x.a", "x.c"});
    run.StartController();
    run.Step();
    // FirstLaunch marks a completed check, so it must still be absent while ids remain, although
    // the titles found so far are already stored.
    EXPECT_FALSE(disk.prefs.HasKey("FirstLaunch"));
    EXPECT_EQ(disk.prefs.GetString("PreInstalled"), ";x.a");
    run.Step();
    EXPECT_EQ(disk.prefs.GetString("PreInstalled"), ";x.a;x.c");
    EXPECT_FALSE(disk.prefs.HasKey("FirstLaunch"));
    // The last id was handled in the frame before; the mark is written one frame later, once the
    // list has run out.
    run.Step();
    EXPECT_TRUE(disk.prefs.HasKey("FirstLaunch"));
  }
}

}  // namespace
}  // namespace hr
