// vantor-sim playing an ASCII model on its pseudo-terminal, driven with plain termios calls the
// way a host program talks to a real adapter.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "sim/testing/sim_process.h"
#include "sim/tests/host_port.h"

namespace sim::test {
namespace {

namespace fs = std::filesystem;

const std::string kReset = "\x12\x12\x12";

class AsciiSimulatorOnPty : public ::testing::Test {
 protected:
  void TearDown() override {
    host_.close();
    if (sim_.running()) {
      EXPECT_EQ(sim_.stop(), 0);
      EXPECT_FALSE(fs::exists(ports_.portPath(7))) << "the port must be withdrawn on exit";
    }
  }

  void start(const char* model) {
    ASSERT_TRUE(sim_.start({.model = model, .port = 7})) << sim_.failure();
  }

  void openPort() { ASSERT_TRUE(host_.open(ports_.portPath(7))) << ports_.portPath(7); }
  void setSpeed(int baud) { ASSERT_TRUE(host_.setSpeed(baud)); }

  // A line typed on the simulator's standard input (the world around the adapter), once it has
  // been carried out.
  void type(const std::string& command) {
    const std::string answer = sim_.command(command);
    ASSERT_EQ(answer.rfind("ok", 0), 0u) << command << ": " << answer;
  }

  void write(const std::string& text) { host_.write(HostPort::Bytes(text.begin(), text.end())); }

  // The next `expected` bytes the adapter sends, or fewer when the wait is over first.
  std::string readBytes(std::size_t expected,
                        std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    return host_.readText(expected, wait);
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  sim::testing::SimProcess sim_;
  HostPort host_;
};

TEST_F(AsciiSimulatorOnPty, OpensTheLinkAndReadsBackWhatItWroteToTheEeprom) {
  start("qx");
  openPort();
  write(kReset);
  EXPECT_EQ(readBytes(1), "*");
  write("/O\r");
  EXPECT_EQ(readBytes(5), "/OCC\r");
  write("/DA0\r/T~00~41\r");
  EXPECT_EQ(readBytes(5), "/MTC\r");
  write("/DA0\r/T~00\r/R1\r");
  EXPECT_EQ(readBytes(5), "/MTC\r");
  // One group of three characters per byte: a separator the host does not read, two digits.
  const std::string received = readBytes(8);
  ASSERT_EQ(received.size(), 8u) << received;
  EXPECT_EQ(received.substr(0, 4), "/MRC");
  EXPECT_EQ(received.substr(5), "41\r");
}

TEST_F(AsciiSimulatorOnPty, FollowsTheLineSpeedTheHostSets) {
  start("lx");
  openPort();
  setSpeed(115200);
  write(kReset);
  EXPECT_EQ(readBytes(1, std::chrono::milliseconds(300)), "")
      << "an adapter at 19,200 hears only noise";
  setSpeed(19200);
  write(kReset);
  EXPECT_EQ(readBytes(1), "*");
  write("/B2\r");
  EXPECT_EQ(readBytes(5), "/BC2\r");
  write("/O\r");
  EXPECT_EQ(readBytes(1, std::chrono::milliseconds(300)), "")
      << "the adapter now listens at 115,200";
  setSpeed(115200);
  write("/O\r");
  EXPECT_EQ(readBytes(5), "/OCC\r");
}

TEST_F(AsciiSimulatorOnPty, AnotherMasterIntAndFaultsTypedOnStandardInputReachTheHost) {
  start("qx");
  openPort();
  write(kReset);
  ASSERT_EQ(readBytes(1), "*");
  write("/IFE\r/N1\r/O\r");
  ASSERT_EQ(readBytes(5), "/OCC\r");

  type("write 0x7f 01 02");
  const std::string received = readBytes(11);
  ASSERT_EQ(received.size(), 11u) << received;
  EXPECT_EQ(received.substr(0, 4), "/SRC");
  EXPECT_EQ(received.substr(5, 2), "01");
  EXPECT_EQ(received.substr(8), "02\r");

  type("read 0x7f 2");
  EXPECT_EQ(readBytes(5), "/STR\r");
  write("/S~AB~CD\r");
  EXPECT_EQ(readBytes(5), "/STC\r");

  type("int on");
  EXPECT_EQ(readBytes(5), "/NSA\r");
  type("int off");
  EXPECT_EQ(readBytes(5), "/NSR\r");

  type("fault overflow");
  write("/C\r");
  EXPECT_EQ(readBytes(5), "/I90\r");
}

}  // namespace
}  // namespace sim::test
