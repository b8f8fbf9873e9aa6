/*
 * Turns each port operation into one time-stamped text line and writes it to a process-wide sink
 * chosen from VANTOR_TRACE. serialTraceSink builds that sink once under a lock and shares it. Each
 * PortTrace takes the sink in begin, formats its lines through the two line overloads, and drops
 * the sink in closed. Reads that bring nothing with the same outcome are folded into a QuietRun.
 * That run is flushed by endQuietRun before any other line of the same port, or once ten seconds
 * have passed since it last wrote.
 */
#include "platform/serial_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::detail {
namespace {

// A quiet port still shows it is being read this often.
constexpr time_t kQuietLineEverySeconds = 10;

timespec realtimeNow() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// Loops because write may take only part of the text; an interrupted write is retried, while any
// other failure or a zero return stops and the rest of the line is dropped.
void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;  // a trace that cannot be written must not disturb the port it traces
    }
    done += static_cast<std::size_t>(n);
  }
}

// localtime_r is the reentrant form, so threads formatting stamps at once do not share one result
// buffer.
std::string localTime(const timespec& at, const char* format) {
  tm local{};
  ::localtime_r(&at.tv_sec, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// "14:02:03.123456": the time of day to the microsecond; the header line has the date.
std::string stamp(const timespec& at) {
  char micros[24];
  // Nanoseconds become microseconds: tv_nsec 123456789 gives ".123456".
  std::snprintf(micros, sizeof micros, ".%06ld", (at.tv_nsec / 1000) % 1000000);
  return localTime(at, "%H:%M:%S") + micros;
}

// Longer text is never cut, so a seven-character port name appears whole and only shifts the later
// columns right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) {
    text.append(width - text.size(), ' ');
  }
  return text;
}

// Two upper-case digits per byte, separated by spaces: {0x11, 0xA0} gives "11 A0". The reserve
// covers the n*3-1 characters, and n of zero gives "".
std::string hexBytes(const std::uint8_t* data, std::size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) {
      out += ' ';
    }
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0x0F];
  }
  return out;
}

std::string counted(const std::uint8_t* data, std::size_t n) {
  return std::to_string(n) + ": " + hexBytes(data, n);
}

std::string hexByte(int value) {
  const auto byte = static_cast<std::uint8_t>(value);
  return hexBytes(&byte, 1);
}

// A negative time-out means waiting without limit; 100 gives "within 100 ms".
std::string waited(Millis timeoutMs) {
  return timeoutMs < 0 ? "without limit" : "within " + std::to_string(timeoutMs) + " ms";
}

std::string describe(const LineSettings& s) {
  // Any parity other than 'e' or 'o' is shown as N, so 8 data bits, parity 'e' and 1 stop bit
  // print as frame=8E1.
  const char parity = static_cast<char>(s.parity == 'e' ? 'E' : (s.parity == 'o' ? 'O' : 'N'));
  return "baud=" + std::to_string(s.baud) + " frame=" + std::to_string(s.dataBits) + parity +
         std::to_string(s.stopBits) + " xonxoff=" + (s.xonXoff ? "on" : "off") +
         " xon=" + hexByte(kXon) + " xoff=" + hexByte(kXoff) +
         " xonlimit=" + std::to_string(s.xonLimit) + " xofflimit=" + std::to_string(s.xoffLimit) +
         " txcontinue=" + (s.txContinueOnXoff ? "on" : "off");
}

// Names the set bits in the fixed order CTS, DSR, RING, RLSD. Other bits are ignored, and no named
// bit gives "none".
std::string modemLines(std::uint32_t bits) {
  struct Named {
    std::uint32_t bit;
    const char* name;
  };
  static constexpr Named kLines[] = {
      {kModemCts, "CTS"}, {kModemDsr, "DSR"}, {kModemRing, "RING"}, {kModemRlsd, "RLSD"}};
  std::string out;
  for (const Named& line : kLines) {
    if ((bits & line.bit) != 0) {
      out += out.empty() ? "" : " ";
      out += line.name;
    }
  }
  return out.empty() ? "none" : out;
}

