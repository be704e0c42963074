/*
 * Runs HttpClient against a local server and checks what reaches the caller: bodies, statuses,
 * errors, limits and cancellation. Get does not wait for the answer, which sits in the MainThread
 * queue until the test pumps it, so a test starts requests and then calls PumpUntil with a
 * condition. Fetch wraps that pair for a single request. The server's hit counts show what was
 * really sent, even when nothing is delivered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/MainThread.h"
#include "platform/net/Http.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pump.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Answer {
  std::optional<HttpResponse> response;
  std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
 protected:
  // The queue is global, so it is emptied on both sides of a test; a callback left behind could
  // otherwise run in the next one.
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }

  // Shared so that an answer arriving after a failed wait has somewhere to go.
  std::shared_ptr<Answer> Start(HttpRequest request) {
    auto answer = std::make_shared<Answer>();
    client.Get(std::move(request), [answer](const HttpResponse& r) {
      answer->response = r;
      answer->thread = std::this_thread::get_id();
    });
    return answer;
  }

  // Turns a wait that ran out into status -1, which no test expects, so the caller's checks fail
  // as well. The default limit of 1 << 20 is 1048576 bytes.
  HttpResponse Fetch(std::string url, double timeoutSeconds = 5, size_t maxBytes = 1 << 20) {
    auto answer = Start({std::move(url), timeoutSeconds, maxBytes});
    EXPECT_TRUE(test::PumpUntil([&] { return answer->response.has_value(); })) << "no answer";
    return answer->response.value_or(HttpResponse{false, -1, {}, "no answer"});
  }

  // Declared before client and so destroyed after it: the server is still there while the client
  // shuts down.
  test::LoopbackServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, ServedFileArrivesOnTheGameThread) {
  test::TempDir dir;
  dir.Write("promo/gallery.json", R"({"items":[1,2]})");
  server.ServeFolder(dir.path());

  auto answer = Start({server.Url("/promo/gallery.json")});
  ASSERT_TRUE(test::PumpUntil([&] { return answer->response.has_value(); }));
  const HttpResponse& r = *answer->response;
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"items":[1,2]})");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(answer->thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, BinaryBytesArriveIntactWithOrWithoutContentLength) {
  std::string bytes;
  // Seven times 256 is a multiple of 256, so without i / 256 the pattern would repeat every 256
  // bytes. With it block 0 starts with 0 and block 1 with 1, and a lost block shows.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  server.SetBytes("/pic.png", bytes, "image/png");
  server.SetChunked("/streamed.png", bytes, "image/png");

  for (const char* path : {"/pic.png", "/streamed.png"}) {
    SCOPED_TRACE(path);
    HttpResponse r = Fetch(server.Url(path));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), bytes.size());
    // Compared as a bool so that a mismatch does not print 300000 bytes.
    EXPECT_TRUE(r.body == bytes);
  }
}

TEST_F(HttpClientTest, FailuresReportStatusAndReason) {
  // The temporary server is gone at the end of this statement, which leaves a port where nothing
  // listens.
  int closedPort = test::LoopbackServer().port();
  server.SetText("/broken", "oops");
  server.SetStatus("/broken", 500);
  server.SetStatus("/gone", 404);

  struct Case {
    std::string url;
    long status;
    std::string error;  // expected exactly; empty: any message
    std::string body;
  };
  // Status 0 marks a request that got no HTTP answer. A 500 keeps the body the server sent with
  // it.
  const Case cases[] = {
      {server.Url("/gone"), 404, "HTTP 404", ""},
      {server.Url("/no-such-file"), 404, "HTTP 404", ""},
      {server.Url("/broken"), 500, "HTTP 500", "oops"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/", 0, "", ""},
      {"file:///etc/passwd", 0, "", ""},
      {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/ftp", 0, "", ""},
      {"", 0, "", ""},
      {"not a url", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpResponse r = Fetch(c.url);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.error.empty()) {
      EXPECT_FALSE(r.error.empty());
    } else {
      EXPECT_EQ(r.error, c.error);
    }
  }
  // The ftp case points at this server's own port, so a request sent there as plain HTTP would
  // have been counted.
  EXPECT_EQ(server.HitCount("/ftp"), 0);
}

TEST_F(HttpClientTest, RedirectsFollowOnlyHttpAndAtMostFiveTimes) {
  server.SetRedirect("/hop1", server.Url("/hop2"));
  server.SetRedirect("/hop2", "/final", 301);
  server.SetText("/final", "arrived");
  server.SetRedirect("/loop", "/loop");
  server.SetRedirect("/to-file", "file:///etc/passwd");

  HttpResponse followed = Fetch(server.Url("/hop1"));
  EXPECT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.body, "arrived");

  HttpResponse looped = Fetch(server.Url("/loop"));
  EXPECT_FALSE(looped.ok);
  // One original request plus five redirects makes six hits.
  EXPECT_EQ(server.HitCount("/loop"), 6);

  HttpResponse toFile = Fetch(server.Url("/to-file"));
  EXPECT_FALSE(toFile.ok);
  EXPECT_EQ(toFile.body, "");
}

TEST_F(HttpClientTest, SlowAnswersTimeOutWithoutHoldingOthersBack) {
  server.SetHang("/never");
  server.SetText("/slow", "late");
  server.SetDelay("/slow", 3000);
  server.SetText("/fine", "soon");
  server.SetDelay("/fine", 100);

  auto started = Clock::now();
  auto never = Start({server.Url("/never"), 0.5});
  auto slow = Start({server.Url("/slow"), 0.5});
  auto fine = Start({server.Url("/fine"), 5});
  ASSERT_TRUE(test::PumpUntil([&] { return never->response && slow->response && fine->response; }));
  // Less than the 3000 ms delay of /slow, so that request was given up and not waited out.
  EXPECT_LT(Clock::now() - started, 2500ms);

  for (const auto& timedOut : {never, slow}) {
    EXPECT_FALSE(timedOut->response->ok);
    EXPECT_EQ(timedOut->response->error, "timeout");
    EXPECT_EQ(timedOut->response->body, "");
  }
  EXPECT_TRUE(fine->response->ok) << fine->response->error;
  EXPECT_EQ(fine->response->body, "soon");
}

TEST_F(HttpClientTest, BodiesOverTheLimitAreRefused) {
  // The limit is inclusive: 1000 bytes pass and 1001 do not. The streamed paths announce no
  // length, so there the excess is noticed while data arrives.
  const size_t limit = 1000;
  server.SetBytes("/fits", std::string(limit, 'a'));
  server.SetBytes("/over", std::string(limit + 1, 'a'));
  server.SetChunked("/fits-streamed", std::string(limit, 'a'));
  server.SetChunked("/over-streamed", std::string(limit + 1, 'a'));
  server.SetChunked("/huge-streamed", std::string(16 << 20, 'a'));

  struct Case {
    const char* path;
    bool ok;
  };
  const Case cases[] = {
      {"/fits", true},           {"/over", false},          {"/fits-streamed", true},
      {"/over-streamed", false}, {"/huge-streamed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse r = Fetch(server.Url(c.path), 5, limit);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.body.size(), c.ok ? limit : 0u);
    if (!c.ok) {
      EXPECT_EQ(r.error, "too large");
    }
  }
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEverythingInFlight) {
  server.SetHang("/never");
  server.SetText("/quick", "x");
  int calls = 0;
  auto doomed = std::make_unique<HttpClient>();
  doomed->Get({server.Url("/never"), 20}, [&](const HttpResponse&) { ++calls; });
  doomed->Get({server.Url("/quick"), 20}, [&](const HttpResponse&) { ++calls; });

  auto deadline = Clock::now() + 5s;
  // Waits by sleeping, not pumping, so the quick answer stays undelivered when the client is
  // destroyed.
  while ((server.HitCount("/never") == 0 || server.HitCount("/quick") == 0) &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(server.HitCount("/quick"), 1);
  std::this_thread::sleep_for(
      200ms);  // lets the quick answer reach the game-thread queue undrained

  auto started = Clock::now();
  doomed.reset();
  // The hanging request has a timeout of 20 seconds, so a destructor that waited for it would
  // exceed this.
  EXPECT_LT(Clock::now() - started, 500ms);

  // The condition is never true, so this drains the queue for the full 300 ms and would run a
  // callback that survived.
  test::PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(calls, 0);
}

// A long list of downloads from several clients: one worker runs a few at a time, in order, and a
// client that goes away gives its places to the others at once.
TEST_F(HttpClientTest, RequestsOfEveryClientRunAFewAtATime) {
  server.SetText("/slow", "late");
  server.SetDelay("/slow", 150);
  HttpClient other;
  std::vector<int> answered;
  // Even numbers go through client and odd ones through other, so the peak below covers a limit
  // shared by both.
  for (int i = 0; i < 12; ++i) {
    (i % 2 ? other : client).Get({server.Url("/slow"), 20}, [&answered, i](const HttpResponse& r) {
      EXPECT_TRUE(r.ok) << r.error;
      answered.push_back(i);
    });
  }
  ASSERT_TRUE(test::PumpUntil([&] { return answered.size() == 12; }, 20s));
  EXPECT_LE(server.PeakConcurrent(), HttpClient::kMaxRunning);
  EXPECT_GE(server.PeakConcurrent(), 2) << "they do run side by side";
  // Requests running together may finish in any order, so the first answer need only belong to the
  // first batch.
  EXPECT_LT(answered.front(), HttpClient::kMaxRunning) << "the first asked run first";

  server.SetHang("/never");
  auto doomed = std::make_unique<HttpClient>();
  // Two more than can run: the running ones hang, and the other two wait ahead of the request
  // queued next.
  for (int i = 0; i < HttpClient::kMaxRunning + 2; ++i) doomed->Get({server.Url("/never"), 20}, {});
  auto after = Start({server.Url("/slow"), 20});
  ASSERT_TRUE(
      test::PumpUntil([&] { return server.HitCount("/never") == HttpClient::kMaxRunning; }));
  doomed.reset();
  ASSERT_TRUE(test::PumpUntil([&] { return after->response.has_value(); }));
  EXPECT_TRUE(after->response->ok) << after->response->error;
  EXPECT_EQ(server.HitCount("/never"), HttpClient::kMaxRunning) << "waiting requests were dropped";
}

TEST(UrlEncode, KeepsUnreservedAndEscapesTheRest) {
  struct Case {
    std::string_view in;
    std::string out;
  };
  // Escaping works byte by byte: the two bytes of one UTF-8 letter become two escapes. The last
  // input needs an explicit length, because a zero byte would end a plain string.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"},
      {"\xC3\xA9", "%C3%A9"},
      {std::string_view("\0\xFF", 2), "%00%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out);
}

}  // namespace
}  // namespace hr
