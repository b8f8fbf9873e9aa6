#pragma once
// The serial trace: with VANTOR_TRACE set, SerialPort writes one line for every open, setting,
// read, write and close of a port, with a time stamp and the bytes in hexadecimal, so a user
// whose adapter misbehaves can send us exactly what crossed the line. The library and the
// programs open ports through SerialPort, so both are traced alike.
//
//   VANTOR_TRACE unset, empty or "0"   no trace
//   VANTOR_TRACE=1                     standard error
//   VANTOR_TRACE=<file name>           that file, appended to
//
// Line layout (docs/ports.md has an example):
//   HH:MM:SS.uuuuuu PORT   OP      RESULT DETAILS[ -- ERROR]
// Reads that keep bringing nothing (the reader's 100 ms time-outs, the library's polls) are
// folded: the first of a run is written, the rest are counted into one "N more" line, written
// when something else happens on the port or after ten seconds of quiet.

#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/status.h"

namespace platform::detail {

// The wall clock the stamps are read from; a test puts its own in.
using TraceClock = std::function<timespec()>;

// Where every port's lines go, one write per line so lines of two threads never mix.
class TraceSink {
 public:
  // From a VANTOR_TRACE value; null when it asks for no trace. A file that cannot be opened is
  // reported on standard error, and the trace goes there instead.
  static std::shared_ptr<TraceSink> fromSetting(const char* value, TraceClock clock);
  ~TraceSink();
  TraceSink(const TraceSink&) = delete;
  TraceSink& operator=(const TraceSink&) = delete;

  timespec now() const { return clock_(); }
  void writeLine(const std::string& text);

 private:
  TraceSink(int fd, bool ownsFd, TraceClock clock);
  std::mutex mutex_;
  int fd_;
  bool ownsFd_;
  TraceClock clock_;
};

// The process's trace, made from the environment at first use; null when tracing is off.
std::shared_ptr<TraceSink> serialTraceSink();
// Reads VANTOR_TRACE again, with this clock (or the real one); for tests of the switch and the
// format. Ports already open keep the trace they opened with.
void restartSerialTrace(TraceClock clock = {});

// One port's part of the trace, from an open to its close. Every call writes at most a few
// lines; when tracing is off each returns after taking an uncontended lock and one test, and
// the two that callers repeat many times a second (reads and the modem status) after one test
// and no lock.
class PortTrace {
 public:
  // At each open: the port's name in every line, and the process's trace at this moment.
  void begin(std::string name);

  void opened(const std::string& device, const Status& status);
  void settings(const LineSettings& settings, const Status& status);
  void modemLine(const char* line, bool asserted, const Status& status);
  void read(const std::uint8_t* data, const ReadResult& result, Millis timeoutMs);
  void wrote(const std::uint8_t* data, std::size_t n, Millis timeoutMs, const Status& status);
  void modemStatus(std::uint32_t bits, const Status& status);
  void closed(const Status& status);

 private:
  // A run of reads that ended alike (nothing, or the same error), folded into one line.
  struct QuietRun {
    std::string result;  // "none" or "error"
    std::string error;   // the error text of a failing run
    long folded = 0;     // reads after the first, not written yet
    timespec last{};     // when the last of them ended
    timespec written{};  // when the run last wrote a line
  };

  // "ok" or "error" after the status, whose text ends the line when it failed.
  void line(const timespec& at, const char* op, const Status& status, const std::string& details);
  void line(const timespec& at, const char* op, const char* result, const std::string& details,
            const std::string& error);
  void endQuietRun();

  std::shared_ptr<TraceSink> sink_;
  std::string name_;
  std::mutex mutex_;  // the reader thread reads while the main thread writes
  std::optional<QuietRun> quiet_;
  std::optional<std::uint32_t> modemBits_;
  std::atomic<bool> on_{false};  // sink_ is set; read without the lock
};

}  // namespace platform::detail
