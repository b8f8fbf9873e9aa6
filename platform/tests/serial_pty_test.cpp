// The termios serial port against a pseudo-terminal: the master plays the adapter.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/port_names.h"
#include "platform/pty.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Whole milliseconds since the given point; duration_cast truncates, so 99.9 ms reads as 99.
Millis elapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// Each test gets a fresh pseudo-terminal; the leak guard is declared first, so it is built before
// and destroyed after the terminal and the port.
class SerialPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.status().ok()) << pty.status().text();
    // A test stops at once if the pseudo-terminal could not be made or its slave side could not be
    // held open.
    ASSERT_TRUE(pty.holdSlaveOpen().ok());
  }
  // Opens the port by the slave's path rather than by a port number, with default settings unless
  // others are given.
  Status open(const LineSettings& settings = {}) {
    return port.openPath(pty.slavePath(), settings);
  }

  testing::LeakGuard guard;
  PseudoTerminal pty;
  SerialPort port;
};

TEST_F(SerialPtyTest, SecondOpenerIsRefusedEvenAsRoot) {
  ASSERT_TRUE(open().ok());
  SerialPort second;
  Status s = second.openPath(pty.slavePath(), {});
  EXPECT_EQ(s.error, EBUSY) << s.text();
  EXPECT_FALSE(second.isOpen());
  // Closing lifts both the lock and the exclusive mode for the next opener.
  port.close();
  EXPECT_TRUE(second.openPath(pty.slavePath(), {}).ok());
}

TEST_F(SerialPtyTest, NonBlockingReadReturnsAtOnce) {
  ASSERT_TRUE(open().ok());
  std::uint8_t buf[16];
  const auto started = Clock::now();
  ReadResult r = port.readNonBlocking(buf, sizeof buf);
  // Under 50 ms shows the read did not wait; an empty line gives count zero with an ok status, not
  // an error.
  EXPECT_LT(elapsedMs(started), 50);
  EXPECT_TRUE(r.status.ok()) << r.status.text();
  EXPECT_EQ(r.count, 0u);

  ASSERT_TRUE(pty.write({0x41, 0x42}).ok());
  // The pause gives the two bytes time to cross from the master to the slave before the read that
  // must not wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  r = port.readNonBlocking(buf, sizeof buf);
  ASSERT_EQ(r.count, 2u);
  EXPECT_EQ(buf[0], 0x41);
  EXPECT_EQ(buf[1], 0x42);
}

TEST_F(SerialPtyTest, ReadTimeoutWaitsAboutAsLongAsAsked) {
  ASSERT_TRUE(open().ok());
  std::uint8_t byte = 0;
  const auto started = Clock::now();
  ReadResult r = port.readTimeout(&byte, 1, 100);
  const Millis waited = elapsedMs(started);
  EXPECT_TRUE(r.status.ok());
  EXPECT_EQ(r.count, 0u);
  // 95 rather than 100 leaves room for clock rounding, and 600 leaves room for a slow machine.
  EXPECT_GE(waited, 95);
  EXPECT_LT(waited, 600);
}

TEST_F(SerialPtyTest, ReadTimeoutReturnsWhenAByteArrives) {
  ASSERT_TRUE(open().ok());
  std::thread adapter([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pty.write({0x2A});
  });
  std::uint8_t byte = 0;
  const auto started = Clock::now();
  ReadResult r = port.readTimeout(&byte, 1, 5000);
  // Joined before the ASSERT below, so an early return never destroys a joinable thread; 2000 ms
  // against a 5000 ms timeout shows that the byte, not the timeout, ended the read.
  adapter.join();
  EXPECT_LT(elapsedMs(started), 2000);
  ASSERT_EQ(r.count, 1u);
  EXPECT_EQ(byte, 0x2A);
}

TEST_F(SerialPtyTest, LineSpeedIsSeenByTheAdapterSide) {
  LineSettings settings;
  settings.baud = 115200;
  ASSERT_TRUE(open(settings).ok());
  EXPECT_EQ(pty.slaveBaud(), 115200);
  ASSERT_TRUE(port.setBaud(57600).ok());
  EXPECT_EQ(pty.slaveBaud(), 57600);
  ASSERT_TRUE(port.setBaud(19200).ok());
  EXPECT_EQ(pty.slaveBaud(), 19200);
  EXPECT_EQ(port.settings().baud, 19200);
}

