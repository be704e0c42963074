/*
 * Checks that an answer wrapped by AnswerTo is delivered only while its owner lives. Three askers
 * put the same five requests to the services and a local server, two of them are destroyed before
 * the answers are pumped, and calls are then counted by object name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/base/Answers.h"
#include "platform/base/MainThread.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pump.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class Asker : public Component {
 public:
  int answers = 0;
};

// Every service answers later; a component that asked and is gone by then must not be reached.
// The answers touch the asker itself, so one delivered late would be a read of freed memory.
TEST(AnswerToTest, AnswersToADestroyedAskerAreDroppedOthersArrive) {
  // The queue is static and its callbacks may refer to a test's locals, so it is emptied before
  // and after.
  MainThread::Clear();
  test::TempDir dir;
  test::SceneFixture fx;
  fx.LoadJson(R"({"objects": [{"name": "Live"}, {"name": "Gone"}, {"name": "GoneToo"}]})");
  ServicesConfig config;
  config.dataDir = dir / "data";
  config.contentDir = dir.path();
  auto services = MakeLocalServices(config);
  test::LoopbackServer server;
  server.SetText("/a", "x");
  HttpClient http;

  std::map<std::string, int> calls;
  // The owner is generic so that both a raw pointer and a Handle can be tried.
  auto ask = [&](Asker* a, auto owner) {
    // Takes arguments of whatever kind and number, as the services answer with different
    // signatures.
    auto count = [a, &calls](auto&&...) {
      ++a->answers;
      ++calls[a->gameObject().name()];
    };
    services->ads->ShowRewarded(AnswerTo(owner, count));
    services->consent->RequestConsentInfoUpdate(false, {}, AnswerTo(owner, count));
    services->storeReview->RequestReview(AnswerTo(owner, count));
    services->crashReporter->CheckDependencies(AnswerTo(owner, count));
    http.Get({server.Url("/a")}, AnswerTo(owner, count));
  };
  auto* live = SceneObject::Find("Live")->AddComponent<Asker>();
  auto* gone = SceneObject::Find("Gone")->AddComponent<Asker>();
  auto* goneToo = SceneObject::Find("GoneToo")->AddComponent<Asker>();
  ask(live, live);
  ask(gone, gone);
  ask(goneToo, Handle<Asker>(goneToo));
  auto* goneObject = &goneToo->gameObject();
  // One asker goes as a single component and the other with its whole object; both ways must
  // silence the answers.
  gone->Destroy();
  goneObject->Destroy();
  // Carries out the destructions now, before any answer is pumped.
  fx.scenes.ProcessDestroys();

  ASSERT_TRUE(test::PumpUntil([&] { return calls["Live"] == 5; }));
  // Gives stray answers to the destroyed askers time to show up.
  test::RunFrames(3);
  EXPECT_EQ(live->answers, 5);
  // Uses count, because the index operator would itself insert the name.
  EXPECT_EQ(calls.count("Gone"), 0u);
  EXPECT_EQ(calls.count("GoneToo"), 0u);
  MainThread::Clear();
}

TEST(AnswerToTest, AnEmptyHandleOrNullOwnerGetsNothing) {
  int calls = 0;
  AnswerTo(Handle<Asker>(), [&] { ++calls; })();
  AnswerTo(static_cast<Asker*>(nullptr), [&] { ++calls; })();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace hr
