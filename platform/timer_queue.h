#pragma once
// The periodic timers of one loop. Kept apart from the loop so the ordering rules live in one
// place: a pass collects every expired timer first, in deadline order with ties broken by the
// order of starting, and only then runs them, so a callback that starts or kills a timer cannot
// reorder the pass.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"

namespace platform::detail {

class TimerQueue {
 public:
  std::uint32_t add(Millis intervalMs, std::function<void()> fn, Millis startedAt);
  void kill(std::uint32_t id);

  // Runs every timer whose deadline is at or before `passNow`. A timer whose callback is still
  // on the stack (a modal loop inside it) is not run again until that callback returns.
  void runDue(Millis passNow);

  // The earliest deadline of the timers that may run now.
  std::optional<Millis> nextDeadline() const;
  bool anyDue(Millis at) const;
  std::size_t count() const { return timers_.size(); }
  void clear();

 private:
  struct Timer {
    std::uint32_t id = 0;
    Millis interval = 0;
    Millis deadline = 0;
    std::uint64_t order = 0;  // start order, for ties
    bool running = false;
    bool killed = false;
    std::function<void()> fn;
  };
  using Due = std::vector<std::shared_ptr<Timer>>;

  std::optional<Millis> earliest() const;

  // In start order, which is id order: a loop has a handful of timers, and the ones the loop
  // asks about on every pass lie side by side.
  std::vector<std::shared_ptr<Timer>> timers_;
  // A program stops and starts the same few timers over and over (a watchdog on every
  // message): the objects of killed timers are kept for the next start, so that costs no
  // allocation.
  std::vector<std::shared_ptr<Timer>> spareTimers_;
  std::uint64_t nextOrder_ = 0;
  // The loop asks for the next deadline several times per wait; it is found again only after
  // something moved one (a start, a kill, a timer run or its callback's end).
  mutable std::optional<Millis> next_;
  mutable bool nextKnown_ = true;
  // The list of a pass's due timers, kept between passes so that a pass allocates nothing. A
  // pass nested in a callback finds it taken and makes its own.
  Due spareDue_;
};

}  // namespace platform::detail
