/*
 * Queues bytes stamped with their arrival times: put() spaces them one character time apart,
 * take() returns those due by now, and nextArrival() says when to call take() again.
 */
#include "sim/line_pace.h"

#include <algorithm>

namespace sim {

LinePace::Clock::duration LinePace::characterTime(int baud) {
  if (baud <= 0) {
    return Clock::duration::zero();
  }
  // The time is rounded to the nearest nanosecond, so 19200 baud gives (10,000,000,000 + 9600) /
  // 19200 = 520833 ns.
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds((std::int64_t{kBitsPerCharacter} * 1000000000 + baud / 2) / baud));
}

void LinePace::put(const std::uint8_t* data, std::size_t n, int baud, Clock::time_point now) {
  const Clock::duration character = characterTime(baud);
  for (std::size_t i = 0; i < n; ++i) {
    // At baud 0 a byte arrives at once, yet never before a byte queued earlier.
    lastArrival_ = std::max(now, lastArrival_) + character;
    line_.push_back({lastArrival_, baud, data[i]});
  }
}

std::vector<LinePace::Run> LinePace::take(Clock::time_point now) {
  std::vector<Run> runs;
  while (!line_.empty() && line_.front().arrives <= now) {
    const OnTheLine& next = line_.front();
    if (runs.empty() || runs.back().baud != next.baud) {
      runs.push_back({next.baud, {}});
    }
    runs.back().bytes.push_back(next.byte);
    line_.pop_front();
  }
  return runs;
}

std::optional<LinePace::Clock::time_point> LinePace::nextArrival() const {
  if (line_.empty()) {
    return std::nullopt;
  }
  return line_.front().arrives;
}

}  // namespace sim