// made tells "not yet read" apart from "read, tracing off", since sink is null in both.
struct ProcessTrace {
  std::mutex mutex;
  bool made = false;
  std::shared_ptr<TraceSink> sink;
};

ProcessTrace& processTrace() {
  // Never destroyed: a port closed while the process ends (the library's unload-time close)
  // still finds it.
  static ProcessTrace* trace = new ProcessTrace;
  return *trace;
}

}  // namespace

TraceSink::TraceSink(int fd, bool ownsFd, TraceClock clock)
    : fd_(fd), ownsFd_(ownsFd), clock_(std::move(clock)) {}

TraceSink::~TraceSink() {
  if (ownsFd_) {
    ::close(fd_);
  }
}

std::shared_ptr<TraceSink> TraceSink::fromSetting(const char* value, TraceClock clock) {
  if (value == nullptr || *value == '\0' || std::strcmp(value, "0") == 0) {
    return nullptr;
  }
  // An empty clock falls back to real time, so callers may pass {}.
  if (!clock) {
    clock = realtimeNow;
  }
  int fd = STDERR_FILENO;
  bool owns = false;
  if (std::strcmp(value, "1") != 0) {
    // O_APPEND puts each write at the current end of the file, so several sessions can append to
    // one file; the 0666 mode is narrowed by the umask.
    fd = ::open(value, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd >= 0) {
      owns = true;
    } else {
      const int error = errno;
      writeAll(STDERR_FILENO, std::string("VANTOR_TRACE: cannot open \"") + value +
                                  "\": " + std::strerror(error) +
                                  "; the serial trace goes to standard error\n");
      fd = STDERR_FILENO;
    }
  }
  // The constructor is private, so make_shared cannot reach it and new is used.
  std::shared_ptr<TraceSink> sink(new TraceSink(fd, owns, std::move(clock)));
  // Sessions appended to one file stay apart, each with its date and its program.
  const timespec at = sink->now();
  sink->writeLine("# serial trace of " + std::string(program_invocation_short_name) + ", process " +
                  std::to_string(::getpid()) + ", " + localTime(at, "%Y-%m-%d %H:%M:%S %z"));
  return sink;
}

// The sink's own mutex serializes ports that share it; a PortTrace's mutex covers only its own
// port.
void TraceSink::writeLine(const std::string& text) {
  std::lock_guard lock(mutex_);
  writeAll(fd_, text + "\n");
}

// The environment is read only on the first call; later changes are seen only after
// restartSerialTrace.
std::shared_ptr<TraceSink> serialTraceSink() {
  ProcessTrace& trace = processTrace();
  std::lock_guard lock(trace.mutex);
  if (!trace.made) {
    trace.sink = TraceSink::fromSetting(std::getenv("VANTOR_TRACE"), {});
    trace.made = true;
  }
  return trace.sink;
}

void restartSerialTrace(TraceClock clock) {
  ProcessTrace& trace = processTrace();
  std::lock_guard lock(trace.mutex);
  trace.sink.reset();  // the old file is closed before the new trace writes its header
  trace.sink = TraceSink::fromSetting(std::getenv("VANTOR_TRACE"), std::move(clock));
  // made is set so that a later serialTraceSink does not read the environment again over this
  // sink.
  trace.made = true;
}

// Forgets any folded run and the last modem bits, so a reopened port starts fresh. on_ is stored
// last, with release ordering, so the unlocked checks see it only after sink_ is set.
void PortTrace::begin(std::string name) {
  std::lock_guard lock(mutex_);
  sink_ = serialTraceSink();
  name_ = std::move(name);
  quiet_.reset();
  modemBits_.reset();
  on_.store(sink_ != nullptr, std::memory_order_release);
}

void PortTrace::line(const timespec& at, const char* op, const Status& status,
                     const std::string& details) {
  line(at, op, status ? "ok" : "error", details, status ? "" : status.text());
}

