#pragma once
// Waiting on the real clock for what another process or thread brings about: a window shown,
// a child's line, a simulator's state. The condition is looked at at once, then after every
// pause, until it holds or the wait is over; no test waits a fixed time for such a thing.

#include <chrono>
#include <thread>

namespace platform::testing {

// True when `done` held within `wait`, which it is looked at once more at the end of.
template <class Done>
bool pollUntil(std::chrono::milliseconds wait, Done done,
               std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace platform::testing
