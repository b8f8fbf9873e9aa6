#include "platform/timer_queue.h"

#include <algorithm>
#include <atomic>

namespace platform::detail {
namespace {

// Ids are unique across the process and never reused while the process runs, so a stale id
// killed late can never stop somebody else's timer.
std::atomic<std::uint32_t> lastTimerId{0};

std::uint32_t newTimerId() {
  std::uint32_t id = 0;
  do {
    id = ++lastTimerId;
  } while (id == 0);
  return id;
}

// A zero interval would make a pass that never ends on the virtual clock and a busy loop on
// the real one.
constexpr Millis kMinimumInterval = 1;

// Objects of killed timers kept for reuse; more than a loop ever has running at once.
constexpr std::size_t kSpareTimers = 8;

}  // namespace

std::uint32_t TimerQueue::add(Millis intervalMs, std::function<void()> fn, Millis startedAt) {
  std::shared_ptr<Timer> timer;
  if (spareTimers_.empty()) {
    timer = std::make_shared<Timer>();
  } else {
    timer = std::move(spareTimers_.back());
    spareTimers_.pop_back();
    timer->running = false;
    timer->killed = false;
  }
  timer->id = newTimerId();
  timer->interval = std::max(intervalMs, kMinimumInterval);
  timer->deadline = startedAt + timer->interval;
  timer->order = nextOrder_++;
  timer->fn = std::move(fn);
  timers_.push_back(std::move(timer));
  nextKnown_ = false;
  return timers_.back()->id;
}

void TimerQueue::kill(std::uint32_t id) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [id](const std::shared_ptr<Timer>& timer) { return timer->id == id; });
  if (it == timers_.end()) {
    return;
  }
  std::shared_ptr<Timer> timer = std::move(*it);
  timers_.erase(it);
  nextKnown_ = false;
  // The pass that collected it may still hold it; the flag keeps that pass from running it, and
  // the object is not reused while that pass has it.
  timer->killed = true;
  if (timer.use_count() == 1 && spareTimers_.size() < kSpareTimers) {
    timer->fn = nullptr;  // what the callback holds goes now, as with a timer freed
    spareTimers_.push_back(std::move(timer));
  }
}

void TimerQueue::clear() {
  for (const auto& timer : timers_) {
    timer->killed = true;
  }
  timers_.clear();
  spareTimers_.clear();
  nextKnown_ = false;
}

void TimerQueue::runDue(Millis passNow) {
  if (!anyDue(passNow)) {
    return;
  }
  Due due;
  due.swap(spareDue_);
  for (const auto& timer : timers_) {
    if (!timer->running && timer->deadline <= passNow) {
      due.push_back(timer);
    }
  }
  if (due.size() > 1) {  // the usual pass runs one timer: the library's tick
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
      return a->deadline != b->deadline ? a->deadline < b->deadline : a->order < b->order;
    });
  }
  for (const auto& timer : due) {
    // A callback earlier in this pass may have killed it, or a nested pass may already have
    // run it and moved its deadline on.
    if (timer->killed || timer->running || timer->deadline > passNow) {
      continue;
    }
    timer->running = true;
    // The period is kept from the deadline, so a late pass does not push every later tick
    // back; a timer that fell a whole period behind skips what it missed instead of running
    // in a burst.
    timer->deadline += timer->interval;
    if (timer->deadline <= passNow) {
      timer->deadline = passNow + timer->interval;
    }
    nextKnown_ = false;
    struct Clear {
      Timer& t;
      bool& known;
      ~Clear() {
        t.running = false;
        known = false;
      }
    } clear{*timer, nextKnown_};
    timer->fn();
  }
  due.clear();  // lets go of killed timers now, not at the next pass
  if (due.capacity() > spareDue_.capacity()) {
    due.swap(spareDue_);
  }
}

std::optional<Millis> TimerQueue::earliest() const {
  std::optional<Millis> found;
  for (const auto& timer : timers_) {
    if (!timer->running && (!found || timer->deadline < *found)) {
      found = timer->deadline;
    }
  }
  return found;
}

std::optional<Millis> TimerQueue::nextDeadline() const {
  if (!nextKnown_) {
    next_ = earliest();
    nextKnown_ = true;
  }
  return next_;
}

bool TimerQueue::anyDue(Millis at) const {
  const std::optional<Millis> deadline = nextDeadline();
  return deadline && *deadline <= at;
}

}  // namespace platform::detail
