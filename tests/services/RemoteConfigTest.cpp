/*
 * Drives LocalRemoteConfig through its modes and sources and checks which origin it reports and
 * which values can be read afterwards. Make builds a service on a file path or URL and subscribes
 * the fixture, so origins collect in `answers`; FetchNow empties that list, fetches, and runs
 * frames until the one answer is in. Answers arrive on later frames, so a test that calls Fetch
 * itself must pump the main thread, and in Late mode call Update as well. Services made with a
 * cache share one file in the temporary folder, which is how one run hands values to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/services/LocalRemoteConfig.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pump.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

using Mode = LocalRemoteConfig::Mode;

// One value of each kind the getters treat differently: plain text, a number, a boolean and a
// nested object.
const char* kDocument =
    R"({"title":"Hello","count":42,"on":true,"offer":{"id":"x","price":[1,2]}})";

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }

  // Without a cache the service gets an empty path. The fixture keeps one subscription, so a test
  // finishes with one service before it makes the next.
  std::unique_ptr<LocalRemoteConfig> Make(std::string source, bool withCache = true) {
    auto config = std::make_unique<LocalRemoteConfig>(std::move(source),
                                                      withCache ? cache : std::filesystem::path{});
    subscription =
        config->fetchCompleted.Subscribe([this](ConfigOrigin o) { answers.push_back(o); });
    return config;
  }

  // Fetches and returns the origin answered within a few frames (Default if none came).
  ConfigOrigin FetchNow(LocalRemoteConfig& config) {
    // Emptied first, so that the count of 1 below speaks of this fetch alone.
    answers.clear();
    config.Fetch({}, {});
    test::RunFrames(2);
    // An ASSERT cannot stand here because the function returns a value, so the next line guards
    // back() against an empty list.
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? ConfigOrigin::Default : answers.back();
  }

  // Must stay the first member: `document` and `cache` are initialized from it in declaration
  // order.
  test::TempDir dir;
  std::filesystem::path document = dir.Write("config.json", kDocument);
  std::filesystem::path cache = dir / "cache.json";
  std::vector<ConfigOrigin> answers;
  // Declared after `answers`, so it is destroyed before the list its callback writes to.
  Subscription subscription;
};

TEST_F(RemoteConfigTest, NormalAnswersTheDocumentOnALaterFrame) {
  auto config = Make(document.string());
  config->Fetch({{"user", "7"}}, {{"version", "0.1.0"}});
  EXPECT_TRUE(answers.empty()) << "answered inside Fetch";
  test::RunFrames(1);
  ASSERT_EQ(answers, std::vector{ConfigOrigin::Remote});
  EXPECT_EQ(config->origin(), ConfigOrigin::Remote);
  EXPECT_EQ(config->GetString("title"), "Hello");
  // Values that are not texts read as their JSON spelling.
  EXPECT_EQ(config->GetString("count"), "42");
  EXPECT_EQ(config->GetString("on"), "true");
  EXPECT_EQ(config->GetJson("offer")->at("price")[1], 2);
  // The same value read as JSON is a number again, while Hello fails to parse as JSON.
  EXPECT_EQ(config->GetJson("count"), nlohmann::json(42));
  EXPECT_FALSE(config->GetJson("title").has_value()) << "plain text is not JSON";
  EXPECT_FALSE(config->GetString("missing").has_value());
  // The keys come sorted, not in the document's order of title, count, on, offer.
  EXPECT_EQ(config->Keys(), (std::vector<std::string>{"count", "offer", "on", "title"}));
  EXPECT_EQ(config->lastUserAttributes().at("user"), "7");
  auto saved = ReadFileText(cache);
  ASSERT_TRUE(saved.has_value());
  // The cache keeps the object as a text with JSON inside it, not as a nested object.
  EXPECT_EQ(nlohmann::json::parse(*saved)["offer"], R"({"id":"x","price":[1,2]})");
}

TEST_F(RemoteConfigTest, AnswersFromALoopbackUrl) {
  test::LoopbackServer server;
  server.SetText("/config.json", kDocument, "application/json");
  server.SetStatus("/gone.json", 404);
  // Schemes are case-blind: none of these is a file name.
  for (std::string scheme : {"http", "HTTP", "Http"}) {
    SCOPED_TRACE(scheme);
    // Leftovers of the previous spelling would end the wait below at once.
    answers.clear();
    // Cuts the four letters of "http" off the server's URL and puts the tested spelling in their
    // place.
    auto config = Make(scheme + server.Url("/config.json").substr(4));
    config->Fetch({}, {});
    // The reply comes over a real socket, so the number of frames it takes is not fixed.
    ASSERT_TRUE(test::PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.back(), ConfigOrigin::Remote);
    EXPECT_EQ(config->GetString("title"), "Hello");
  }

  LogCapture log;
  answers.clear();
  // No cache here: the fetches above have filled the shared file, and the answer would be Cached
  // instead of Default.
  auto gone = Make(server.Url("/gone.json"), false);
  gone->Fetch({}, {});
  ASSERT_TRUE(test::PumpUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers.back(), ConfigOrigin::Default);
  EXPECT_TRUE(gone->Keys().empty());
  EXPECT_TRUE(log.Contains("In: " + server.Url("/gone.json") + " error: HTTP 404"));
}

TEST_F(RemoteConfigTest, LateAnswersNotBeforeItsGameTime) {
  auto config = Make(document.string());
  config->SetMode(Mode::Late, 3);
  float now = 10;
  // Gives the service its game time before the fetch. The wait of 3 counts from 10, so the answer
  // is due at 13.
  config->Update(now);
  config->Fetch({}, {});
  int frames = 0;
  // The cap ends the loop after about 22 seconds of game time if no answer comes.
  while (answers.empty() && frames < 1000) {
    now += 1.0f / 45;
    ++frames;
    MainThread::RunPending();
    config->Update(now);
    // Stops a little short of 13 because many additions of 1/45 in float drift slightly.
    if (now < 12.99f) {
      ASSERT_TRUE(answers.empty()) << "answered early, at " << now;
    }
  }
  // One frame is about 0.022, so the tolerance covers the step that passes 13 and the rounding.
  EXPECT_NEAR(now, 13.0f, 0.05f);
  EXPECT_EQ(answers, std::vector{ConfigOrigin::Remote});
  EXPECT_EQ(config->GetString("title"), "Hello");
}

TEST_F(RemoteConfigTest, NeverAnswers) {
  auto config = Make(document.string());
  config->SetMode(Mode::Never);
  config->Fetch({}, {});
  // About 11 seconds of game time, with both the queue and Update driven, so neither path may
  // answer.
  for (int frame = 1; frame <= 500; ++frame) {
    MainThread::RunPending();
    config->Update(frame / 45.0f);
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(config->fetchCount(), 1);
  EXPECT_EQ(config->origin(), ConfigOrigin::Default);
}

TEST_F(RemoteConfigTest, ErrorFallsBackToTheCacheOfAnEarlierRun) {
  {
    auto fresh = Make(document.string());
    fresh->SetMode(Mode::Error);
    EXPECT_EQ(FetchNow(*fresh), ConfigOrigin::Default) << "no cache yet";
    EXPECT_TRUE(fresh->Keys().empty());
    // This successful fetch writes the cache file that the next service falls back to.
    fresh->SetMode(Mode::Normal);
    EXPECT_EQ(FetchNow(*fresh), ConfigOrigin::Remote);
  }
  auto nextRun = Make(document.string());
  nextRun->SetMode(Mode::Error);
  EXPECT_EQ(FetchNow(*nextRun), ConfigOrigin::Cached);
  EXPECT_EQ(nextRun->GetString("title"), "Hello");
  nextRun->SetMode(Mode::FromCache);
  EXPECT_EQ(FetchNow(*nextRun), ConfigOrigin::Cached);

  // The cache file exists by now, but this service was not given its path.
  auto noCacheFile = Make(document.string(), false);
  noCacheFile->SetMode(Mode::FromCache);
  EXPECT_EQ(FetchNow(*noCacheFile), ConfigOrigin::Default);
}

TEST_F(RemoteConfigTest, OfflineAndMissingSourceFail) {
  // Without a cache file, so the Cached answer further down can come from memory alone.
  auto offline = Make(document.string(), false);
  offline->SetOnlineCheck([] { return false; });
  EXPECT_EQ(FetchNow(*offline), ConfigOrigin::Default);
  offline->SetOnlineCheck([] { return true; });
  EXPECT_EQ(FetchNow(*offline), ConfigOrigin::Remote);
  offline->SetOnlineCheck([] { return false; });
  EXPECT_EQ(FetchNow(*offline), ConfigOrigin::Cached) << "this run's answer is the cache";

  auto none = Make("", false);
  EXPECT_EQ(FetchNow(*none), ConfigOrigin::Default);
}

TEST_F(RemoteConfigTest, MalformedDocumentsAreLoggedAndFail) {
  // The third and fourth are valid JSON but not an object at the top, which fails the fetch as
  // well.
  const std::vector<std::string> bad{"not json", "{\"a\":", "[1,2]", "\"text\"", ""};
  for (const auto& text : bad) {
    LogCapture log;
    auto path = dir.Write("bad.json", text);
    auto config = Make(path.string(), false);
    EXPECT_EQ(FetchNow(*config), ConfigOrigin::Default) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "In: " + path.string() + " error: ")) << text;
  }
  LogCapture log;
  auto missing = Make((dir / "nothing.json").string(), false);
  EXPECT_EQ(FetchNow(*missing), ConfigOrigin::Default);
  EXPECT_TRUE(log.Contains("nothing.json error: cannot read"));
}

// 240 kB nested 120 000 levels deep, as a served document, as the cache of an earlier run and as
// a value's text: each is refused with a message, never a stack overflow.
TEST_F(RemoteConfigTest, DeeplyNestedDocumentsAreRefused) {
  std::string deep = std::string(120000, '[') + std::string(120000, ']');
  LogCapture log;
  // Wrapped in an object, so that depth is the reason for the refusal and not a list at the top.
  auto path = dir.Write("deep.json", R"({"promo":)" + deep + "}");
  auto config = Make(path.string(), false);
  EXPECT_EQ(FetchNow(*config), ConfigOrigin::Default);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "deep.json error: nested deeper than 128 levels"));

  // This is the file `cache` names, written before the service is made.
  dir.Write("cache.json", deep);
  auto cached = Make(document.string());
  cached->SetMode(Mode::Error);
  EXPECT_EQ(FetchNow(*cached), ConfigOrigin::Default);

  // Here the brackets are a text value, so the document itself is shallow and the fetch succeeds.
  // The depth matters once GetJson parses that text.
  nlohmann::json values{{"promo", deep}};
  auto withText = Make(dir.Write("text.json", values.dump()).string(), false);
  EXPECT_EQ(FetchNow(*withText), ConfigOrigin::Remote);
  EXPECT_EQ(withText->GetString("promo")->size(), deep.size());
  EXPECT_FALSE(withText->GetJson("promo").has_value());
}

TEST_F(RemoteConfigTest, AnswerOfADestroyedServiceIsDropped) {
  auto config = Make(document.string());
  config->Fetch({}, {});
  // The answer is still pending at this point; the frames below must neither deliver it nor touch
  // the destroyed object.
  config.reset();
  test::RunFrames(2);
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace hr
