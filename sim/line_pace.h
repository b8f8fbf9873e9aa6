#pragma once
// A serial line's own pace. A pseudo-terminal passes a whole write on at once; on a wire each
// character takes its time at the line's rate, so a byte arrives one character time after it
// was sent, and never sooner than one character time after the byte before it. vantor-sim
// --pace puts one of these on each direction of its pty.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

// A character of the models' 8N1 line: start bit, 8 data bits, stop bit.
inline constexpr int kBitsPerCharacter = 10;

class LinePace {
 public:
  using Clock = std::chrono::steady_clock;

  struct Run {
    int baud = 0;
    std::vector<std::uint8_t> bytes;
  };

  // Bytes that went onto the line at `now` at `baud` bit/s (0, a rate the line does not know:
  // they arrive at once).
  void put(const std::uint8_t* data, std::size_t n, int baud, Clock::time_point now);
  // The bytes that have arrived by `now`, in order, in runs of one rate.
  std::vector<Run> take(Clock::time_point now);
  // When the next byte arrives; nullopt while the line is empty.
  std::optional<Clock::time_point> nextArrival() const;

  static Clock::duration characterTime(int baud);

 private:
  struct OnTheLine {
    Clock::time_point arrives;
    int baud;
    std::uint8_t byte;
  };
  std::deque<OnTheLine> line_;
  Clock::time_point lastArrival_{};
};

}  // namespace sim
