#pragma once
// An in-process serial line. While a MemoryPort is published as port n, SerialPort::open(n)
// opens the host side of this line instead of a device; the object itself is the far side,
// played by a test or the in-process simulator. Thread-safe, so a reader thread may use it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/serial_port.h"

namespace platform {

class MemoryPort {
 public:
  // Publishes port n until the returned object is destroyed.
  static std::shared_ptr<MemoryPort> publish(int portNumber);
  ~MemoryPort();

  // Far side: bytes the host will read. There is no driver on this line: kXon and kXoff
  // reach the host as data whatever its settings, so tests can feed a layer bytes that a tty
  // would have taken for flow control.
  void write(const std::uint8_t* data, std::size_t n);
  void write(const std::vector<std::uint8_t>& data) { write(data.data(), data.size()); }
  // Far side: takes every byte the host has written so far.
  std::vector<std::uint8_t> read();
  // The same bytes in runs of one rate: each byte goes at the rate the host had set when it
  // wrote it, as on a real line, however late the far side takes it.
  struct Run {
    int baud = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Run> readRuns();

  // From now on the host's writes fail (EIO), as they do when a driver refuses them.
  void setWritesFail(bool fail);

  // What the host did with its side.
  bool hostOpen() const;
  LineSettings hostSettings() const;
  bool dtr() const;
  bool rts() const;
  void setModemLines(std::uint32_t bits);

  int portNumber() const;

  // In-memory ports published now, and host sides of in-memory lines open now, in the whole
  // process: what a test must not leave behind.
  static std::size_t publishedCount();
  static std::size_t openHostCount();

  struct Shared;  // state shared with the host-side SerialPort
  std::shared_ptr<Shared> shared() const;

 private:
  explicit MemoryPort(int portNumber);
  std::shared_ptr<Shared> shared_;
  int port_;
};

}  // namespace platform
