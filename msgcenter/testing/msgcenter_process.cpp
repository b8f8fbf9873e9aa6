/*
 * Runs msgcenter as a headless child process and follows its standard output. start resets all
 * captured state and spawns the child with a trace file in the work folder. readConsole drains
 * arriving lines into both console_ and lines_, and ended, finish, awaitConsole and
 * newConsoleLines all poll through it. ended keeps the exit code once the child stops, which
 * finish returns; finish kills a run that passes its deadline.
 */
#include "msgcenter/testing/msgcenter_process.h"

#include <signal.h>

#include <sstream>

#include "platform/testing/temp_dir.h"

namespace msgcenter::testing {

namespace {

// The shortest wait that looks at the pipe: the child program's line() does not read at all
// when less than a whole millisecond of its wait is left, so 1 ms would never see a line.
constexpr MsgcenterProcess::Wait kGlance{2};

bool hasTimeStamp(const std::string& line) {
  // 'd' matches any digit, and every other character must match exactly. sizeof counts the
  // terminating zero, hence the minus one and the i + 1 bound, so 13 characters are checked.
  static const char kPattern[] = "dd:dd:dd.ddd ";
  if (line.size() < sizeof kPattern - 1) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < sizeof kPattern; ++i) {
    const char want = kPattern[i];
    const char got = line[i];
    if (want == 'd' ? (got < '0' || got > '9') : got != want) {
      return false;
    }
  }
  return true;
}

}  // namespace

const char* MsgcenterProcess::program() {
  return VANTOR_MSGCENTER_PATH;
}

MsgcenterProcess::MsgcenterProcess(std::filesystem::path workFolder)
    : folder_(std::move(workFolder)) {}

bool MsgcenterProcess::start(const std::vector<std::string>& args) {
  failure_.clear();
  console_.clear();
  lines_.clear();
  linesHandedOut_ = 0;
  exitCode_ = -1;
  if (!child_.spawn(program(), args,
                    {"VANTOR_UI=headless", "VANTOR_TRACE=" + (folder_ / "trace.txt").string()})) {
    failure_ = child_.failure();
    return false;
  }
  // The child's input is closed at once, so the run gets no standard input.
  child_.endInput();
  return true;
}

void MsgcenterProcess::readConsole(Wait wait) {
  // The console has no empty lines (each carries its time stamp): "" is the end of what came.
  for (std::string line = child_.line(wait); !line.empty(); line = child_.line(kGlance)) {
    console_ += line + "\n";
    lines_.push_back(std::move(line));
  }
}

bool MsgcenterProcess::ended() {
  readConsole(kGlance);
  if (child_.running()) {
    // A zero wait polls the exit state without blocking; the code is kept only if running() then
    // reports that the child has stopped.
    const int code = child_.exitCode(Wait(0));
    if (!child_.running()) {
      exitCode_ = code;
      readConsole(kGlance);  // what it wrote just before its end
    }
  }
  return !child_.running();
}

int MsgcenterProcess::finish(Wait limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended()) {
    // The deadline is checked only between polls, so a kill can come up to one console read after
    // `limit`.
    if (std::chrono::steady_clock::now() >= deadline) {
      failure_ =
          "msgcenter did not end within " + std::to_string(limit.count()) + " ms and was killed";
      child_.stop(SIGKILL);
      return -1;
    }
    readConsole(Wait(20));
  }
  return exitCode_;
}

bool MsgcenterProcess::awaitConsole(const std::string& text, Wait wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // checked starts at 0, so lines that arrived before this call also count; each later pass scans
  // only the lines added since.
  std::size_t checked = 0;
  for (;;) {
    for (; checked < lines_.size(); ++checked) {
      if (lines_[checked].find(text) != std::string::npos) {
        return true;
      }
    }
    if (ended() || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    readConsole(Wait(5));
  }
}

std::vector<std::string> MsgcenterProcess::newConsoleLines() {
  readConsole(kGlance);
  // The lines from linesHandedOut_ to the end have not been returned yet; start resets this mark
  // to zero.
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(linesHandedOut_),
                                 lines_.end());
  linesHandedOut_ = lines_.size();
  return fresh;
}

std::string MsgcenterProcess::trace() const {
  return platform::testing::readFile(folder_ / "trace.txt");
}

std::vector<std::string> MsgcenterProcess::statusLines() const {
  return statusTextsOf(console_);
}

std::vector<std::string> statusTextsOf(const std::string& console) {
  std::vector<std::string> texts;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    // For example, "12:00:01.250 <<Link Closed>>" gives "<<Link Closed>>", while "error" gives
    // "?error".
    texts.push_back(hasTimeStamp(line) ? line.substr(13) : "?" + line);
  }
  return texts;
}

}  // namespace msgcenter::testing
