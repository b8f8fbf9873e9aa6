#pragma once
// The message loop: the stand-in for the window messages, thread timers and message hook the
// suite was designed around. One loop per thread that uses one (in practice the main thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/clock.h"

namespace platform {

class Loop;
namespace detail {
// Runs the calling thread's idle handler, if the thread has a loop with one: a blocking pause
// (platform::sleep) is the thread going idle too.
void runIdleBeforePause();
}  // namespace detail

using WindowHandle = std::uint32_t;  // non-zero; 0 is "no window"
using TimerId = std::uint32_t;       // non-zero; 0 is "no timer"

struct Message {
  WindowHandle hwnd = 0;
  std::uint32_t msg = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
};

// Lets the thread that is stopping a worker withdraw the worker's pending synchronous call, so
// the worker is never left waiting for a loop that will not serve it. Copies share one state.
class CallCancel {
 public:
  CallCancel();
  void cancel();
  bool cancelled() const;
  void reset();  // ready for the next worker run

 private:
  friend class Loop;
  struct State;
  std::shared_ptr<State> state_;
};

class Loop {
 public:
  using WindowProc = std::function<void(const Message&)>;
  // Sees every message the loop takes before it is dispatched; true means "handled, do not
  // dispatch".
  using Hook = std::function<bool(const Message&)>;

  // The calling thread's loop, created on first use.
  static Loop& current();

  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Windows are only message targets; a window without a procedure keeps its messages for
  // getMessage().
  WindowHandle createWindow(WindowProc proc = {});
  void destroyWindow(WindowHandle hwnd);

  // Thread-safe. Appends to the owning loop's queue; false for an unknown handle.
  static bool post(WindowHandle hwnd, std::uint32_t msg, std::uint64_t wparam, std::int64_t lparam);

  // Periodic timer on this loop's thread, run between messages.
  TimerId setTimer(Millis intervalMs, std::function<void()> fn);
  void killTimer(TimerId id);

  void setHook(Hook hook);

  // Runs on the loop's thread each time the loop is about to wait with nothing left to do:
  // before its own waits (getMessage, processOne, runUntil, run) and before a blocking pause of
  // the thread (platform::sleep), not in the passes of an embedding event loop
  // (processPending). Work that may wait for a quiet moment goes here (a console written without
  // a flush on the busy path). A handler that waits itself is not run again inside that wait.
  // An empty handler removes it.
  using IdleHandler = std::function<void()>;
  void setIdleHandler(IdleHandler handler);

  // Waits up to `timeoutMs` (-1: forever) for a posted message, running due timers and
  // synchronous calls while it waits. Returns the message without dispatching it.
  bool getMessage(Message& out, Millis timeoutMs);
  // Hook first, then the window's procedure.
  void dispatch(const Message& message);

  // One pass without waiting: due timers, then synchronous calls, then every queued message
  // (taken and dispatched). This is what an embedding event loop calls.
  void processPending();
  // The same pass for an embedding loop's timer, which did not find the wake-up descriptor
  // readable: it is left alone, which spares a read that finds nothing on every tick. Work it
  // announced meanwhile is done all the same; the descriptor, still readable, then brings one
  // more processPending() that finds nothing.
  void processPendingForTimer();
  // Waits up to `timeoutMs` for work, then does one pass. False when nothing happened.
  bool processOne(Millis timeoutMs);
  // Runs passes until `done` returns true or `timeoutMs` passes on the loop's clock (-1: no
  // limit). Returns done(). Used for modal forms and by tests on the real clock. `done` is
  // looked at before the first pass and after each, never on a period of its own: a condition
  // that another thread makes true is seen at the next pass, so that thread posts a message
  // (or makes a synchronous call) rather than only setting it.
  bool runUntil(const std::function<bool()>& done, Millis timeoutMs = -1);
  // Runs until quit(); returns the code given to quit().
  int run();
  void quit(int code = 0);

  // Embedding into another event loop: the descriptor becomes readable when a message or a
  // synchronous call is queued; the deadline is the earliest timer's, on platform::now().
  int wakeFd() const;
  std::optional<Millis> nextDeadline() const;

  // From another thread: runs `fn` on this loop's thread at its next pass and waits until it
  // has run. Returns false without running it when `cancel` is cancelled first.
  bool callSync(std::function<void()> fn, const CallCancel& cancel);

  // For tests' tear-down checks.
  std::size_t timerCount() const;
  std::size_t windowCount() const;

  ~Loop();

 private:
  Loop();
  friend class VirtualClock;
  friend void detail::runIdleBeforePause();
  void runDueTimers();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