// Callers hold mutex_ and have a non-null sink_. Padding of empty columns is trimmed: an ok close
// with no details would otherwise end in spaces.
void PortTrace::line(const timespec& at, const char* op, const char* result,
                     const std::string& details, const std::string& error) {
  std::string text = stamp(at) + " " + padded(name_, 6) + " " + padded(op, 7) + " " +
                     padded(result, 5) + " " + details;
  if (!error.empty()) {
    text += " -- " + error;
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  sink_->writeLine(text);
}

// Writes an "N more" line only when reads were folded, stamped with the last one's time. quiet_ is
// always cleared, so the next empty read starts a new run.
void PortTrace::endQuietRun() {
  if (quiet_ && quiet_->folded > 0) {
    line(quiet_->last, "read", quiet_->result.c_str(), std::to_string(quiet_->folded) + " more",
         quiet_->error);
  }
  quiet_.reset();
}

void PortTrace::opened(const std::string& device, const Status& status) {
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  endQuietRun();
  line(sink_->now(), "open", status, device);
}

void PortTrace::settings(const LineSettings& settings, const Status& status) {
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  endQuietRun();
  line(sink_->now(), "set", status, describe(settings));
}

void PortTrace::modemLine(const char* which, bool asserted, const Status& status) {
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  endQuietRun();
  line(sink_->now(), which, status, asserted ? "on" : "off");
}

void PortTrace::read(const std::uint8_t* data, const ReadResult& result, Millis timeoutMs) {
  if (!on_.load(std::memory_order_acquire)) {
    return;
  }
  // sink_ is tested again under the lock because closed may have cleared it after the unlocked
  // test of on_.
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  const timespec at = sink_->now();
  if (result.count > 0) {
    endQuietRun();
    line(at, "read", result.status, counted(data, result.count));
    return;
  }
  const std::string outcome = result.status ? "none" : "error";
  const std::string error = result.status ? "" : result.status.text();
  // A read with the same outcome and error only extends the run. Example: reads every 100 ms from
  // second 0 fold 99 reads up to 9.9; the read at 10.0 makes 100, writes "100 more" and starts an
  // empty run without writing its first line. Only whole seconds are compared.
  if (quiet_ && quiet_->result == outcome && quiet_->error == error) {
    ++quiet_->folded;
    quiet_->last = at;
    if (at.tv_sec - quiet_->written.tv_sec >= kQuietLineEverySeconds) {
      endQuietRun();
      quiet_ = QuietRun{outcome, error, 0, at, at};
    }
    return;
  }
  endQuietRun();
  line(at, "read", outcome.c_str(), waited(timeoutMs), error);
  quiet_ = QuietRun{outcome, error, 0, at, at};
}

void PortTrace::wrote(const std::uint8_t* data, std::size_t n, Millis timeoutMs,
                      const Status& status) {
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  endQuietRun();
  std::string details = std::to_string(n);
  // Unlike an empty read, a write shows no wait when its time-out is negative.
  if (timeoutMs >= 0) {
    details += " " + waited(timeoutMs);
  }
  details += ": " + hexBytes(data, n);
  line(sink_->now(), "write", status, details);
}

void PortTrace::modemStatus(std::uint32_t bits, const Status& status) {
  if (!on_.load(std::memory_order_acquire)) {
    return;
  }
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  // Programs poll the modem lines; only a change is news.
  if (status && modemBits_ == bits) {
    return;
  }
  // A failure forgets the bits, so the next successful poll is written even if its bits match
  // those from before the failure.
  modemBits_ = status ? std::optional<std::uint32_t>(bits) : std::nullopt;
  endQuietRun();
  line(sink_->now(), "modem", status, status ? modemLines(bits) : "");
}

void PortTrace::closed(const Status& status) {
  std::lock_guard lock(mutex_);
  if (!sink_) {
    return;
  }
  // A pending folded run is written before the close line so its reads are not lost.
  endQuietRun();
  line(sink_->now(), "close", status, "");
  // A closed port object may live on (a library keeps its port between links); it must not
  // keep the trace file open after the trace is switched off.
  sink_.reset();
  // A read that passed the unlocked test just before this store still finds sink_ null under the
  // lock and writes nothing.
  on_.store(false, std::memory_order_release);
}

}  // namespace platform::detail
