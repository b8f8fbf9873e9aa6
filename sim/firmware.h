#pragma once
// One adapter's firmware: takes the bytes the host writes and answers through `send`. The
// engine around it carries the bytes (pty or in-memory line) and applies line faults.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace sim {

class Firmware {
 public:
  virtual ~Firmware() = default;
  // Bytes from the host; `hostBaud` is the line speed the host uses (the firmware stays silent
  // when it does not match its own, as a real adapter would see only noise).
  virtual void receive(const std::uint8_t* data, std::size_t n, int hostBaud) = 0;
  // Work that is due later: poll() is called at the latest at nextDeadline() and after every
  // receive(); nullopt when nothing is waiting for time to pass.
  virtual void poll(platform::Millis now) { (void)now; }
  virtual std::optional<platform::Millis> nextDeadline() const { return std::nullopt; }
  // Firmware-specific faults and actions typed on the simulator's command line or standard
  // input (for example "busy on", "overflow"); false when the firmware does not know it.
  virtual bool command(const std::vector<std::string>& words) {
    (void)words;
    return false;
  }
  // Set by the engine before any call.
  std::function<void(const std::vector<std::uint8_t>&)> send;
  // How much later than usual what `send` takes leaves the adapter (the slow fault), also set
  // by the engine: a wait for the host's answer to it starts when it has left.
  std::function<platform::Millis()> sendDelay;
  // Reports what the firmware did that the world around the adapter sees ("event int
  // asserted"), set by the engine, which passes it on as a notice line.
  std::function<void(const std::string&)> notice;
};

}  // namespace sim
