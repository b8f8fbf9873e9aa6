#include "msgcenter/rules/unattended_run.h"

#include <time.h>

#include <cstdio>

namespace msgcenter {

void UnattendedRunRecorder::note(RunReport report) {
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

TimeOfDay localTimeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)};
}

std::string progressLine(const TimeOfDay& time, std::string_view statusText) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", time.Hours, time.Minutes, time.Seconds,
                time.Milliseconds);
  std::string line = stamp;
  line.reserve(line.size() + statusText.size() + 1);
  for (const char c : statusText) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      line += escaped;
    } else {
      line += c;
    }
  }
  line += '\n';
  return line;
}

void writeProgressLine(std::ostream& out, std::string_view statusText) {
  out << progressLine(localTimeOfDay(), statusText);
  out.flush();
}

}  // namespace msgcenter
