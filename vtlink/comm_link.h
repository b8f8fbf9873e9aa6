#pragma once
// The lowest layer of the library: one serial port at the adapters' settings, single-byte
// reads that never wait (and, for the readiness driver, a wait for the next byte), byte and
// block writes, modem lines. Knows nothing of frames.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/serial_port.h"
#include "vtlink/log_recorder.h"

namespace vtlink {

class CommLink {
 public:
  explicit CommLink(LogRecorder& log);
  ~CommLink();

  // speed: the rate as text, e.g. "19200".
  bool open(std::uint8_t port, int rxQueueSize, int txQueueSize, const char* speed);
  void close();
  bool isOpen() const;

  // 1 when a byte was read, 0 when none was waiting or on error.
  int readByte(std::uint8_t* byte);
  // Waits up to `ms` of real time (0: not at all) until a byte is there, and keeps it for the
  // next readByte: a caller that waits on the line takes nothing from the layer that reads it.
  // False when none came or on error. With no port open, or a lost one, it sleeps `ms` on the
  // platform's clock and returns false.
  bool waitForByte(platform::Millis ms);
  // A read found the port gone (its far end hung up, the device was removed): nothing will
  // arrive on it again, and it is read no more. Cleared by open.
  bool portLost() const { return lost_; }
  void writeByte(std::uint8_t byte);
  void writeBlock(std::size_t length, const std::uint8_t* bytes);
  void writeText(const char* text);
  // Non-zero on success; 0 with no port open.
  int modemStatus(std::uint32_t* bits);

  // The underlying port, for tests that check DTR and RTS.
  const platform::SerialPort& port() const { return port_; }

 private:
  // One byte within `ms` (0: only one already there); a failed read is logged and may mark
  // the port lost.
  bool readWithin(platform::Millis ms, std::uint8_t& byte);

  LogRecorder& log_;
  platform::SerialPort port_;
  bool lost_ = false;
  std::optional<std::uint8_t> waiting_;  // the byte waitForByte saw
};

}  // namespace vtlink
