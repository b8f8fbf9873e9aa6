/*
 * Exercises a thread's Loop: window creation and destruction, posting from any thread, the hook,
 * single passes, timed waits, nested runs and the idle handler. Most tests run on the virtual
 * clock from VirtualLoopTest, so waits and timers move now() and the expected times are exact
 * numbers. The fixture keeps every window it makes and destroys them before the base restores the
 * hook. The LoopThreadTest cases use threads of their own, to show that each thread has a separate
 * loop and that the loop can still be reached during thread-local destruction.
 */
#include <poll.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/testing/loop_fixture.h"

namespace platform {
namespace {

// A zero time-out: this reports whether the descriptor is readable at this moment and never waits.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

class LoopMessageTest : public testing::VirtualLoopTest {
 protected:
  // Windows go first, so no test window outlives the test, whatever it asserted.
  void TearDown() override {
    for (WindowHandle hwnd : windows) {
      loop.destroyWindow(hwnd);
    }
    VirtualLoopTest::TearDown();
  }

  // A window that records what its procedure receives.
  WindowHandle recordingWindow() {
    const WindowHandle hwnd =
        loop.createWindow([this](const Message& m) { received.push_back(m.msg); });
    windows.push_back(hwnd);
    return hwnd;
  }
  WindowHandle plainWindow() {
    // With no procedure, a pass leaves this window's messages in the queue for getMessage.
    const WindowHandle hwnd = loop.createWindow();
    windows.push_back(hwnd);
    return hwnd;
  }

  std::vector<WindowHandle> windows;
  std::vector<std::uint32_t> received;
};

TEST_F(LoopMessageTest, PostReachesTheWindowWithItsArguments) {
  const WindowHandle hwnd = plainWindow();
  ASSERT_NE(hwnd, 0u);
  // The all-ones wparam and the negative lparam show that both arrive with their full 64 bits and
  // sign.
  ASSERT_TRUE(Loop::post(hwnd, 1024, 0xFFFF'FFFF'FFFF'FFFFull, -5));
  Message m;
  ASSERT_TRUE(loop.getMessage(m, 0));
  EXPECT_EQ(m.hwnd, hwnd);
  EXPECT_EQ(m.msg, 1024u);
  EXPECT_EQ(m.wparam, 0xFFFF'FFFF'FFFF'FFFFull);
  EXPECT_EQ(m.lparam, -5);
  EXPECT_FALSE(loop.getMessage(m, 0));
}

TEST_F(LoopMessageTest, PostToAnUnknownOrDestroyedWindowFails) {
  // Handle 0 is never a window.
  EXPECT_FALSE(Loop::post(0, 1, 0, 0));
  const WindowHandle hwnd = loop.createWindow();
  ASSERT_TRUE(Loop::post(hwnd, 1, 0, 0));
  loop.destroyWindow(hwnd);
  EXPECT_FALSE(Loop::post(hwnd, 2, 0, 0));
  // What was queued for it went with it.
  Message m;
  EXPECT_FALSE(loop.getMessage(m, 0));
}

TEST_F(LoopMessageTest, MessagesFromManyThreadsAllArriveInEachSendersOrder) {
  const WindowHandle hwnd = plainWindow();
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    // Captured by copy, so each sender keeps its own t.
    senders.emplace_back([=] {
      for (int i = 0; i < kEach; ++i) {
        Loop::post(hwnd, static_cast<std::uint32_t>(t), static_cast<std::uint64_t>(i), 0);
      }
    });
  }
  for (auto& s : senders) {
    s.join();
  }
  std::vector<std::uint64_t> next(kThreads, 0);
  Message m;
  while (loop.getMessage(m, 0)) {
    // Only each sender's own order is checked; senders may interleave freely. next[t] is the
    // sequence number expected from sender t.
    ASSERT_EQ(m.wparam, next[m.msg]) << "sender " << m.msg;
    ++next[m.msg];
  }
  EXPECT_EQ(next, std::vector<std::uint64_t>(kThreads, kEach));
}

TEST_F(LoopMessageTest, HookSeesEveryMessageFirstAndMayKeepIt) {
  std::vector<std::string> trace;
  const WindowHandle hwnd = loop.createWindow(
      [&](const Message& m) { trace.push_back("window " + std::to_string(m.msg)); });
  windows.push_back(hwnd);
  loop.setHook([&](const Message& m) {
    trace.push_back("hook " + std::to_string(m.msg));
    // Returning true keeps the message, so 2222 never reaches the window.
    return m.msg == 2222;
  });
  Loop::post(hwnd, 1, 0, 0);
  Loop::post(hwnd, 2222, 0, 0);
  Loop::post(hwnd, 3, 0, 0);
  loop.processPending();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"hook 1", "window 1", "hook 2222", "hook 3", "window 3"}));
}

TEST_F(LoopMessageTest, PassTakesOnlyWhatWasQueuedWhenItBegan) {
  WindowHandle hwnd = 0;
  hwnd = loop.createWindow([&](const Message& m) {
    received.push_back(m.msg);
    Loop::post(hwnd, m.msg + 1, 0, 0);  // would never end if the pass chased its own tail
  });
  windows.push_back(hwnd);
  Loop::post(hwnd, 1, 0, 0);
  // The first pass sees only 1, and the post of 2 waits for the second pass. Message 3, posted
  // then, is left queued and goes with the window in TearDown.
  loop.processPending();
  loop.processPending();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(LoopMessageTest, PassLeavesMessagesOfWindowsWithoutProcedureForGetMessage) {
  const WindowHandle withProc = recordingWindow();
  const WindowHandle without = plainWindow();
  // Posted first, yet the pass delivers only 8 and leaves 7 queued.
  Loop::post(without, 7, 0, 0);
  Loop::post(withProc, 8, 0, 0);
  loop.processPending();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{8}));
  Message m;
  ASSERT_TRUE(loop.getMessage(m, 0));
  EXPECT_EQ(m.msg, 7u);
}

