#pragma once
// vantor-sim as a child process, for tests and benchmarks that talk to it over its
// pseudo-terminal: started with a model, a port and options, waited for until it prints
// "ready COMn", given commands on its standard input, read on its standard output, and
// stopped. Nothing here waits without a limit: a simulator that does not start, does not
// answer or does not end is reported (and killed), never waited for.
//
// The child inherits the environment, so the port folder of a platform::testing::PortFolder
// alive at the start is where it publishes its port.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace sim::testing {

struct SimStart {
  std::string model = "vantor";
  int port = 3;
  std::vector<std::string> options;  // further arguments, e.g. {"--serial", "LX123"}
};

class SimProcess {
 public:
  using Wait = std::chrono::milliseconds;
  static constexpr Wait kStartWait{10000};
  static constexpr Wait kAnswerWait{10000};

  SimProcess();
  // Stops a simulator still running (see stop()).
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts `vantor-sim --model M --port N options...` and waits for its "ready COMN". False
  // when it ended or stayed silent instead; failure() then says what it printed.
  bool start(const SimStart& start);
  // Starts vantor-sim with exactly these arguments and does not wait for anything.
  bool spawn(const std::vector<std::string>& args);
  const std::string& failure() const { return failure_; }

  // The next line on standard output, without its line feed; "" when none came in `wait`.
  std::string line(Wait wait = kAnswerWait);
  // The next line that begins with `prefix`; the lines before it are dropped.
  std::string lineStartingWith(const std::string& prefix, Wait wait = kAnswerWait);
  // Types `text` and a line feed, and returns the answer to it: the next line that begins
  // with "ok" or "error". Reports of earlier commands ("event ...") that come first stay for
  // line().
  std::string command(const std::string& text, Wait wait = kAnswerWait);
  // Types `text` as it is.
  void type(const std::string& text);
  // Ends its standard input.
  void endInput();

  // Waits for it to end by itself; its exit code, or -1 when it did not end in `wait` or was
  // ended by a signal.
  int exitCode(Wait wait = kAnswerWait);
  // Sends `signal` and waits for the end; a simulator that does not end within five seconds
  // is killed. Its exit code, or -1 as above.
  int stop(int signal = SIGTERM);
  bool running() const { return child_.running(); }
  // Everything it wrote to standard error so far.
  std::string errors() const;

  // The vantor-sim program of this build.
  static const char* program();

 private:
  platform::testing::ChildProcess child_;
  std::deque<std::string> heldLines_;
  std::string failure_;
};

}  // namespace sim::testing
