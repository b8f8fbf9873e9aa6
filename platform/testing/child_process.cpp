/*
 * Runs a program as a child of the test. spawn builds argv and envp before forking; the child puts
 * itself in its own process group, asks for SIGKILL when its parent dies, wires two pipes to
 * standard input and output and an unlinked temporary file to standard error, then execs. A third
 * close-on-exec pipe tells the parent whether exec failed. Output is buffered in printed_ and
 * split into lines by line(). reap polls waitpid every 5 ms until a deadline; exitCode and stop
 * build on it. spawn calls stop first, so one object can run one child after another.
 */
#include "platform/testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform::testing {

namespace {

using Clock = std::chrono::steady_clock;

// True when the descriptor polls readable before `deadline`. The wait is recomputed on every retry
// after EINTR. Example: a deadline 30 ms ahead interrupted at 10 ms polls again for about 20 ms.
bool waitReadable(int fd, Clock::time_point deadline) {
  for (;;) {
    // A deadline already passed still looks once, without waiting: what has arrived is
    // there to take, whatever the wait asked for.
    const auto left = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) {
      return true;
    }
    // Gives up on a timeout, on any error but EINTR, and on EINTR during a zero-length look, which
    // would otherwise repeat without end.
    if (n == 0 || errno != EINTR || left == 0) {
      return false;
    }
  }
}

// The text before the first '='; with no '=', find gives npos and the whole entry is kept, so
// "HOME" and "HOME=/x" both name HOME.
std::string nameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// The test's environment with `changes` applied.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  // An inherited variable is dropped when any change names it, whether that change sets or removes
  // it. Example: changes {"DISPLAY=:1", "HOME"} drop both DISPLAY and HOME, and only DISPLAY=:1 is
  // added back.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool changed = false;
    for (const std::string& change : changes) {
      changed = changed || nameOf(change) == nameOf(text);
    }
    if (!changed) {
      entries.push_back(text);
    }
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) {
      entries.push_back(change);
    }
  }
  return entries;
}

// The pointers point into the strings' own buffers, so `words` must outlive them unchanged; the
// trailing null ends the list as execve expects.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

bool makePipe(int ends[2], std::string& failure) {
  // Close-on-exec keeps these ends out of the program: the dup2 copies in the child are the only
  // ones exec keeps, and the exec-failure pipe closes by itself on success.
  if (::pipe2(ends, O_CLOEXEC) == 0) {
    return true;
  }
  failure = std::string("pipe: ") + std::strerror(errno);
  return false;
}

