#pragma once
// The serial reader of an ASCII link: a background thread that reads what has arrived at the
// port and hands it to the main thread by one synchronous call, where the handler sees the
// bytes one at a time, in arrival order. It parses nothing and touches no program state; it
// only keeps blocking reads off the main thread.
//
// Lifecycle: created suspended on the main thread, resume() starts it at below-normal
// priority, halt() stops it for good. From the moment halt() begins no byte reaches the main
// thread, and once halt() has returned the reader no longer uses the port, so the caller may
// close it. A halted reader is never resumed; each open of a link makes a new one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/loop.h"
#include "platform/serial_port.h"

namespace adapters {

class TComThread {
 public:
  // Each read waits at most this long, so a silent adapter still wakes the reader ten times a
  // second and a halt never waits longer than one read.
  static constexpr platform::Millis kReadTimeoutMs = 100;
  // Pause after a failed read, so a port that keeps failing (an unplugged USB adapter) does not
  // spin a core until the program's watchdog closes it.
  static constexpr platform::Millis kFailedReadPauseMs = 10;
  // When what has been read holds no carriage return yet (a line still on its way), the reader
  // lets the line run this long before it hands it over, so one hand-over carries the bytes of
  // a millisecond (11 at 115,200 baud) rather than one: a hand-over costs the two threads far
  // more than a byte does. A read that holds a line's end is handed over at once.
  static constexpr platform::Millis kGatherPauseMs = 1;
  // The most one hand-over delivers: a tty's whole input buffer.
  static constexpr std::size_t kReadChunk = 4096;

  // Where the bytes go (the ASCII link, which assembles them): the byte in the low 8 bits, the
  // high 8 bits 0.
  using ByteHandler = std::function<void(std::uint16_t)>;

  // Must be made on the thread whose loop receives the bytes (the main thread). The port must
  // stay open until halt() has returned. `gatherPauseMs` is for tests that need a pause long
  // enough to tell a held line from a delivered one.
  TComThread(platform::SerialPort& port, ByteHandler onByte,
             platform::Millis gatherPauseMs = kGatherPauseMs);
  // Halts.
  ~TComThread();
  TComThread(const TComThread&) = delete;
  TComThread& operator=(const TComThread&) = delete;

  void resume();
  // Main thread only. Also safe from inside the byte handler (the close after "/CCC" runs
  // there): the reader is then parked in its hand-over and ends as soon as that returns.
  void halt();

  bool Running() const;  // resumed and not halted

 private:
  struct State;
  static void Execute(const std::shared_ptr<State>& state);
  // Appends what the port has, waiting up to `timeoutMs` for it; false when the read failed.
  static bool ReadAvailable(State& state, platform::Millis timeoutMs);
  // False when a halt cut the pause short.
  static bool Pause(State& state, platform::Millis ms);
  // Whether the bytes read so far hold a carriage return: the end of a reply line.
  static bool holdsLineEnd(const State& state);
  static void DeliverBytes(State& state);

  std::shared_ptr<State> state_;
  std::thread thread_;
  bool resumed_ = false;
};

}  // namespace adapters