TEST_F(SerialPtyTest, BurstOf4096BytesArrivesIntactBothWays) {
  LineSettings settings;
  settings.xonXoff = false;  // every byte value is data here
  ASSERT_TRUE(open(settings).ok());
  Bytes burst(4096);
  for (std::size_t i = 0; i < burst.size(); ++i) {
    // The pattern shifts by one every 256 bytes, so the blocks differ: byte 1 is 7, and byte 256
    // is 256*7+1 = 1793, which truncates to 0x01.
    burst[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  }
  // The adapter reads on its own thread while the port writes, so the write need not find room for
  // all 4096 bytes at once.
  std::thread adapter([&] { EXPECT_EQ(pty.readExactly(burst.size(), 5000), burst); });
  EXPECT_TRUE(port.write(burst.data(), burst.size(), 5000).ok());
  adapter.join();

  ASSERT_TRUE(pty.write(burst).ok());
  Bytes got;
  std::uint8_t buf[512];
  const auto started = Clock::now();
  // Reads of up to 512 bytes with 100 ms timeouts are collected until the whole burst is back or 5
  // s have passed.
  while (got.size() < burst.size() && elapsedMs(started) < 5000) {
    ReadResult r = port.readTimeout(buf, sizeof buf, 100);
    ASSERT_TRUE(r.status.ok()) << r.status.text();
    got.insert(got.end(), buf, buf + r.count);
  }
  EXPECT_EQ(got, burst);
}

TEST_F(SerialPtyTest, WriteWaitsWhileTheAdapterHoldsXoff) {
  ASSERT_TRUE(open().ok());
  ASSERT_TRUE(pty.write({kXoff}).ok());
  // The pause lets the port's driver take in the XOFF before the write starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Bytes text{'a', 'b', 'c'};
  // Starts as a failure, so a write that never finished could not pass as ok.
  Status written = Status::failure(EINPROGRESS, "write");
  std::thread host([&] { written = port.write(text.data(), text.size(), 5000); });
  // While XOFF holds, the adapter side must receive nothing; the three bytes may go out only after
  // the XON below.
  EXPECT_TRUE(pty.read(150).empty()) << "sent while the adapter held XOFF";
  ASSERT_TRUE(pty.write({kXon}).ok());
  EXPECT_EQ(pty.readExactly(3, 2000), text);
  host.join();
  EXPECT_TRUE(written.ok()) << written.text();
  // Flow control characters are the driver's, never data.
  std::uint8_t buf[4];
  EXPECT_EQ(port.readNonBlocking(buf, sizeof buf).count, 0u);
}

TEST_F(SerialPtyTest, WriteHeldByXoffGivesUpAtItsTimeOut) {
  ASSERT_TRUE(open().ok());
  ASSERT_TRUE(pty.write({kXoff}).ok());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::uint8_t byte = 'x';
  const auto started = Clock::now();
  EXPECT_EQ(port.write(&byte, 1, 100).error, ETIMEDOUT);
  // The write gives up with ETIMEDOUT, and not before its 100 ms, with 5 ms allowed for rounding.
  EXPECT_GE(elapsedMs(started), 95);
}

TEST_F(SerialPtyTest, ModemLinesOnAPseudoTerminalAreRememberedNotRefused) {
  LineSettings settings;
  settings.dtr = false;
  ASSERT_TRUE(open(settings).ok());
  EXPECT_FALSE(port.dtr());
  EXPECT_TRUE(port.rts());
  ASSERT_TRUE(port.setDtr(true).ok());
  ASSERT_TRUE(port.setRts(false).ok());
  EXPECT_TRUE(port.dtr());
  EXPECT_FALSE(port.rts());
  // Starting at 0xFF shows that modemStatus did write zero and did not leave the variable alone.
  std::uint32_t bits = 0xFF;
  ASSERT_TRUE(port.modemStatus(bits).ok());
  EXPECT_EQ(bits, 0u);
}

// The poll of vtlink's tick takes a frame one byte at a time, and in between finds the line
// empty many times over.
TEST_F(SerialPtyTest, NonBlockingReadsTakeBytesOneAtATimeAsTheyCome) {
  ASSERT_TRUE(open().ok());
  std::uint8_t byte = 0;
  // An empty line before any data must read as zero bytes.
  EXPECT_EQ(port.readNonBlocking(&byte, 1).count, 0u);
  ASSERT_TRUE(pty.write({0x5B, 0x51, 0xAF, 0x5D}).ok());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Bytes got;
  for (int i = 0; i < 4; ++i) {
    ReadResult r = port.readNonBlocking(&byte, 1);
    ASSERT_TRUE(r.status.ok()) << r.status.text();
    ASSERT_EQ(r.count, 1u) << "byte " << i;
    got.push_back(byte);
  }
  EXPECT_EQ(got, (Bytes{0x5B, 0x51, 0xAF, 0x5D}));
  // Three empty reads in a row must stay ok, since a quiet line between frames is not a loss.
  for (int i = 0; i < 3; ++i) {
    ReadResult r = port.readNonBlocking(&byte, 1);
    EXPECT_TRUE(r.status.ok()) << r.status.text();
    EXPECT_EQ(r.count, 0u);
  }
  ASSERT_TRUE(pty.write({0x2B}).ok());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(port.readNonBlocking(&byte, 1).count, 1u);
  EXPECT_EQ(byte, 0x2B);
  EXPECT_EQ(port.readNonBlocking(&byte, 1).count, 0u);
}

// Both kinds of read: the reader thread's timed one, and the poll of vtlink's tick, the latter
// both on a quiet line and right after it brought a byte. A pseudo-terminal whose master is
// closed fails its reads by itself; a terminal that is hung up, as a removed USB adapter's is,
// reads as empty, and only poll tells it from a quiet one.
enum class Loss { MasterClosed, TerminalHungUp };

struct HangUpCase {
  std::string name;
  Millis timeoutMs;
  bool byteFirst;  // the adapter sends one byte, which is read, before it vanishes
  Loss loss;
  // Lets gtest print a row by its name.
  friend void PrintTo(const HangUpCase& row, std::ostream* out) { *out << row.name; }
};

class SerialHangUpTest : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(SerialHangUpTest, ReadReportsTheLossOfTheFarEnd) {
  const HangUpCase& row = GetParam();
  // Held by pointer so that MasterClosed can destroy the terminal, and with it the master, in the
  // middle of the test.
  auto pty = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(pty->status().ok());
  // A second descriptor of the terminal to hang it up through, taken before the port makes it
  // exclusive.
  struct Descriptor {
    int fd = -1;
    // Closes the extra descriptor however the test ends, including at an ASSERT or a GTEST_SKIP.
    ~Descriptor() {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  } other;
  if (row.loss == Loss::TerminalHungUp) {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
    // O_NONBLOCK keeps the open from waiting.
    other.fd = ::open(pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other.fd, 0) << std::strerror(errno);
  }
  SerialPort port;
  ASSERT_TRUE(port.openPath(pty->slavePath(), {}).ok());
  std::uint8_t byte = 0;
  // Before the loss, an empty non-blocking read must be ok, so the EIO later comes from the loss
  // alone.
  ASSERT_TRUE(port.readNonBlocking(&byte, 1).status.ok()) << "no hang-up yet";
  if (row.byteFirst) {
    ASSERT_TRUE(pty->write({0x2B}).ok());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(port.readNonBlocking(&byte, 1).count, 1u);
  }
  if (row.loss == Loss::MasterClosed) {
    pty.reset();  // the adapter vanishes
  } else if (::ioctl(other.fd, TIOCVHANGUP) != 0) {
    // Without the privilege the test is skipped rather than failed, and the port never sees a
    // hang-up.
    GTEST_SKIP() << "hanging up a terminal takes CAP_SYS_ADMIN: " << std::strerror(errno);
  }
  const auto started = Clock::now();
  ReadResult r = port.readTimeout(&byte, 1, row.timeoutMs);
  EXPECT_EQ(r.status.error, EIO) << r.status.text();
  // Timeouts of 0 and of 1000 ms must both end in EIO well inside 500 ms.
  EXPECT_LT(elapsedMs(started), 500) << "a hang-up must not look like silence";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SerialHangUpTest,
    ::testing::Values(HangUpCase{"NonBlocking", 0, false, Loss::MasterClosed},
                      HangUpCase{"NonBlockingAfterAByte", 0, true, Loss::MasterClosed},
                      HangUpCase{"Timed", 1000, false, Loss::MasterClosed},
                      HangUpCase{"NonBlockingOnAHungUpTerminal", 0, false, Loss::TerminalHungUp},
                      HangUpCase{"NonBlockingAfterAByteOnAHungUpTerminal", 0, true,
                                 Loss::TerminalHungUp},
                      HangUpCase{"TimedOnAHungUpTerminal", 1000, false, Loss::TerminalHungUp}),
    testing::caseName);

TEST(SerialOpenTest, PortNumberFindsTheLinkInThePortFolder) {
  testing::PortFolder ports;
  // Makes number 3 findable through the folder; number 4 was never added, so opening it fails with
  // ENOENT.
  ports.addPty(3);

  SerialPort port;
  EXPECT_TRUE(port.open(3, {}).ok());
  SerialPort missing;
  EXPECT_EQ(missing.open(4, {}).error, ENOENT);
  port.close();
}

TEST(SerialOpenTest, SomethingThatIsNotATerminalIsRefused) {
  SerialPort port;
  // /dev/null exists but is not a terminal, which gives ENOTTY, while a path that does not exist
  // gives ENOENT; neither failure leaves the port open.
  EXPECT_EQ(port.openPath("/dev/null", {}).error, ENOTTY);
  EXPECT_EQ(port.openPath("/nonexistent/tty", {}).error, ENOENT);
  EXPECT_FALSE(port.isOpen());
}

}  // namespace
}  // namespace platform
