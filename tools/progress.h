#pragma once
// A line on standard error that shows a long command getting on, for a person at a terminal: it
// appears once the command has run for a second, says how far it has come (or, for one transfer
// that the library carries out in one call, how long it has run), and is wiped when the
// command ends, so that only the result and the errors stay. A script's pipe or log file never
// gets it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace tools {

// What the line says, apart from the clock and the terminal.
class ProgressMeter {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{1000};

  // `what`: "dump of 0x50"; `total`: how many `unit`s the work is, or 0 when only the end
  // tells ("transfer of 4097 bytes").
  ProgressMeter(std::string what, std::size_t total, std::string unit);

  void setDone(std::size_t done) { done_ = done; }
  // The line `elapsed` after the start; "" within the first second.
  std::string lineAt(std::chrono::milliseconds elapsed) const;

 private:
  std::string what_;
  std::size_t total_;
  std::string unit_;
  std::size_t done_ = 0;
};

// The meter on a terminal, drawn again a few times a second by a thread of its own while the
// command's thread waits in the library.
class ProgressLine {
 public:
  // Draws on `terminal`, or does nothing when it is null (see progressTerminal()).
  ProgressLine(ProgressMeter meter, std::FILE* terminal);
  // Wipes the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void setDone(std::size_t done);

 private:
  void draw();

  ProgressMeter meter_;
  std::FILE* terminal_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool ending_ = false;
  std::size_t drawnWidth_ = 0;
  std::thread thread_;
};

// Standard error when it is a terminal; otherwise null, since nobody watches a pipe.
std::FILE* progressTerminal();

}  // namespace tools
