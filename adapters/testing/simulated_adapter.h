#pragma once
// The simulator's engine in this process as a program's adapter, on an in-memory port and the
// virtual clock: the program opens the port as any port and reads it with its reader thread.
// After every small step of virtual time the rig lets the loop take what is waiting and waits
// (in real time) until the reader has handed over everything the adapter sent while the port
// was open, so a test sees the program as a user would, only faster. Both programs' window
// tests use it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "adapters/ascii_link.h"
#include "platform/clock.h"
#include "sim/adapter.h"
#include "sim/memory_transport.h"

namespace adapters::testing {

class SimulatedAdapter {
 public:
  // `link` gives the program's ASCII link (null before the program made it); its reader's
  // hand-overs are what the rig waits for.
  using LinkOfProgram = std::function<const AsciiLink*()>;

  SimulatedAdapter(platform::VirtualClock& clock, LinkOfProgram link);

  // The simulated adapter of `simModel` ("vantor", "qx", ...) on port `portNumber`.
  sim::Adapter& attach(const std::string& simModel, int portNumber);
  bool attached() const { return adapter_.has_value(); }
  sim::Adapter& adapter() { return *adapter_; }
  sim::MemoryTransport& line() { return *line_; }

  // Lets `ms` of virtual time pass in steps of 2 ms; after each step the loop takes what is
  // waiting and the reader's hand-overs of what the adapter sent have run.
  void pass(platform::Millis ms);
  // Steps time on until `done` holds, for at most `limitMs`; returns done().
  bool passUntil(const std::function<bool()>& done, platform::Millis limitMs);

 private:
  void settle();

  platform::VirtualClock& clock_;
  LinkOfProgram link_;
  std::optional<sim::Adapter> adapter_;
  std::optional<sim::MemoryTransport> line_;
  // Bytes the adapter sent while the program had the port open, and how many of them the
  // program's readers had handed over when the last reader stopped.
  std::uint64_t sentBytes_ = 0;
};

}  // namespace adapters::testing
