#include "tools/run_command.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tools {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCheckFailed = 1;
constexpr int kExitLinkFault = 2;
constexpr int kExitUsage = 64;

volatile sig_atomic_t stopRequested = 0;

void onStop(int) {
  stopRequested = 1;
}

// What the progress line counts, shown while standard error is a terminal.
struct Progress {
  bool Shown = false;
  std::size_t Total = 0;
  std::size_t Done = 0;
  std::size_t Failed = 0;
};

int eachResult(const VTBusRunResult* result, void* context) {
  auto& progress = *static_cast<Progress*>(context);
  ++progress.Done;
  if (result->Code != VTBUS_OK) {
    ++progress.Failed;
  }
  if (progress.Shown) {
    std::fprintf(stderr, "\r%zu of %zu messages, %zu failed", progress.Done, progress.Total,
                 progress.Failed);
    std::fflush(stderr);
  }
  return stopRequested ? 1 : 0;
}

std::string reportText(VTBusRun* run, int kind) {
  std::size_t length = 0;
  VTBusRunReport(run, kind, nullptr, 0, &length);
  std::vector<char> text(length + 1);
  VTBusRunReport(run, kind, text.data(), text.size(), &length);
  return std::string(text.data(), length);
}

// Writes the files asked for; false when one could not be written (each is said).
bool writeReports(VTBusRun* run, const RunArguments& arguments) {
  const struct {
    const std::optional<std::string>& Path;
    int Kind;
  } files[] = {{arguments.Save, VTBUS_REPORT_LIST},
               {arguments.Junit, VTBUS_REPORT_JUNIT},
               {arguments.Csv, VTBUS_REPORT_CSV}};
  bool written = true;
  for (const auto& file : files) {
    if (file.Path && VTBusRunWriteReport(run, file.Kind, file.Path->c_str()) != VTBUS_OK) {
      std::fprintf(stderr, "vantor: %s (code %d)\n", VTBusLastError(), VTBUS_ERR_FILE);
      written = false;
    }
  }
  return written;
}

// The warning of a list that loaded with something missing, one line each.
void sayWarning(const std::string& list, const char* warning) {
  std::string text = warning;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    std::fprintf(stderr, "vantor: %s: %s\n", list.c_str(), text.substr(start, end - start).c_str());
    start = end == std::string::npos ? text.size() : end + 1;
  }
}

int statusOf(int code) {
  if (code == VTBUS_OK) {
    return kExitOk;
  }
  return VTBusCodeClass(code) == VTBUS_CLASS_LINK ? kExitLinkFault : kExitCheckFailed;
}

}  // namespace

int runList(const RunArguments& arguments, const std::function<int(VTBus**)>& openBus,
            const std::function<int(int)>& fail) {
  VTBusRun* run = nullptr;
  if (VTBusRunLoad(arguments.List.c_str(), &run) != VTBUS_OK) {
    std::fprintf(stderr, "vantor: %s (code %d)\n", VTBusLastError(), VTBUS_ERR_FILE);
    return kExitUsage;
  }
  sayWarning(arguments.List, VTBusRunWarning(run));
  if (VTBusRunMessageCount(run) == 0) {
    std::fprintf(stderr, "vantor: %s holds no messages (No I2C Messages To Transmit)\n",
                 arguments.List.c_str());
    VTBusRunFree(run);
    return kExitUsage;
  }
  VTBus* bus = nullptr;
  if (const int code = openBus(&bus)) {
    VTBusRunFree(run);
    return fail(code);
  }
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  Progress progress{.Shown = isatty(STDERR_FILENO) != 0,
                    .Total = VTBusRunMessageCount(run) * arguments.Repeat};
  const int code = VTBusRunSend(run, bus, arguments.Repeat, eachResult, &progress);
  if (progress.Shown) {
    std::fputs("\r\033[K", stderr);
  }
  int status = VTBusCodeClass(code) == VTBUS_CLASS_REQUEST ? fail(code) : statusOf(code);
  VTBusClose(bus);
  if (arguments.Tap) {
    std::fputs(reportText(run, VTBUS_REPORT_TAP).c_str(), stdout);
    std::fputs(reportText(run, VTBUS_REPORT_SUMMARY).c_str(), stderr);
  } else {
    std::fputs(reportText(run, VTBUS_REPORT_SUMMARY).c_str(), stdout);
  }
  if (!writeReports(run, arguments) && status == kExitOk) {
    status = kExitCheckFailed;
  }
  VTBusRunFree(run);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "vantor: standard output cannot be written: %s\n", std::strerror(errno));
    if (status == kExitOk) {
      status = kExitCheckFailed;
    }
  }
  return status;
}

}  // namespace tools
