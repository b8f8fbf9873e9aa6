#pragma once
// How an unattended run ended, for the script that started it, and the console lines that show
// a headless run's progress.
//
// Exit status: 0 every message of the list completed; 1 the list ran but at least one message
// ended in an error report; 2 the link could not be opened or was lost. The event handling,
// the sequencer and the link code each say what they saw as a `RunReport`; the worst one seen
// decides.

#include <ostream>
#include <string>
#include <string_view>

namespace msgcenter {

enum class RunReport {
  None,         // nothing that changes how the run ends
  ErrorReport,  // a message ended without completing: a bus fault, a refusal, a lost reply
  LinkLost,     // the link could not be opened, or was closed by a fault
};

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitErrorReport = 1;
inline constexpr int kExitLinkLost = 2;

class UnattendedRunRecorder {
 public:
  void note(RunReport report);
  RunReport Worst() const { return worst_; }
  int ExitStatus() const;

 private:
  RunReport worst_ = RunReport::None;
};

// The local time of day, to the millisecond.
struct TimeOfDay {
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  int Milliseconds = 0;
};
TimeOfDay localTimeOfDay();

// One console line for a status-line text: "hh:mm:ss.mmm " + the text + "\n". Control
// characters (which only an adapter's unrecognised reply can bring) are written as "\xHH", so a
// line of garbage cannot drive the terminal.
std::string progressLine(const TimeOfDay& time, std::string_view statusText);

// Writes the progress line with the time of now and flushes, so a batch log is complete up to
// the moment the program ends, however it ends.
void writeProgressLine(std::ostream& out, std::string_view statusText);

}  // namespace msgcenter
