#pragma once
// What the Qt benchmarks share: a step is timed to the moment Qt has done all it was asked.

#include <QApplication>
#include <chrono>

namespace bench {

// Lets Qt carry out what the step posted, including what that work posts in turn.
inline void drainEvents() {
  for (int pass = 0; pass < 3; ++pass) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
