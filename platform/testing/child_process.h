#pragma once
// A program run as a child of the test: its standard input and output through pipes, its
// standard error kept in a file, every wait with a limit, and stopped with it. The child runs
// in a process group of its own, which stop() ends as a whole, and the kernel kills it when the
// thread that started it dies, so a test that crashes or runs out of time leaves no program
// (and no X server) behind.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform::testing {

class ChildProcess {
 public:
  using Wait = std::chrono::milliseconds;

  ChildProcess();
  // Stops a child still running (see stop()).
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` (a path) with `args` after its name, in the test's environment changed by
  // `environment`: "NAME=value" sets a variable, "NAME" alone removes it. False when it could
  // not be started; failure() says why.
  bool spawn(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment = {});
  const std::string& failure() const { return failure_; }
  const std::string& program() const { return program_; }

  // The next line on standard output, without its line feed; "" when none came in `wait` (or
  // the output ended).
  std::string line(Wait wait);
  // Writes `text` to its standard input as it is.
  void type(const std::string& text);
  // Ends its standard input.
  void endInput();

  // Waits for it to end by itself; its exit code, or -1 when it did not end in `wait` or was
  // ended by a signal.
  int exitCode(Wait wait);
  // Sends `signal` to its process group and waits for the end; a child that does not end
  // within five seconds is killed, group and all. Its exit code, or -1 as above.
  int stop(int signal = SIGTERM);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Everything it wrote to standard error so far.
  std::string errors() const;

 private:
  bool readMore(std::chrono::steady_clock::time_point deadline);
  void closeStreams();
  // The exit code as exitCode() gives it, or kStillRunning after `wait`.
  int reap(Wait wait);
  static constexpr int kStillRunning = -2;

  std::string program_;
  pid_t pid_ = -1;
  pid_t group_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errorFile_ = -1;
  std::string printed_;
  std::string failure_;
};

}  // namespace platform::testing
