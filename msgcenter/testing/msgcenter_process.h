#pragma once
// msgcenter as a child process without a window, as a script runs it: started with a command
// line in the environment of the caller (its port folder) plus VANTOR_UI=headless and a serial
// trace file of its own in a work folder, its console (standard output) followed while it runs,
// its errors kept. Every wait has a limit; a run past its limit is killed.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace msgcenter::testing {

class MsgcenterProcess {
 public:
  using Wait = std::chrono::milliseconds;

  // Its serial trace goes to `workFolder`/trace.txt.
  explicit MsgcenterProcess(std::filesystem::path workFolder);

  // Starts `msgcenter args...`; false (with failure()) when it cannot be started.
  bool start(const std::vector<std::string>& args);
  // Waits for its end: the exit code, or -1 when it was ended by a signal or did not end
  // within `limit` (it is then killed, and failure() says so).
  int finish(Wait limit);
  // True once it has ended (its exit code is kept for finish()).
  bool ended();
  // Waits until a console line contains `text`; false when the run ended or `wait` passed.
  bool awaitConsole(const std::string& text, Wait wait);
  // The console lines that came since the last call.
  std::vector<std::string> newConsoleLines();
  const std::string& failure() const { return failure_; }

  // Everything on the console so far.
  std::string console() const { return console_; }
  std::string errors() const { return child_.errors(); }
  std::string trace() const;
  // The console's lines without their time stamps; a line without the "hh:mm:ss.mmm " stamp
  // is kept whole behind a "?" so that a check on the texts shows it.
  std::vector<std::string> statusLines() const;

  // The msgcenter program of this build.
  static const char* program();

 private:
  // Takes in every console line that comes within `wait`.
  void readConsole(Wait wait);

  std::filesystem::path folder_;
  platform::testing::ChildProcess child_;
  std::string console_;
  std::vector<std::string> lines_;
  std::size_t linesHandedOut_ = 0;
  int exitCode_ = -1;
  std::string failure_;
};

// The status texts of a console's lines, as statusLines() gives them.
std::vector<std::string> statusTextsOf(const std::string& console);

}  // namespace msgcenter::testing
