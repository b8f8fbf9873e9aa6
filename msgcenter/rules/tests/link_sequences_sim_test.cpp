// The open, initialisation and close sequences carried out against the simulator's ASCII
// firmware on an in-process line and the virtual clock: two independent readings of the
// protocol agree on them, and the longest message goes out and comes back whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/event_rules.h"
#include "msgcenter/rules/link_sequences.h"
#include "msgcenter/rules/sequencer_rules.h"
#include "msgcenter/rules/testing/list_file_texts.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/loop_fixture.h"
#include "sim/adapter.h"
#include "sim/memory_transport.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;
using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::StepFailure;

constexpr int kSimPort = 5;

struct SimModelCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  LinkOptions options;
};

class AsciiLinkAgainstSimulator : public platform::testing::VirtualLoopTest,
                                  public ::testing::WithParamInterface<SimModelCase> {
 protected:
  void SetUp() override {
    adapter_.emplace(sim::AdapterOptions{.model = GetParam().simModel});
    line_.emplace(*adapter_, kSimPort);
  }
  void TearDown() override {
    port_.close();
    line_.reset();  // its timer serves the line
    adapter_.reset();
    VirtualLoopTest::TearDown();
  }

  // Carries the steps out as the window does; a pause lets the line and the adapter run.
  // Returns false at the first failure that ends the sequence.
  bool run(const std::vector<LinkStep>& steps) {
    for (const LinkStep& step : steps) {
      bool ok = true;
      switch (step.Kind) {
        case LinkStepKind::OpenPort:
          ok = port_
                   .open(kSimPort,
                         adapters::asciiPortSettings(adapters::Program::MsgCenter, step.BaudRate))
                   .ok();
          break;
        case LinkStepKind::Write:
          ok = adapters::WriteCommand(commands_, step.Bytes);
          break;
        case LinkStepKind::SetBaudRate:
          ok = port_.setBaud(step.BaudRate).ok();
          break;
        case LinkStepKind::Pause:
          pass(step.Milliseconds);
          break;
        case LinkStepKind::AwaitPrompt:
          assembler_.setAwaitingPrompt(true);
          break;
        case LinkStepKind::StopAwaitingPrompt:
          assembler_.setAwaitingPrompt(false);
          break;
        case LinkStepKind::StartWatchdog:
          watchdogRunning_ = true;
          break;
        case LinkStepKind::StopWatchdog:
          watchdogRunning_ = false;
          break;
        case LinkStepKind::ClosePort:
          ok = port_.close().ok();
          pass(step.Milliseconds);
          break;
        case LinkStepKind::ShowStatus:
          status_ = step.Text;
          break;
        case LinkStepKind::StartReader:
        case LinkStepKind::HaltReader:
        case LinkStepKind::SetWatchdogInterval:
          break;
      }
      if (!ok && step.OnFailure != StepFailure::Ignored) {
        return false;
      }
    }
    return true;
  }

  // Lets `ms` of virtual time pass and hands what arrived to the assembler, as the reader does.
  void pass(platform::Millis ms) {
    clock->advance(ms);
    std::uint8_t buffer[4096];
    while (port_.isOpen()) {
      const platform::ReadResult read = port_.readNonBlocking(buffer, sizeof buffer);
      if (!read.status.ok() || read.count == 0) {
        break;
      }
      for (std::size_t i = 0; i < read.count; ++i) {
        assembler_.Feed(buffer[i]);
      }
    }
  }

  // Open, "*", initialisation, "/OCC".
  void openLink() {
    assembler_.Reset();
    ASSERT_TRUE(run(asciiOpenSteps()));
    pass(100);
    ASSERT_TRUE(prompted_) << "no \"*\" after the resets";
    ASSERT_TRUE(run(asciiInitSteps(GetParam().model, GetParam().options)));
    pass(100);
    ASSERT_EQ(lines_, std::vector<std::string>{"/OCC"});
    lines_.clear();
  }

  std::optional<sim::Adapter> adapter_;
  std::optional<sim::MemoryTransport> line_;
  platform::SerialPort port_;
  adapters::SerialCommandPort commands_{port_};
  std::vector<std::string> lines_;  // every line but the rate confirmations
  std::string lastLine_;
  bool prompted_ = false;
  bool watchdogRunning_ = false;
  std::string status_;
  adapters::ResponseAssembler assembler_{
      adapters::ResponseAssembler::kMsgCenterLineLimit,
      [this](const adapters::ResponseLine& line) {
        lastLine_ = line.Text;
        if (replyRule(line).Action != ReplyAction::None || adapters::eventCodeOf(line.Token)) {
          lines_.push_back(line.Text.substr(0, 4));
        }
      },
      [this] { prompted_ = true; }};
};

