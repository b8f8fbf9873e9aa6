#pragma once
// One simulated adapter: the bus with its devices, the firmware of the chosen model, the line
// faults, and the command interpreter through which tests and users drive the world around it
// (the other bus master, /INT, faults). The transports (memory_transport.h, pty_transport.h)
// carry its bytes and call poll() often.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/bus.h"
#include "sim/firmware.h"
#include "sim/line_faults.h"
#include "sim/models.h"

namespace sim {

// How long after the host's bytes the adapter's answer leaves, without the slow fault: the
// adapter's own processing, as the simulator plays it unless told otherwise.
inline constexpr platform::Millis kDefaultReplyDelayMs = 2;

struct AdapterOptions {
  std::string model = "vantor";
  int firmwareVersion = 213;  // frame models only
  // The own slave address from power-on until the host sets one, in the bus's 8-bit form; unset:
  // the model's default (70 for the frame models, FE for the ASCII ones: 0x38 and 0x7f to a
  // user).
  std::optional<std::uint8_t> slaveAddress;
  // 0: an answer leaves at the first pass after what it answers, so a benchmark measures the
  // host alone.
  platform::Millis replyDelayMs = kDefaultReplyDelayMs;
};

class Adapter {
 public:
  // The model must exist (see findModel()).
  explicit Adapter(const AdapterOptions& options);
  ~Adapter();

  const ModelInfo& model() const { return model_; }
  Bus& bus() { return bus_; }
  Firmware& firmware() { return *firmware_; }
  LineFaults& lineFaults() { return faults_; }

  // Bytes the host wrote, at the line speed it uses.
  void fromHost(const std::uint8_t* data, std::size_t n, int hostBaud);
  // Moves the adapter's time on: the firmware's due work, then every answer that is due.
  void poll(platform::Millis now);
  // The earliest time at which poll() has work (an answer to send, a firmware time-out);
  // nullopt while the adapter only waits for the host or its commands.
  std::optional<platform::Millis> nextDeadline() const;
  // Where the adapter's bytes go; set by the transport.
  std::function<void(const std::vector<std::uint8_t>&)> toHost;

  // One command line (see the simulator's --help); returns its one-line result, which starts
  // with "ok" or "error:".
  std::string execute(const std::string& line);
  // Lines that report something later, on its own ("event read 0x38 01 02").
  std::function<void(const std::string&)> onNotice;
  bool quitRequested() const { return quit_; }

 private:
  struct Pending {
    platform::Millis due;
    std::vector<std::uint8_t> bytes;
  };

  std::string fault(const std::vector<std::string>& words);
  std::string faultList() const;
  std::string eeprom(const std::vector<std::string>& words);
  std::string ioPort(const std::vector<std::string>& words);
  void notice(const std::string& line) {
    if (onNotice) {
      onNotice(line);
    }
  }

  ModelInfo model_;
  Bus bus_;
  std::unique_ptr<Firmware> firmware_;
  LineFaults faults_;
  std::set<std::string> firmwareFaults_;  // held firmware faults, by name
  std::deque<Pending> output_;
  platform::Millis now_ = 0;
  platform::Millis replyDelayMs_;
  std::uint8_t lastSlaveReadAddress_ = 0;  // 7-bit, as the user named it
  bool quit_ = false;
};

}  // namespace sim
