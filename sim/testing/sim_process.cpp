/*
 * Runs vantor-sim through a ChildProcess and keeps a queue of output lines that were read but not
 * yet handed out. start() builds the arguments, spawns the child and requires its first line to be
 * the ready line. command() types one line and reads until an answer comes; the lines read before
 * the answer go back into heldLines_, and line() hands those out before reading the child again.
 * failure_ takes the child's failure text after spawn and stop, and start()'s own report when the
 * ready line does not come.
 */
#include "sim/testing/sim_process.h"

namespace sim::testing {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

const char* SimProcess::program() {
  // A macro that has to be defined when this file is compiled.
  return VANTOR_SIM_PATH;
}

SimProcess::SimProcess() = default;

SimProcess::~SimProcess() = default;

bool SimProcess::spawn(const std::vector<std::string>& args) {
  // Lines held back from an earlier child would otherwise be read as output of the new one.
  heldLines_.clear();
  const bool started = child_.spawn(program(), args);
  failure_ = child_.failure();
  return started;
}

bool SimProcess::start(const SimStart& start) {
  std::vector<std::string> args{"--model", start.model, "--port", std::to_string(start.port)};
  args.insert(args.end(), start.options.begin(), start.options.end());
  if (!spawn(args)) {
    return false;
  }
  const std::string ready = "ready COM" + std::to_string(start.port);
  // Only the first line counts; anything else, or "" after kStartWait, means the start failed.
  const std::string first = line(kStartWait);
  if (first == ready) {
    return true;
  }
  // A short grace period to catch an exit code; it is -1 if the child is still running, and the
  // message then leaves the code out.
  const int code = exitCode(Wait(200));
  failure_ = "vantor-sim did not print \"" + ready + "\" within " +
             std::to_string(kStartWait.count()) + " ms; it printed \"" + first + "\"";
  failure_ += code >= 0 ? ", ended with exit code " + std::to_string(code) : "";
  failure_ += ", and on standard error: \"" + errors() + "\"";
  stop(SIGKILL);
  return false;
}

std::string SimProcess::line(Wait wait) {
  if (!heldLines_.empty()) {
    std::string held = heldLines_.front();
    heldLines_.pop_front();
    return held;
  }
  return child_.line(wait);
}

std::string SimProcess::lineStartingWith(const std::string& prefix, Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<Wait>(deadline - Clock::now());
    // The remaining time is clamped at zero. An empty line means nothing came in time, and that
    // ends the search.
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
    // rfind with position 0 is a "begins with" test.
    if (answer.empty() || answer.rfind("ok", 0) == 0 || answer.rfind("error", 0) == 0) {
      break;
    }
    reports.push_back(answer);
  }
  // The reports go back at the front, in the order they were read, so output order is kept even
  // when the answer itself came from held lines.
  heldLines_.insert(heldLines_.begin(), reports.begin(), reports.end());
  return answer;
}

void SimProcess::type(const std::string& text) {
  child_.type(text);
}

void SimProcess::endInput() {
  child_.endInput();
}

int SimProcess::exitCode(Wait wait) {
  return child_.exitCode(wait);
}

int SimProcess::stop(int signal) {
  const int code = child_.stop(signal);
  // An earlier failure text is kept when stop reports none.
  if (!child_.failure().empty()) {
    failure_ = child_.failure();
  }
  return code;
}

std::string SimProcess::errors() const {
  return child_.errors();
}

}  // namespace sim::testing
