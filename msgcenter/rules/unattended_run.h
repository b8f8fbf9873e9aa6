#pragma once
// How an unattended run ended, for the script that started it. (The console lines that show a
// headless run's progress are adapters/console_line.h.)
//
// Exit status: 0 every message of the list completed; 1 the list ran but at least one message
// ended in an error report; 2 the link could not be opened or was lost. The event handling,
// the sequencer and the link code each say what they saw as a `RunReport`; the worst one seen
// decides.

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

}  // namespace msgcenter
