// The window-free units against the simulator on a pseudo-terminal: the port search finds its
// port, the reader thread brings its replies to the main thread, and the line assembler makes
// lines of them, through the open handshake and the link close as the programs run them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/ascii_protocol.h"
#include "adapters/com_thread.h"
#include "adapters/port_search.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "sim/testing/sim_process.h"

namespace adapters {
namespace {

using Strings = std::vector<std::string>;
constexpr platform::Millis kReplyWait = 5000;

class SimulatorSession : public ::testing::Test {
 protected:
  // Starts vantor-sim and waits until its port is published.
  void startSimulator(const sim::testing::SimStart& start) {
    ASSERT_TRUE(sim_.start(start)) << sim_.failure();
  }

  platform::testing::LeakGuard guard;
  platform::testing::PortFolder ports;
  sim::testing::SimProcess sim_;
};

TEST_F(SimulatorSession, DiscoverOpenResetAndOpenTheLink) {
  startSimulator({.model = "qx", .port = 5});

  const std::vector<FoundPort> found = searchPorts(AdapterModel::VantorQX);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].EntryText, "5");
  const int portNumber = portNumberOfEntry(found[0].EntryText);
  ASSERT_EQ(portNumber, 5);

  platform::SerialPort port;
  ASSERT_TRUE(port.open(portNumber, asciiPortSettings(Program::MsgCenter)).ok());
  SerialCommandPort commands(port);

  Strings lines;
  ResponseToken lastToken = ResponseToken::Unrecognised;
  int prompts = 0;
  ResponseAssembler assembler(
      ResponseAssembler::kMsgCenterLineLimit,
      [&](const ResponseLine& line) {
        lines.push_back(line.Text);
        lastToken = line.Token;
      },
      [&] {
        // The Message Center's initialisation step, cut to its last command.
        ++prompts;
        assembler.setAwaitingPrompt(false);
        EXPECT_TRUE(WriteCommand(commands, openCommand()));
      });
  assembler.Reset();
  auto reader = std::make_unique<TComThread>(
      port, [&](std::uint16_t value) { assembler.Feed(static_cast<std::uint8_t>(value)); });
  reader->resume();

  // The three-speed reset: only the one at 19,200 is heard, and answered with "*".
  EXPECT_TRUE(WriteCommand(commands, resetCharacters()));
  platform::sleep(50);
  EXPECT_TRUE(port.setBaud(57600).ok());
  EXPECT_TRUE(WriteCommand(commands, resetCharacters()));
  platform::sleep(50);
  ASSERT_TRUE(port.setBaud(kLinkBaud).ok());
  assembler.setAwaitingPrompt(true);
  ASSERT_TRUE(WriteCommand(commands, resetCharacters()));

  platform::Loop& loop = platform::Loop::current();
  EXPECT_TRUE(loop.runUntil([&] { return !lines.empty(); }, kReplyWait));
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(lines, (Strings{"/OCC"}));
  EXPECT_EQ(lastToken, ResponseToken::OpenComplete);

  // A transfer to the simulator's EEPROM, then the close as the programs do it.
  lines.clear();
  ASSERT_TRUE(WriteCommand(commands, masterTransmitMessage(0xA0, "~00~41~42", true)));
  EXPECT_TRUE(loop.runUntil([&] { return !lines.empty(); }, kReplyWait));
  // The transmit of a transmit-then-receive is reported on its own before the receive.
  ASSERT_TRUE(WriteCommand(commands, masterTransmitReceiveMessage(0xA0, "~00", 2, true)));
  EXPECT_TRUE(loop.runUntil([&] { return lines.size() >= 3; }, kReplyWait));
  ASSERT_TRUE(WriteCommand(commands, closeCommand()));
  EXPECT_TRUE(loop.runUntil([&] { return lines.size() >= 4; }, kReplyWait));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "/MTC");
  EXPECT_EQ(lines[1], "/MTC");
  EXPECT_EQ(classifyLine(lines[2]), ResponseToken::MasterRxComplete);
  EXPECT_EQ(receivedBytes(lines[2]), (std::vector<std::uint8_t>{0x41, 0x42}));
  EXPECT_EQ(lines[3], "/CCC");

  EXPECT_TRUE(WriteCommand(commands, resetCharacters()));
  reader->halt();
  EXPECT_TRUE(port.close().ok());
  reader.reset();
}

// Ports 1 to 9 are listed with a leading blank, so that they sort before 10 and up.
struct UsbCase {
  std::string name;
  int port;
  std::string entry;
};

class UsbAdapter : public SimulatorSession, public ::testing::WithParamInterface<UsbCase> {};

TEST_P(UsbAdapter, IsFoundWithItsSerialNumber) {
  startSimulator({.model = "lx", .port = GetParam().port, .options = {"--serial", "LXSIM0012"}});
  ports.addPty(3);  // a plain port beside it

  const std::vector<FoundPort> found = searchPorts(AdapterModel::VantorLX);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Port, GetParam().port);
  EXPECT_EQ(found[0].EntryText, GetParam().entry);
  EXPECT_EQ(found[0].SerialNumber, "LXSIM0012");
}

INSTANTIATE_TEST_SUITE_P(Ports, UsbAdapter,
                         ::testing::Values(UsbCase{"Nine", 9, " 9"}, UsbCase{"Ten", 10, "10"},
                                           UsbCase{"Twelve", 12, "12"}),
                         platform::testing::caseName);

}  // namespace
}  // namespace adapters