TEST_F(LoopMessageTest, ProcedureMayDestroyItsOwnWindow) {
  WindowHandle hwnd = 0;
  int calls = 0;
  hwnd = loop.createWindow([&](const Message&) {
    ++calls;
    loop.destroyWindow(hwnd);
  });
  Loop::post(hwnd, 1, 0, 0);
  Loop::post(hwnd, 2, 0, 0);
  // The queued message 2 goes with the window, so the procedure runs once.
  loop.processPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loop.windowCount(), 0u);
}

TEST_F(LoopMessageTest, WakeDescriptorSignalsQueuedWorkUntilAPassTakesIt) {
  const WindowHandle hwnd = recordingWindow();
  EXPECT_FALSE(readable(loop.wakeFd()));
  // Joined before the check, so the post is complete.
  std::thread([=] { Loop::post(hwnd, 3, 0, 0); }).join();
  EXPECT_TRUE(readable(loop.wakeFd()));
  loop.processPending();
  EXPECT_FALSE(readable(loop.wakeFd()));
  EXPECT_EQ(received, (std::vector<std::uint32_t>{3}));
}

// An embedding loop's timer pass does the work but leaves the descriptor to the embedding
// loop's wait on it, which must still see it readable and make the pass that empties it.
TEST_F(LoopMessageTest, TimerPassTakesQueuedWorkAndLeavesTheWakeDescriptorReadable) {
  const WindowHandle hwnd = recordingWindow();
  std::thread([=] { Loop::post(hwnd, 3, 0, 0); }).join();
  loop.processPendingForTimer();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{3}));
  EXPECT_TRUE(readable(loop.wakeFd()));
  loop.processPending();
  EXPECT_FALSE(readable(loop.wakeFd()));
  // The second pass finds nothing new to deliver; it only empties the descriptor.
  EXPECT_EQ(received, (std::vector<std::uint32_t>{3}));
}

TEST_F(LoopMessageTest, GetMessageOnVirtualTimeEndsAtItsTimeOut) {
  Message m;
  EXPECT_FALSE(loop.getMessage(m, 500));
  // The wait ended at its time-out, with the virtual clock moved to it.
  EXPECT_EQ(now(), 500);
}

TEST_F(LoopMessageTest, GetMessageRunsTimersWhileItWaits) {
  const WindowHandle hwnd = plainWindow();
  int ticks = 0;
  // Ticks at 100, 200 and 300; the third posts 42, so the wait ends at 300, not 1000.
  const TimerId id = loop.setTimer(100, [&] {
    if (++ticks == 3) {
      Loop::post(hwnd, 42, 0, 0);
    }
  });
  Message m;
  ASSERT_TRUE(loop.getMessage(m, 1000));
  EXPECT_EQ(m.msg, 42u);
  EXPECT_EQ(now(), 300);
  loop.killTimer(id);
}

TEST_F(LoopMessageTest, ProcessOneWaitsForTheNextTimerOnly) {
  int ticks = 0;
  const TimerId id = loop.setTimer(40, [&] { ++ticks; });
  EXPECT_FALSE(loop.processOne(30));
  EXPECT_EQ(now(), 30);
  // This wait ends at the timer's 40, not at 60.
  EXPECT_TRUE(loop.processOne(30));
  EXPECT_EQ(now(), 40);
  EXPECT_EQ(ticks, 1);
  loop.killTimer(id);
}

TEST_F(LoopMessageTest, ModalRunUntilInsideAHandlerKeepsTheOrder) {
  WindowHandle hwnd = 0;
  hwnd = loop.createWindow([&](const Message& m) {
    received.push_back(m.msg);
    if (m.msg == 1) {
      // A modal form: it runs the loop until its own message comes.
      EXPECT_TRUE(loop.runUntil([&] { return received.back() == 3; }, 1000));
      received.push_back(100);
    }
  });
  windows.push_back(hwnd);
  for (std::uint32_t msg : {1u, 2u, 3u, 4u}) {
    Loop::post(hwnd, msg, 0, 0);
  }
  loop.processPending();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{1, 2, 3, 100, 4}));
}