void closeBoth(int ends[2]) {
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace

ChildProcess::ChildProcess() {
  // A child that died must show as a failed write, not end the test process.
  ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  stop();
  if (errorFile_ >= 0) {
    ::close(errorFile_);
  }
}

bool ChildProcess::spawn(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  // Ends any earlier child and closes its pipes before new ones are made.
  stop();
  program_ = program;
  failure_.clear();
  printed_.clear();
  int in[2];
  int out[2];
  int execFailure[2];  // the child's errno when exec fails; closed by a successful exec
  if (!makePipe(in, failure_)) {
    return false;
  }
  if (!makePipe(out, failure_)) {
    closeBoth(in);
    return false;
  }
  if (!makePipe(execFailure, failure_)) {
    closeBoth(in);
    closeBoth(out);
    return false;
  }
  if (errorFile_ >= 0) {
    ::close(errorFile_);
  }
  // mkostemp fills in the Xs; the name is unlinked at once, so the file lasts only as long as its
  // descriptor. If it cannot be made, the child keeps the test's standard error.
  char errorPath[] = "/tmp/vantor-child-stderr-XXXXXX";
  errorFile_ = ::mkostemp(errorPath, O_CLOEXEC);
  if (errorFile_ >= 0) {
    ::unlink(errorPath);
  }

  // Everything the child needs is made before the fork: after it, in a process with other
  // threads, the child may only make system calls.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = pointersTo(words);
  std::vector<std::string> entries = childEnvironment(environment);
  std::vector<char*> envp = pointersTo(entries);
  // Taken before the fork so the child can tell whether its parent is still the one that forked
  // it.
  const pid_t parent = ::getpid();

  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal only covers a parent that dies after prctl; a parent gone earlier has left
    // the child with another parent.
    if (::getppid() != parent) {
      ::_exit(127);  // the test ended before the child got here
    }
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    if (errorFile_ >= 0) {
      ::dup2(errorFile_, STDERR_FILENO);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(execFailure[1], &error, sizeof error);
    ::_exit(127);
  }
  // Saved before the close calls below can change errno.
  const int forkError = errno;
  ::close(in[0]);
  ::close(out[1]);
  ::close(execFailure[1]);
  // Set even when the fork failed, so closeStreams closes these ends as well.
  input_ = in[1];
  output_ = out[0];
  if (pid_ < 0) {
    pid_ = -1;
    failure_ = "cannot start " + program + ": " + std::strerror(forkError);
    ::close(execFailure[0]);
    closeStreams();
    return false;
  }
  // Also set here, so that a stop() right after the fork reaches the group.
  ::setpgid(pid_, pid_);
  group_ = pid_;
  int execError = 0;
  ssize_t n;
  // Blocks until the child either writes its errno after a failed exec or the write end closes,
  // which yields 0.
  do {
    n = ::read(execFailure[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  ::close(execFailure[0]);
  // A whole int means exec failed; the child is about to exit with 127, and reap collects it
  // within a second.
  if (n == sizeof execError) {
    reap(Wait(1000));
    pid_ = -1;
    group_ = -1;
    failure_ = "cannot start " + program + ": " + std::strerror(execError);
    closeStreams();
    return false;
  }
  return true;
}

bool ChildProcess::readMore(Clock::time_point deadline) {
  // False when the output is closed, nothing came before the deadline, or the read hit end of file
  // or an error.
  if (output_ < 0 || !waitReadable(output_, deadline)) {
    return false;
  }
  char buffer[512];
  const ssize_t n = ::read(output_, buffer, sizeof buffer);
  if (n <= 0) {
    return false;
  }
  printed_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string ChildProcess::line(Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    // A buffered line is served before reading again: one read can bring several lines. Example:
    // "a\nb\n" gives "a", then "b" without another read.
    if (const auto end = printed_.find('\n'); end != std::string::npos) {
      std::string text = printed_.substr(0, end);
      printed_.erase(0, end + 1);
      return text;
    }
    // An unfinished line without a line feed stays in printed_ when "" is returned.
    if (!readMore(deadline)) {
      return "";
    }
  }
}

void ChildProcess::type(const std::string& text) {
  if (input_ < 0) {
    return;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    // A partial write continues from `done`.
    const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;  // it has gone; whatever waits for its answer sees none
    }
    done += static_cast<std::size_t>(n);
  }
}

void ChildProcess::endInput() {
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
}

int ChildProcess::reap(Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    int status = 0;
    // WNOHANG keeps each look from blocking; the 5 ms sleeps bound the wait.
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      // A death by signal also gives -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (ended < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    // kStillRunning (-2) stays apart from -1 and from exit codes 0 to 255.
    if (Clock::now() >= deadline) {
      return kStillRunning;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int ChildProcess::exitCode(Wait wait) {
  if (pid_ <= 0) {
    return -1;
  }
  const int code = reap(wait);
  // On a timeout pid_ is kept, so a later exitCode or stop can still reap the child.
  return code == kStillRunning ? -1 : code;
}

int ChildProcess::stop(int signal) {
  int code = -1;
  if (pid_ > 0) {
    ::kill(-group_, signal);
    code = reap(Wait(5000));
    if (code == kStillRunning) {
      failure_ = program_ + " did not end within 5 s of signal " + std::to_string(signal);
      ::kill(-group_, SIGKILL);
      code = reap(Wait(5000));
      code = code == kStillRunning ? -1 : code;
    }
  }
  // group_ survives a child reaped by exitCode, so its group is killed here too.
  if (group_ > 0) {
    // Whatever it started in its group goes with it, also after it ended by itself.
    ::kill(-group_, SIGKILL);
    group_ = -1;
  }
  closeStreams();
  return code;
}

void ChildProcess::closeStreams() {
  // Only the pipes are closed: errorFile_ stays, so errors() still works after stop.
  for (int* fd : {&input_, &output_}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
}

std::string ChildProcess::errors() const {
  std::string text;
  if (errorFile_ < 0) {
    return text;
  }
  char buffer[512];
  for (off_t at = 0;;) {
    // pread leaves the file offset alone; the child shares that offset through dup2, so its later
    // writes keep appending.
    const ssize_t n = ::pread(errorFile_, buffer, sizeof buffer, at);
    if (n <= 0) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace platform::testing
