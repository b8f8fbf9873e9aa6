// The loop on the real clock: waits are real poll() waits on the wake descriptor, and end on a
// message, a timer or a synchronous call only.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/loop.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

Millis since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class RealLoopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.windowCount(), 0u);
  }
  Loop& loop = Loop::current();
};

TEST_F(RealLoopTest, MessageFromAnotherThreadEndsTheWaitAtOnce) {
  const WindowHandle hwnd = loop.createWindow();
  std::thread sender([hwnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Loop::post(hwnd, 5, 0, 0);
  });
  const auto started = Clock::now();
  Message m;
  const bool got = loop.getMessage(m, 5000);
  sender.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(m.msg, 5u);
  EXPECT_GE(since(started), 40);
  EXPECT_LT(since(started), 2000);
  loop.destroyWindow(hwnd);
}

TEST_F(RealLoopTest, TimerRunsOnItsPeriodWhileTheLoopWaits) {
  int ticks = 0;
  const TimerId id = loop.setTimer(50, [&] { ++ticks; });
  const auto started = Clock::now();
  Message m;
  EXPECT_FALSE(loop.getMessage(m, 280));
  const Millis waited = since(started);
  loop.killTimer(id);
  EXPECT_GE(waited, 270);
  // A loaded machine may run ticks late, never early: some ticks while it waits, and never
  // more than fit into the time actually waited.
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, waited / 50 + 1);
}

// An idle loop sleeps: runUntil looks at its condition after a pass and at no other time, and a
// wait with nothing to do makes no pass until another thread posts. The message that makes the
// condition true ends the wait; the one behind it is left for the caller's loop. (The sender's
// pause only gives a loop that polled the time to show it; nothing here depends on its length.)
TEST_F(RealLoopTest, RunUntilSleepsUntilAMessageComesAndEndsAtIt) {
  int looks = 0;
  int looksBeforeTheMessage = -1;
  std::vector<std::uint32_t> received;
  const WindowHandle hwnd = loop.createWindow([&](const Message& m) {
    if (received.empty()) {
      looksBeforeTheMessage = looks;
    }
    received.push_back(m.msg);
  });
  std::thread sender([hwnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Loop::post(hwnd, 1, 0, 0);
    Loop::post(hwnd, 2, 0, 0);
  });
  EXPECT_TRUE(loop.runUntil(
      [&] {
        ++looks;
        return !received.empty();
      },
      30000));
  sender.join();
  EXPECT_EQ(looksBeforeTheMessage, 1) << "looked again while nothing had happened";
  EXPECT_EQ(received, (std::vector<std::uint32_t>{1}));
  loop.processPending();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{1, 2}));
  loop.destroyWindow(hwnd);
}

// With a timer running, the loop wakes for the timer and for nothing else: between two ticks
// the condition is looked at once, however late a loaded machine runs them.
TEST_F(RealLoopTest, RunUntilWakesForItsTimerOnly) {
  int looks = 0;
  std::vector<int> looksAtTicks;
  const TimerId id = loop.setTimer(20, [&] { looksAtTicks.push_back(looks); });
  EXPECT_TRUE(loop.runUntil(
      [&] {
        ++looks;
        return looksAtTicks.size() == 5;
      },
      30000));
  loop.killTimer(id);
  EXPECT_EQ(looksAtTicks, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The idle handler's own time counts against the wait it comes before: a handler that takes the
// whole wait ends it, it does not add a wait of the full length after it.
TEST_F(RealLoopTest, AWaitEndsAtItsEndWhenTheIdleHandlerTakesTime) {
  int idles = 0;
  loop.setIdleHandler([&] {
    ++idles;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  });
  const auto started = Clock::now();
  EXPECT_FALSE(loop.runUntil([] { return false; }, 500));
  const Millis waited = since(started);
  loop.setIdleHandler({});
  EXPECT_EQ(idles, 1);
  EXPECT_GE(waited, 800);
  // 1300 ms when the wait's length is counted from before the handler; a loaded machine may add
  // some, never that much.
  EXPECT_LT(waited, 1200);
}

TEST_F(RealLoopTest, SleepAndNowUseTheMonotonicClock) {
  EXPECT_FALSE(virtualClockActive());
  const Millis before = now();
  sleep(30);
  EXPECT_GE(now() - before, 30);
}

}  // namespace
}  // namespace platform
