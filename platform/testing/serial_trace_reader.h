#pragma once
// Reading the serial trace (VANTOR_TRACE, platform/serial_trace.h) in tests: each line's port,
// operation, result and details, and what the host wrote and received on a port, in the forms
// the tests compare byte for byte. One reader for every room's tests.

#include <ios>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/env_guard.h"
#include "platform/testing/temp_dir.h"

namespace platform::testing {

// One operation of the trace: "12:00:01.250 COM3 write ok 3 within 1000 ms: 12 12 12" is port
// "COM3", operation "write", result "ok", details "3 within 1000 ms: 12 12 12".
struct TraceRecord {
  std::string Port;
  std::string Operation;
  std::string Result;
  std::string Details;
};

// The operations on port `portNumber` ("COMn"), in order; headers and other ports left out.
std::vector<TraceRecord> traceRecords(const std::string& trace, int portNumber);

// The bytes of a write's or read's details ("3 within 1000 ms: 12 12 12").
std::string transferredBytes(const std::string& details);

// What the host wrote to the port: every byte written, printable ones as themselves, a carriage
// return as "\r", others as "\xHH"; and every change of the line's rate as "{rate}". A rate set
// again unchanged is not a change; a close forgets the rate, so the next open shows its own.
std::string hostWireText(const std::string& trace, int portNumber);

// The data frames the host wrote (the frame protocol), unstuffed, each as "[TT HH ...]" without
// its checksum; a frame whose checksum does not hold is "[bad TT HH ...]". Line symbols between
// frames (reset, INIT, acknowledgements) are left out.
std::string hostFrames(const std::string& trace, int portNumber);

// The lines the host received (the ASCII protocol), each without its carriage return, with line
// feeds and "*" left out as the programs' line assembler leaves them out. A line cut short by the
// port's close is dropped, as the assembler drops it at the next open.
std::vector<std::string> hostReceivedLines(const std::string& trace, int portNumber);

// The serial trace of this process written to a file of the test's own while the object lives.
class SerialTraceCapture {
 public:
  SerialTraceCapture();
  ~SerialTraceCapture();
  SerialTraceCapture(const SerialTraceCapture&) = delete;
  SerialTraceCapture& operator=(const SerialTraceCapture&) = delete;

  // Everything traced so far.
  std::string text() const;
  // What was traced since the last call (everything, the first time): a long run reads its trace
  // as it grows, without reading it all again. The last line may still be incomplete.
  std::string newText();

 private:
  TempDir folder_;
  std::string path_;
  std::optional<EnvGuard> trace_;
  std::streamoff taken_ = 0;
};

}  // namespace platform::testing
