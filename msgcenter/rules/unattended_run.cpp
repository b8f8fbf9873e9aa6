/*
 * Keeps the most severe RunReport noted and maps it to the run's exit status.
 */
#include "msgcenter/rules/unattended_run.h"

namespace msgcenter {

void UnattendedRunRecorder::note(RunReport report) {
  // Severity is declaration order: None, ErrorReport, LinkLost.
  if (static_cast<int>(report) > static_cast<int>(worst_)) {
    worst_ = report;
  }
}

int UnattendedRunRecorder::ExitStatus() const {
  switch (worst_) {
    case RunReport::None:
      return kExitCompleted;
    case RunReport::ErrorReport:
      return kExitErrorReport;
    case RunReport::LinkLost:
      return kExitLinkLost;
  }
  return kExitLinkLost;
}

}  // namespace msgcenter