TEST_P(AsciiLinkAgainstSimulator, OpensSendsTheLongestMessagesAndCloses) {
  openLink();
  EXPECT_EQ(status_, kAttemptingToOpenLink);
  EXPECT_TRUE(watchdogRunning_);

  // A write past the 2000 characters of a small command buffer, as one command.
  std::string data;
  for (std::size_t i = 0; i < kMaxMessageBytes; ++i) {
    data += "5A,";
  }
  const PreparedMessage write =
      prepareMessage(testing::row("A0", "W", data, "Y", "0"), 0, adapters::Transport::Ascii);
  ASSERT_FALSE(write.Refusal);
  ASSERT_TRUE(adapters::WriteCommand(commands_, asciiMessageCommand(write.Message)));
  pass(100);
  EXPECT_EQ(lines_, std::vector<std::string>{"/MTC"});
  lines_.clear();

  // The reply to the longest read fits the line whole: no received byte is cut off.
  std::string placeholders;
  for (std::size_t i = 0; i < kMaxMessageBytes; ++i) {
    placeholders += "FF,";
  }
  const PreparedMessage read = prepareMessage(testing::row("A0", "R", placeholders, "Y", "0"), 0,
                                              adapters::Transport::Ascii);
  ASSERT_TRUE(adapters::WriteCommand(commands_, asciiMessageCommand(read.Message)));
  pass(100);
  ASSERT_EQ(lines_, std::vector<std::string>{"/MRC"});
  lines_.clear();
  const std::string received = asciiReceivedDataText(lastLine_);
  EXPECT_EQ(received.size(), 3 * kMaxMessageBytes);
  EXPECT_EQ(received.substr(0, 3), "5A,");

  // Close Link, "/CCC", then the port's part of the close.
  ASSERT_TRUE(run(asciiCloseSteps()));
  pass(100);
  EXPECT_EQ(lines_, std::vector<std::string>{"/CCC"});
  ASSERT_TRUE(run(closePortAndResetSteps(GetParam().model)));
  EXPECT_FALSE(port_.isOpen());
  EXPECT_FALSE(watchdogRunning_);
}

INSTANTIATE_TEST_SUITE_P(
    LinkSteps, AsciiLinkAgainstSimulator,
    ::testing::Values(
        SimModelCase{"VantorNX", "nx", AdapterModel::VantorNX, {}},
        SimModelCase{"VantorQXAt57600",
                     "qx",
                     AdapterModel::VantorQX,
                     {.BaudRate = 57600, .AsciiClock = AsciiClock::k400kHz, .IntMonitor = true}},
        SimModelCase{"VantorLXAt115200", "lx", AdapterModel::VantorLX, {.BaudRate = 115200}},
        SimModelCase{"DorritAt115200",
                     "dorrit",
                     AdapterModel::Dorrit,
                     {.BaudRate = 115200, .AsciiClock = AsciiClock::k23kHz}},
        SimModelCase{"VantorKXAt1000kHz",
                     "kx",
                     AdapterModel::VantorKX,
                     {.BaudRate = 115200, .AsciiClock = AsciiClock::k1000kHz}}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