TEST_F(LoopMessageTest, RunReturnsTheCodeGivenToQuit) {
  int ticks = 0;
  const TimerId id = loop.setTimer(50, [&] {
    if (++ticks == 4) {
      // Ticks at 50, 100, 150 and 200; the fourth quits, at 200.
      loop.quit(7);
    }
  });
  EXPECT_EQ(loop.run(), 7);
  EXPECT_EQ(now(), 200);
  loop.killTimer(id);
}

TEST_F(LoopMessageTest, RunUntilGivesUpAtItsTimeOut) {
  EXPECT_FALSE(loop.runUntil([] { return false; }, 250));
  EXPECT_EQ(now(), 250);
}

// Once before every wait, seeing what the passes before it did; never inside a pass.
TEST_F(LoopMessageTest, IdleHandlerRunsBeforeEachWaitAndNotInPasses) {
  const WindowHandle hwnd = recordingWindow();
  int ticks = 0;
  std::vector<std::string> trace;
  const TimerId id = loop.setTimer(10, [&] {
    ++ticks;
    trace.push_back("tick at " + std::to_string(now()));
  });
  loop.setIdleHandler([&] { trace.push_back("idle at " + std::to_string(now())); });
  Loop::post(hwnd, 1, 0, 0);
  loop.processPending();
  EXPECT_TRUE(trace.empty()) << "an embedding loop's pass is not the loop going idle";
  EXPECT_TRUE(loop.runUntil([&] { return ticks == 2; }, 1000));
  // Idle at 0, then the wait to the tick at 10; the condition is still false, so idle at 10 and
  // the tick at 20 ends it.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"idle at 0", "tick at 10", "idle at 10", "tick at 20"}));
  // An empty handler turns idling off, so the tick at 30 is the only new entry: five in all.
  loop.setIdleHandler({});
  EXPECT_TRUE(loop.runUntil([&] { return ticks == 3; }, 1000));
  EXPECT_EQ(trace.size(), 5u);
  loop.killTimer(id);
}

// A blocking pause of the loop's thread is the thread going idle too: what waits for a quiet
// moment does not wait the pause out.
TEST_F(LoopMessageTest, IdleHandlerRunsBeforeABlockingPauseOfItsThreadOnly) {
  std::vector<Millis> idles;
  loop.setIdleHandler([&] { idles.push_back(now()); });
  // The loop thread's own sleep idles once, at 0. The other thread's sleep still moves the shared
  // virtual clock to 70.
  sleep(50);
  std::thread([] { sleep(20); }).join();  // another thread's pause is not this loop's
  EXPECT_EQ(idles, std::vector<Millis>{0});
  EXPECT_EQ(now(), 70);
}

// A handler that waits itself (a modal box) is not run again by its own wait.
TEST_F(LoopMessageTest, IdleHandlerIsNotRunAgainByItsOwnNestedWait) {
  int ticks = 0;
  int idles = 0;
  const TimerId id = loop.setTimer(10, [&] { ++ticks; });
  loop.setIdleHandler([&] {
    ++idles;
    // Each 5 ms nested wait moves the clock: idle at 0 runs to 5, tick 10, idle runs to 15, tick
    // 20.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 5));
  });
  EXPECT_TRUE(loop.runUntil([&] { return ticks == 2; }, 1000));
  EXPECT_EQ(idles, 2) << "one for each of the outer loop's waits";
  EXPECT_EQ(now(), 20);
  loop.killTimer(id);
}

TEST(LoopThreadTest, EachThreadHasItsOwnLoopAndItsWindowsDieWithIt) {
  Loop* mine = &Loop::current();
  Loop* theirs = nullptr;
  WindowHandle theirWindow = 0;
  std::thread([&] {
    theirs = &Loop::current();
    // Made on the other thread's loop; once that thread ends, posting to it fails.
    theirWindow = Loop::current().createWindow();
    EXPECT_TRUE(Loop::post(theirWindow, 1, 0, 0));
  }).join();
  EXPECT_NE(mine, theirs);
  EXPECT_NE(theirWindow, 0u);
  EXPECT_FALSE(Loop::post(theirWindow, 2, 0, 0));
}

// Stands for the library's unload-time close: it runs after the thread's loop is gone.
struct CloseAtThreadExit {
  TimerId timer = 0;
  bool* closed = nullptr;
  ~CloseAtThreadExit() {
    // Runs during the thread's thread-local destruction, after its loop has gone, and still calls
    // Loop::current() and kills the timer.
    Loop::current().killTimer(timer);
    *closed = true;
  }
};

TEST(LoopThreadTest, LoopIsStillThereForCodeRunningAfterItsThreadsLoop) {
  bool closed = false;
  std::thread([&] {
    // Constructed before the loop, so destroyed after it.
    thread_local CloseAtThreadExit closer;
    closer.closed = &closed;
    // The loop is created here, after closer, so it is destroyed before closer's destructor runs.
    closer.timer = Loop::current().setTimer(50, [] {});
  }).join();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace platform
