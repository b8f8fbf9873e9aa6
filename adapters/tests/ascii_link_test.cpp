/*
 * Runs an AsciiLink against an in-memory port published as port 8, with a host that logs what the
 * steps ask of it. The fixture's link hands whole response lines to lines_ and counts prompts in
 * prompts_. A test writes bytes as the adapter would, then runs the loop until the link's
 * received-byte count or the prompt count shows the reader has caught up. The parameterised cases
 * check how each kind of step failure reaches the host.
 */
#include "adapters/ascii_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/memory_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"

namespace adapters::testing {
namespace {

using Strings = std::vector<std::string>;

// The memory device sits on port 8; port 30 has no device behind it.
constexpr int kLinkPort = 8;
constexpr int kPortWithoutDevice = 30;
// Real-loop patience for each wait, in milliseconds.
constexpr platform::Millis kPatience = 5000;

// What the steps ask of the program, as a log; the port the open is for can be changed.
class RecordingHost final : public LinkStepHost {
 public:
  int port = kLinkPort;
  Strings log;

  int selectedPort() override { return port; }
  void setWatchdogInterval(platform::Millis ms) override {
    log.push_back("interval " + std::to_string(ms));
  }
  void startWatchdog() override { log.push_back("start watchdog"); }
  void stopWatchdog() override { log.push_back("stop watchdog"); }
  void showStatus(const std::string& text) override { log.push_back("status " + text); }
  // Logs the failed write's bytes, so a case can tell which step failed.
  void abortOpen(const LinkStep& failed) override { log.push_back("abort: " + failed.Bytes); }
  void retryOpenByWatchdog(const LinkStep& failed) override {
    // Logs the failed open's baud rate.
    log.push_back("retry by watchdog at " + std::to_string(failed.BaudRate));
  }
  void closePortAtOnce(const LinkStep& failed) override {
    log.push_back("close at once: " + failed.Bytes);
  }
};

class AsciiLinkTest : public ::testing::Test {
 protected:
  // Shuts the link down before the fixture's members go away; some tests end with the port open
  // and the reader running.
  void TearDown() override { link_.shutDown(); }

  // The adapter's side: `text` reaches the host's reader.
  void send(const std::string& text) {
    line_->write(std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  bool passUntil(const std::function<bool()>& done) {
    return platform::Loop::current().runUntil(done, kPatience);
  }
  // kOpenAndRead opens at the handshake rate and then starts the reader; kClose halts the reader
  // before it closes the port.
  const std::vector<LinkStep> kOpenAndRead = {openPortStep(kHandshakeStartBaud),
                                              plainStep(LinkStepKind::StartReader)};
  const std::vector<LinkStep> kClose = {plainStep(LinkStepKind::HaltReader),
                                        {.Kind = LinkStepKind::ClosePort}};

  // Declared first, so it is constructed before the port and the link and destroyed after them.
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;  // no other port number reaches a device
  std::shared_ptr<platform::MemoryPort> line_ = platform::MemoryPort::publish(kLinkPort);
  Strings lines_;
  int prompts_ = 0;
  RecordingHost host_;
  // Declared last, after line_, lines_ and host_, so it is destroyed before everything its
  // callbacks use.
  AsciiLink link_{Program::MsgCenter,
                  [this](const ResponseLine& line) { lines_.push_back(line.Text); },
                  [this] { ++prompts_; }};
};

// The program hears whole lines only, each once; a line an earlier port left half-assembled is
// no reply of the next one.
TEST_F(AsciiLinkTest, HandsOverWholeLinesAndForgetsAHalfLineWhenThePortOpensAgain) {
  ASSERT_TRUE(link_.runSteps(kOpenAndRead, host_));
  send("/MTC\r/OC");
  // All 8 bytes arrived, but only "/MTC" ended with a carriage return; "/OC" is still held.
  ASSERT_TRUE(passUntil([this] { return link_.ReceivedByteCount() == 8; }));
  EXPECT_EQ(lines_, Strings{"/MTC"});

  ASSERT_TRUE(link_.runSteps(kClose, host_));
  // After reopening, "/OC" must be gone. Otherwise "C\r" would complete "/OCC"; alone, "C" is too
  // short to be a line. The byte count does not restart: 8 + 10 = 18.
  ASSERT_TRUE(link_.runSteps(kOpenAndRead, host_));
  send("C\r/MRC 41\r");
  ASSERT_TRUE(passUntil([this] { return link_.ReceivedByteCount() == 18; }));
  EXPECT_EQ(lines_, (Strings{"/MTC", "/MRC 41"}));
}

TEST_F(AsciiLinkTest, AnAwaitedPromptGoesToTheProgramsStep) {
  ASSERT_TRUE(link_.runSteps(kOpenAndRead, host_));
  send("*");
  ASSERT_TRUE(passUntil([this] { return link_.ReceivedByteCount() == 1; }));
  EXPECT_EQ(prompts_, 0) << "no prompt is awaited yet";
  // From here on, a "*" counts as a prompt; the one sent before this was dropped.
  ASSERT_TRUE(link_.runSteps({plainStep(LinkStepKind::AwaitPrompt)}, host_));
  EXPECT_TRUE(link_.AwaitingPrompt());
  send("*");
  ASSERT_TRUE(passUntil([this] { return prompts_ == 1; }));
  EXPECT_TRUE(lines_.empty());
}

// ---- A failed step ends the sequence and goes to the host as its failure says ----------------

struct FailureCase {
  std::string name;
  std::vector<LinkStep> steps;  // run on a closed port: every write fails
  int port;
  bool completed;
  Strings log;
};

class StepFailures : public AsciiLinkTest, public ::testing::WithParamInterface<FailureCase> {};

// Checks both runSteps' result and the host's log: one entry for the failure, and none from any
// later step.
TEST_P(StepFailures, AreHandedToTheHostOnce) {
  const FailureCase& c = GetParam();
  host_.port = c.port;
  EXPECT_EQ(link_.runSteps(c.steps, host_), c.completed);
  EXPECT_EQ(host_.log, c.log);
}

// The port is never opened, so every write fails. On port 30 the open step itself fails, and only
// that kind of failure is handed to the watchdog.
INSTANTIATE_TEST_SUITE_P(
    AsciiLink, StepFailures,
    ::testing::Values(
        FailureCase{"IgnoredFailuresGoOn",
                    {writeStep("/F0\r"), showStatusStep("done")},
                    kLinkPort,
                    true,
                    {"status done"}},
        FailureCase{"AbortsTheOpen",
                    {writeStep("/O\r", StepFailure::AbortsOpen), showStatusStep("not reached")},
                    kLinkPort,
                    false,
                    {"abort: /O\r"}},
        FailureCase{
            "ClosesThePort",
            {writeStep("/C\r", StepFailure::ClosesPort), plainStep(LinkStepKind::StartWatchdog)},
            kLinkPort,
            false,
            {"close at once: /C\r"}},
        // Only a port that cannot be opened at all is tried again.
        FailureCase{"APortWithoutDeviceIsLeftToTheWatchdog",
                    {openPortStep(kHandshakeStartBaud), plainStep(LinkStepKind::StartWatchdog)},
                    kPortWithoutDevice,
                    false,
                    {"retry by watchdog at 115200"}}),
    platform::testing::caseName);

}  // namespace
}  // namespace adapters::testing
