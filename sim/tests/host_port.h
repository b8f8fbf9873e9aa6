/*
 * Opens a serial device path as a host program would: raw mode, receiver on, modem lines ignored,
 * at one of four speeds, then writes bytes and reads them until a count or a deadline is reached.
 * `fd_` is -1 while closed, and the destructor calls `close()`, so the port is released at the end
 * of its scope. `open` must succeed before `write` or `read` are used.
 */
#pragma once
// The host's end of the simulator's port, opened with plain termios calls the way a host
// program opens a serial port (raw, 8N1), independently of the platform's serial port.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sim::test {

class HostPort {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Clock = std::chrono::steady_clock;

  ~HostPort() { close(); }

  bool open(const std::filesystem::path& path, int baud = 19200) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Returns false if the open fails or the speed cannot be set; in the second case `fd_` stays
    // open until `close()`.
    return fd_ >= 0 && setSpeed(baud);
  }
  bool setSpeed(int baud) {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
      return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // Any other rate falls back to 19200; for example, 9600 gives B19200.
    const speed_t speed = baud == 115200  ? B115200
                          : baud == 57600 ? B57600
                          : baud == 1200  ? B1200
                                          : B19200;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
  }
  void close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  void write(const Bytes& bytes) {
    // A short or failed write records a fatal failure that returns from this method only, not from
    // the calling test.
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What arrives until `n` bytes have come or `wait` is over.
  Bytes read(std::size_t n, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    Bytes got;
    const auto deadline = Clock::now() + wait;
    while (got.size() < n && readable(deadline)) {
      std::uint8_t buffer[256];
      // Asks for no more than the bytes still missing, so the result never exceeds `n`; a timeout,
      // end of file or error can leave it shorter.
      const ssize_t count = ::read(fd_, buffer, std::min(sizeof buffer, n - got.size()));
      if (count <= 0) {
        break;
      }
      got.insert(got.end(), buffer, buffer + count);
    }
    return got;
  }
  std::string readText(std::size_t n, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    const Bytes got = read(n, wait);
    return std::string(got.begin(), got.end());
  }

 private:
  bool readable(Clock::time_point deadline) const {
    // Remaining time is truncated to whole milliseconds, so with under 1 ms left the call returns
    // false without polling.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    return left > 0 && ::poll(&p, 1, static_cast<int>(left)) == 1;
  }

  int fd_ = -1;
};

}  // namespace sim::test
