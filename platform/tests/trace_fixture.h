#pragma once
// The serial trace written to a file of a fresh folder, stamped by a clock the test moves, in
// UTC, so what the trace says can be compared byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/serial_trace.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/temp_dir.h"

namespace platform::testing {

class TraceFixture : public ::testing::Test {
 protected:
  // 2024-03-05 14:02:03 UTC.
  static constexpr time_t kStart = 1709647323;

  void SetUp() override {
    utc_.emplace("TZ", "UTC");
    ::tzset();
  }

  void TearDown() override {
    trace_.reset();
    utc_.reset();
    ::tzset();
    detail::restartSerialTrace();  // back to what the environment says
  }

  // Starts the process's trace from this VANTOR_TRACE value (nullopt: unset), on the test clock.
  void traceTo(std::optional<std::string> value) {
    trace_.reset();
    trace_.emplace("VANTOR_TRACE", std::move(value));
    detail::restartSerialTrace([this] {
      const timespec at = now_;
      now_.tv_nsec += stepMicros_ * 1000;
      now_.tv_sec += now_.tv_nsec / 1000000000;
      now_.tv_nsec %= 1000000000;
      return at;
    });
  }
  void traceToFile() { traceTo(traceFile_.string()); }

  // Every reading of the clock moves it on by this much.
  void setClockStep(long micros) { stepMicros_ = micros; }

  std::string traceText() const { return readFile(traceFile_); }

  // The first line of every trace, at the clock's start.
  static std::string header() {
    return std::string("# serial trace of ") + program_invocation_short_name + ", process " +
           std::to_string(::getpid()) + ", 2024-03-05 14:02:03 +0000\n";
  }

  LeakGuard guard_;
  TempDir folder_;
  const std::filesystem::path& dir_ = folder_.path();
  const std::filesystem::path traceFile_ = dir_ / "trace.txt";

 private:
  std::optional<EnvGuard> utc_;
  std::optional<EnvGuard> trace_;
  timespec now_{kStart, 0};
  long stepMicros_ = 1000;
};

// Standard error of this process into a file while it lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::filesystem::path& file) : file_(file) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrCapture() { restore(); }
  std::string text() {
    restore();
    return readFile(file_);
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
  }
  std::filesystem::path file_;
  int saved_ = -1;
};

}  // namespace platform::testing
