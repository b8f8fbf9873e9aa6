// vantor run: a list the Message Center saved, sent again on the bus and checked, with its
// reports. The list is read, sent, checked and reported by libvtbus.so; this is the command
// around it: the files asked for, the summary or TAP, progress, Ctrl-C, and the exit status.

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/bus_session.h"
#include "tools/commands.h"
#include "tools/progress.h"

namespace tools {

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStop(int) {
  stopRequested = 1;
}

int eachResult(const VTBusRunResult*, void* context) {
  auto& progress = *static_cast<std::pair<ProgressLine*, std::size_t>*>(context);
  progress.first->setDone(++progress.second);
  return stopRequested ? 1 : 0;
}

std::string reportText(const VTBusRun* run, int kind) {
  std::size_t length = 0;
  VTBusRunReport(run, kind, nullptr, 0, &length);
  std::vector<char> text(length + 1);
  VTBusRunReport(run, kind, text.data(), text.size(), &length);
  return std::string(text.data(), length);
}

// A report's lines on standard output, through the printer that keeps its failures.
void print(Printer& out, std::string text) {
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  out.line(text);
}

// Writes the files asked for; false when one could not be written (each is said).
bool writeReports(const VTBusRun* run, const RunArguments& arguments) {
  const struct {
    const std::optional<std::string>& Path;
    int Kind;
  } files[] = {{arguments.Save, VTBUS_REPORT_LIST},
               {arguments.Junit, VTBUS_REPORT_JUNIT},
               {arguments.Csv, VTBUS_REPORT_CSV}};
  bool written = true;
  for (const auto& file : files) {
    if (file.Path) {
      if (const int code = VTBusRunWriteReport(run, file.Kind, file.Path->c_str())) {
        report(lastFailure(code));
        written = false;
      }
    }
  }
  return written;
}

// What the reader noticed about a list it still read (its end missing, data cut), a line each.
void sayWarning(const std::string& list, const std::string& warning) {
  for (std::size_t start = 0; start < warning.size();) {
    const std::size_t end = warning.find('\n', start);
    std::fprintf(stderr, "vantor: %s: %s\n", list.c_str(),
                 warning.substr(start, end - start).c_str());
    start = end == std::string::npos ? warning.size() : end + 1;
  }
}

}  // namespace

int runList(const CommandLine& line, Printer& out) {
  const RunArguments& arguments = line.Run;
  VTBusRun* run = nullptr;
  if (const int code = VTBusRunLoad(arguments.List.c_str(), &run)) {
    return report(lastFailure(code));
  }
  sayWarning(arguments.List, VTBusRunWarning(run));
  const std::size_t messages = VTBusRunMessageCount(run);
  if (messages == 0) {
    std::fprintf(stderr, "vantor: %s holds no messages (No I2C Messages To Transmit)\n",
                 arguments.List.c_str());
    VTBusRunFree(run);
    return kExitUsage;
  }
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    VTBusRunFree(run);
    return report(lastFailure(code));
  }
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  int code = VTBUS_OK;
  {
    ProgressLine progress(
        ProgressMeter("run of " + arguments.List, messages * arguments.Repeat, "messages"),
        line.Trace ? nullptr : progressTerminal());
    std::pair<ProgressLine*, std::size_t> counted{&progress, 0};
    code = VTBusRunSend(run, bus, arguments.Repeat, eachResult, &counted);
  }
  // A run's own failures are told by its report; only a refused run is told here.
  int status = VTBusCodeClass(code) == VTBUS_CLASS_REQUEST ? report(lastFailure(code))
               : VTBusCodeClass(code) == VTBUS_CLASS_LINK  ? kExitLinkFault
               : code == VTBUS_OK                          ? kExitOk
                                                           : kExitBusFault;
  VTBusClose(bus);
  if (arguments.Tap) {
    print(out, reportText(run, VTBUS_REPORT_TAP));
    std::fputs(reportText(run, VTBUS_REPORT_SUMMARY).c_str(), stderr);
  } else {
    print(out, reportText(run, VTBUS_REPORT_SUMMARY));
  }
  out.flush();
  if (!writeReports(run, arguments) && status == kExitOk) {
    status = kExitBusFault;
  }
  VTBusRunFree(run);
  return status;
}

}  // namespace tools
