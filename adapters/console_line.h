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

// A console whose lines are written as they come, with the time of now, but flushed only when
// the thread's loop goes idle (or when asked): a program that writes a line on its way from an
// adapter's reply to its next command makes no write of its own for it there, and the lines of a
// busy stretch go out in one write. The lines keep their order and bytes; only the moment they
// leave the stream's buffer moves. Made on the loop's thread, whose idle handler it holds while
// it lives. It does not flush when it goes, since the stream may be gone by then: the owner
// flushes at its end (standard output is flushed by the process's exit as well).
class IdleFlushedConsole {
 public:
  explicit IdleFlushedConsole(std::ostream& out);
  ~IdleFlushedConsole();
  IdleFlushedConsole(const IdleFlushedConsole&) = delete;
  IdleFlushedConsole& operator=(const IdleFlushedConsole&) = delete;

  void writeLine(std::string_view text);
  // Text that is not a console line, written as it is; flushed like the lines.
  void write(std::string_view text);
  // At once: before something else may appear beside the console, or the program's end.
  void flush();

 private:
  std::ostream& out_;
  bool unflushed_ = false;
};

}  // namespace adapters
