#pragma once
// The console of a program run without a window: one line per report, with the time of day, so
// that a script keeps it as the run's transaction log.

#include <ostream>
#include <string>
#include <string_view>

namespace adapters {

// The local time of day, to the millisecond.
struct TimeOfDay {
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  int Milliseconds = 0;
};
TimeOfDay localTimeOfDay();

// One console line for a text: "hh:mm:ss.mmm " + the text + "\n". Control characters (which
// only an adapter's unrecognised reply can bring) are written as "\xHH", so a line of garbage
// cannot drive the terminal.
std::string consoleLine(const TimeOfDay& time, std::string_view text);

// Writes the console line with the time of now and flushes, so a batch log is complete up to the
// moment the program ends, however it ends.
void writeConsoleLine(std::ostream& out, std::string_view text);

}  // namespace adapters
