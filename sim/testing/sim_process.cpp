#include "sim/testing/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace sim::testing {

namespace {

using Clock = std::chrono::steady_clock;

bool waitReadable(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) {
      return true;
    }
    if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

const char* SimProcess::program() {
  return VANTOR_SIM_PATH;
}

SimProcess::SimProcess() {
  // A simulator that died must show as a failed write, not end the test process.
  ::signal(SIGPIPE, SIG_IGN);
}

SimProcess::~SimProcess() {
  stop();
  if (errorFile_ >= 0) {
    ::close(errorFile_);
  }
}

bool SimProcess::spawn(const std::vector<std::string>& args) {
  stop();
  failure_.clear();
  printed_.clear();
  heldLines_.clear();
  int in[2];
  int out[2];
  char errorPath[] = "/tmp/vantor-sim-stderr-XXXXXX";
  if (::pipe2(in, O_CLOEXEC) != 0) {
    failure_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    failure_ = std::string("pipe: ") + std::strerror(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  if (errorFile_ >= 0) {
    ::close(errorFile_);
  }
  errorFile_ = ::mkostemp(errorPath, O_CLOEXEC);
  if (errorFile_ >= 0) {
    ::unlink(errorPath);
  }

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (errorFile_ >= 0) {
    ::posix_spawn_file_actions_adddup2(&actions, errorFile_, STDERR_FILENO);
  }
  std::vector<std::string> words{program()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const int error = ::posix_spawn(&pid_, program(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  input_ = in[1];
  output_ = out[0];
  if (error != 0) {
    pid_ = -1;
    failure_ = std::string("cannot start ") + program() + ": " + std::strerror(error);
    closeStreams();
    return false;
  }
  return true;
}

bool SimProcess::start(const SimStart& start) {
  std::vector<std::string> args{"--model", start.model, "--port", std::to_string(start.port)};
  args.insert(args.end(), start.options.begin(), start.options.end());
  if (!spawn(args)) {
    return false;
  }
  const std::string ready = "ready COM" + std::to_string(start.port);
  const std::string first = line(kStartWait);
  if (first == ready) {
    return true;
  }
  const int code = exitCode(Wait(200));
  failure_ = "vantor-sim did not print \"" + ready + "\" within " +
             std::to_string(kStartWait.count()) + " ms; it printed \"" + first + "\"";
  failure_ += code >= 0 ? ", ended with exit code " + std::to_string(code) : "";
  failure_ += ", and on standard error: \"" + errors() + "\"";
  stop(SIGKILL);
  return false;
}

bool SimProcess::readMore(Clock::time_point deadline) {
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

std::string SimProcess::line(Wait wait) {
  if (!heldLines_.empty()) {
    std::string held = heldLines_.front();
    heldLines_.pop_front();
    return held;
  }
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (const auto end = printed_.find('\n'); end != std::string::npos) {
      std::string text = printed_.substr(0, end);
      printed_.erase(0, end + 1);
      return text;
    }
    if (!readMore(deadline)) {
      return "";
    }
  }
}

std::string SimProcess::lineStartingWith(const std::string& prefix, Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<Wait>(deadline - Clock::now());
    std::string next = line(left.count() > 0 ? left : Wait(0));
    if (next.empty() || next.rfind(prefix, 0) == 0) {
      return next;
    }
  }
}

std::string SimProcess::command(const std::string& text, Wait wait) {
  type(text + "\n");
  const auto deadline = Clock::now() + wait;
  std::deque<std::string> reports;
  std::string answer;
  for (;;) {
    const auto left = std::chrono::duration_cast<Wait>(deadline - Clock::now());
    answer = line(left.count() > 0 ? left : Wait(0));
    if (answer.empty() || answer.rfind("ok", 0) == 0 || answer.rfind("error", 0) == 0) {
      break;
    }
    reports.push_back(answer);
  }
  heldLines_.insert(heldLines_.begin(), reports.begin(), reports.end());
  return answer;
}

void SimProcess::type(const std::string& text) {
  if (input_ < 0) {
    return;
  }
  std::size_t done = 0;
  while (done < text.size()) {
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

void SimProcess::endInput() {
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
}

int SimProcess::reap(Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (ended < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (Clock::now() >= deadline) {
      return kStillRunning;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int SimProcess::exitCode(Wait wait) {
  if (pid_ <= 0) {
    return -1;
  }
  const int code = reap(wait);
  return code == kStillRunning ? -1 : code;
}

int SimProcess::stop(int signal) {
  int code = -1;
  if (pid_ > 0) {
    ::kill(pid_, signal);
    code = reap(Wait(5000));
    if (code == kStillRunning) {
      failure_ = "vantor-sim did not end within 5 s of signal " + std::to_string(signal);
      ::kill(pid_, SIGKILL);
      code = reap(Wait(5000));
      code = code == kStillRunning ? -1 : code;
    }
  }
  closeStreams();
  return code;
}

void SimProcess::closeStreams() {
  for (int* fd : {&input_, &output_}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
}

std::string SimProcess::errors() const {
  std::string text;
  if (errorFile_ < 0) {
    return text;
  }
  char buffer[512];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(errorFile_, buffer, sizeof buffer, at);
    if (n <= 0) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace sim::testing
