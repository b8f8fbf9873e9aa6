#pragma once
// msgcenter as a child process without a window, as a script runs it: started with a command
// line in the environment of the caller (its port folder) plus VANTOR_UI=headless and a serial
// trace file of its own, its console and its errors kept in files of a work folder, waited for
// with a limit and killed past it. Nothing here waits without a limit.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace msgcenter::testing {

class MsgcenterProcess {
 public:
  using Wait = std::chrono::milliseconds;

  // Its files go to `workFolder`: console.txt, errors.txt, trace.txt.
  explicit MsgcenterProcess(std::filesystem::path workFolder);
  // Kills a run that is still going.
  ~MsgcenterProcess();
  MsgcenterProcess(const MsgcenterProcess&) = delete;
  MsgcenterProcess& operator=(const MsgcenterProcess&) = delete;

  // Starts `msgcenter args...`; false (with failure()) when it cannot be started.
  bool start(const std::vector<std::string>& args);
  // Waits for its end: the exit code, or -1 when it was ended by a signal or did not end
  // within `limit` (it is then killed, and failure() says so).
  int finish(Wait limit);
  // Waits until a console line contains `text`; false when the run ended or `wait` passed.
  bool awaitConsole(const std::string& text, Wait wait);
  // True once it has ended (its exit code is kept for finish()).
  bool ended();
  const std::string& failure() const { return failure_; }

  // Its standard output, written as it runs.
  std::filesystem::path consolePath() const { return folder_ / "console.txt"; }
  std::string console() const;
  std::string errors() const;
  std::string trace() const;
  // The console's lines without their time stamps; a line without the "hh:mm:ss.mmm " stamp
  // is kept whole behind a "?" so that a check on the texts shows it.
  std::vector<std::string> statusLines() const;

  // The msgcenter program of this build.
  static const char* program();

 private:
  int reap(Wait wait);

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string failure_;
};

// The status texts of a console's lines, as statusLines() gives them.
std::vector<std::string> statusTextsOf(const std::string& console);

// What the host wrote to port `portNumber`, from a serial trace: every byte written, printable
// ones as themselves, a carriage return as "\r", others as "\xHH"; and every change of the
// line's rate as "{rate}". A rate set again unchanged is not a change.
std::string hostWireText(const std::string& trace, int portNumber);

// The data frames the host wrote to port `portNumber` (the frame protocol), unstuffed, each as
// "[TT HH ...]" without its checksum; a frame whose checksum does not hold is "[bad TT HH ...]".
// Line symbols between frames (reset, INIT, acknowledgements) are left out.
std::string hostFrames(const std::string& trace, int portNumber);

// The lines the host received on port `portNumber` (the ASCII protocol), each without its
// carriage return, with line feeds and "*" left out as the program's line assembler leaves them
// out. A line cut short by the port's close is dropped, as the assembler drops it at the next
// open.
std::vector<std::string> hostReceivedLines(const std::string& trace, int portNumber);

}  // namespace msgcenter::testing
