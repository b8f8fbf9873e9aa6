/*
 * Builds the text of a progress line from a meter and redraws it from a thread of its own. The
 * thread starts only for a non-null terminal. draw holds the mutex except while it waits, redraws
 * every 200 ms, and stops once the destructor sets ending_ under the lock and signals. setDone
 * takes the same mutex, so draw never reads the meter mid-update. The destructor joins before
 * blanking the drawn width, so no draw can follow the wipe.
 */
#include "tools/progress.h"

#include <unistd.h>

namespace tools {

namespace {

constexpr std::chrono::milliseconds kDrawPeriod{200};

}  // namespace

ProgressMeter::ProgressMeter(std::string what, std::size_t total, std::string unit)
    : what_(std::move(what)), total_(total), unit_(std::move(unit)) {}

std::string ProgressMeter::lineAt(std::chrono::milliseconds elapsed) const {
  if (elapsed < kQuietTime) {
    return "";
  }
  std::string line = "vantor: " + what_ + ": ";
  if (total_ > 0) {
    line += std::to_string(done_) + " of " + std::to_string(total_) + " " + unit_ + ", ";
  }
  return line + std::to_string(elapsed.count() / 1000) + " s";
}

ProgressLine::ProgressLine(ProgressMeter meter, std::FILE* terminal)
    : meter_(std::move(meter)), terminal_(terminal) {
  if (terminal_ != nullptr) {
    thread_ = std::thread([this] { draw(); });
  }
}

ProgressLine::~ProgressLine() {
  if (!thread_.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  ended_.notify_one();
  thread_.join();
  if (drawnWidth_ > 0) {
    std::fprintf(terminal_, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(terminal_);
  }
}

void ProgressLine::setDone(std::size_t done) {
  const std::lock_guard lock(mutex_);
  meter_.setDone(done);
}

void ProgressLine::draw() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  // With the predicate, wait_for returns true as soon as ending_ is set, which ends the loop; a
  // timeout with ending_ still false draws once more.
  while (!ended_.wait_for(lock, kDrawPeriod, [this] { return ending_; })) {
    const std::string line = meter_.lineAt(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start));
    if (line.empty()) {
      continue;
    }
    // A shorter line than the one before leaves none of it behind.
    const std::size_t width = std::max(line.size(), drawnWidth_);
    std::fprintf(terminal_, "\r%-*s", static_cast<int>(width), line.c_str());
    std::fflush(terminal_);
    drawnWidth_ = width;
  }
}

std::FILE* progressTerminal() {
  return ::isatty(STDERR_FILENO) == 1 ? stderr : nullptr;
}

}  // namespace tools
