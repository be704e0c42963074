/*
 * Checks events and the main-thread queue at their edges: a subscription dropped during a raise or
 * kept longer than its event, work posted from another thread, and work that throws. The queue is
 * reached through static calls and shared by the tests, so each queue test clears it before
 * posting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"

namespace hr {

TEST(Event, DroppedSubscriptionIsNeverCalledEvenMidRaise) {
  Event<int> ev;
  std::vector<int> calls;
  std::optional<Subscription> second;
  auto first = ev.Subscribe([&](int v) {
    calls.push_back(v);
    second.reset();  // the second listener goes away while the event is being raised
  });
  // Subscribed after `first`, and the expected list depends on that order: Raise(1) records 1 and
  // drops this listener, Raise(2) records 2. A call that still reached it would add 10 or 20.
  second = ev.Subscribe([&](int v) { calls.push_back(v * 10); });
  ev.Raise(1);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(ev.listenerCount(), 1u);
}

TEST(Event, SubscriptionOutlivingEventIsHarmless) {
  Subscription sub;
  {
    Event<> ev;
    sub = ev.Subscribe([] {});
  }
  sub.Reset();
  SUCCEED();
}

TEST(MainThread, WorkPostedFromAnotherThreadRunsOnDrain) {
  MainThread::Clear();
  auto mainId = std::this_thread::get_id();
  std::thread::id ranOn;
  // Joined before the drain, so the work is already queued when RunPending counts it.
  std::thread([&] { MainThread::Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_EQ(MainThread::RunPending(), 1);
  EXPECT_EQ(ranOn, mainId);
}

TEST(MainThread, ThrowingWorkIsLoggedAndTheRestRuns) {
  MainThread::Clear();
  LogCapture log;
  bool after = false;
  MainThread::Post([] { throw std::runtime_error("boom"); });
  MainThread::Post([&] { after = true; });
  MainThread::RunPending();
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

}  // namespace hr
