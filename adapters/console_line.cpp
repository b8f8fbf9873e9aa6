/*
 * Stamps console lines with the local time of day and writes them to a stream, putting off the
 * flush: each write only raises a flag, which the loop's idle handler clears with one flush.
 */
#include "adapters/console_line.h"

#include <time.h>

#include <cstdio>

#include "adapters/hex_text.h"
#include "platform/loop.h"

namespace adapters {

TimeOfDay localTimeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // The milliseconds come from the same clock reading, so 999,999,999 ns gives 999 and the stamp
  // keeps three digits.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)};
}

std::string consoleLine(const TimeOfDay& time, std::string_view text) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", time.Hours, time.Minutes, time.Seconds,
                time.Milliseconds);
  std::string line = stamp;
  line.reserve(line.size() + text.size() + 1);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // A tab (0x09) becomes "\x09", while bytes from 0x80 up pass through as they are.
    if (code < 0x20 || code == 0x7F) {
      line += "\\x" + hexByte(code);
    } else {
      line += c;
    }
  }
  line += '\n';
  return line;
}

IdleFlushedConsole::IdleFlushedConsole(std::ostream& out) : out_(out) {
  platform::Loop::current().setIdleHandler([this] { flush(); });
}

IdleFlushedConsole::~IdleFlushedConsole() {
  platform::Loop::current().setIdleHandler({});
}

void IdleFlushedConsole::writeLine(std::string_view text) {
  write(consoleLine(localTimeOfDay(), text));
}

void IdleFlushedConsole::write(std::string_view text) {
  out_ << text;
  unflushed_ = true;
}

void IdleFlushedConsole::flush() {
  if (unflushed_) {
    unflushed_ = false;
    out_.flush();
  }
}

}  // namespace adapters
