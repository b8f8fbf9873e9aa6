/*
 * Checks the step lists that open, initialise, close and tear down an adapter link.
 * adapters::testing::describe turns each step into one line, adding any failure handling in
 * brackets. Comparing whole lists therefore checks the order of pauses, baud changes, writes and
 * watchdog starts, as well as their content. The initialisation cases show, model by model, which
 * setup commands are sent.
 */
#include "msgmanager/rules/link_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/testing/link_step_text.h"
#include "platform/testing/case_name.h"

namespace msgmanager {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;
using adapters::testing::describe;
using Strings = std::vector<std::string>;

// The handshake with this program's pauses: a second reset at 57,600 only after 100 ms there,
// the wait for "*" under a 2000 ms watchdog, and each failure that ends it with its own line.
TEST(LinkSequences, OpenFirstPhaseResetsAtThreeRatesWithItsPauses) {
  // The port name is a path so the test can show it copied verbatim into the write failure's text.
  // true marks a first open, which ends with the "Opening Link" status step.
  const Strings steps = describe(asciiOpenSteps("/tmp/ports/COM3", true));
  EXPECT_EQ(steps, (Strings{
                       "halt reader",
                       "close port, pause 100",
                       "watchdog interval 1000",
                       "open port at 115200 [or retry by watchdog]",
                       "start reader",
                       "pause 100",
                       "write \\x12\\x12\\x12",
                       "pause 50",
                       "baud 57600",
                       "pause 100",
                       "write \\x12\\x12\\x12",
                       "pause 50",
                       "baud 19200 [or abort: Link Open Not Accepted. Check Comm Port]",
                       "await prompt",
                       "watchdog interval 2000",
                       "pause 100",
                       "write \\x12\\x12\\x12 [or abort: Error Writing to /tmp/ports/COM3 Port]",
                       "start watchdog",
                       "status Opening Link. Please wait.",
                   }));
  // The open port's refused settings have their own line.
  const std::vector<adapters::LinkStep> raw = asciiOpenSteps("/tmp/ports/COM3", true);
  // Index 3 is the "open port at 115200" step and index 12 the "baud 19200" step. describe shows
  // only the box text of a failure, so the status text and the empty box are checked on the raw
  // steps.
  EXPECT_EQ(raw[3].Failure->StatusText, "Error Opening /tmp/ports/COM3 Port");
  EXPECT_EQ(raw[3].Failure->BoxText, "");
  EXPECT_EQ(raw[12].Failure->BoxText, "Link Open Not Accepted. Check Comm Port");
}

TEST(LinkSequences, AResynchronisationDoesNotSayItIsOpeningAgain) {
  // With false the list ends at the watchdog start, so no status line claims the link is opening.
  const Strings steps = describe(asciiOpenSteps("COM3", false));
  EXPECT_EQ(steps.back(), "start watchdog");
}

// choices holds the dialog's values. Fields a case leaves out keep their defaults, which the cases
// show as address 6E, general call on and time-out 1000.
struct InitCase {
  std::string name;
  AdapterModel model;
  AsciiOpenChoices choices;
  Strings steps;
};

class InitSteps : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitSteps, SendTheChoicesOfTheSetupDialog) {
  EXPECT_EQ(describe(asciiInitSteps(GetParam().model, GetParam().choices)), GetParam().steps);
}

// Every model's initialisation ends with the open command and a watchdog start. A failed write
// aborts the sequence.
const Strings kOpen = {"write /O\\r [or abort: Error Writing to Comm Port]", "start watchdog"};

// first is taken by value so that joining never changes the shared kOpen list.
Strings joined(Strings first, const Strings& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The cases show the command encodings: /B2 is 115200 and /B1 is 57600, each followed by a 50 ms
// pause before the host changes its own rate. /I carries the own address in hex. /G carries the
// general-call flag. /K0, /K1 and /K3 are the 23, 86 and 400 kHz clocks. /N1 or /N0 after the
// time-out follows IntMonitor.
INSTANTIATE_TEST_SUITE_P(
    Models, InitSteps,
    ::testing::Values(
        // Vantor/NX has no clock, time-out or monitor commands, and its link stays at 19,200.
        InitCase{"VantorNX",
                 AdapterModel::VantorNX,
                 {.BaudRate = 19200},
                 joined({"stop awaiting prompt", "write /F0\\r", "write /I6E\\r", "write /G1\\r"},
                        kOpen)},
        InitCase{"VantorQXAt115200",
                 AdapterModel::VantorQX,
                 {.BaudRate = 115200,
                  .Clock = AsciiClock::k400kHz,
                  .TimeOutText = "25",
                  .IntMonitor = true,
                  .HostSlaveAddr = 0x70,
                  .SlaveRxGCEnable = 0},
                 joined({"stop awaiting prompt", "write /B2\\r", "pause 50", "baud 115200",
                         "write /F0\\r", "write /I70\\r", "write /G0\\r", "write /N0\\r",
                         "write /NR\\r", "write /K3\\r", "write /U25\\r", "write /N1\\r"},
                        kOpen)},
        // The time-out goes out as typed, whatever it holds.
        InitCase{"VantorLXAt57600TimeOutAsTyped",
                 AdapterModel::VantorLX,
                 {.BaudRate = 57600, .Clock = AsciiClock::k23kHz, .TimeOutText = "1x"},
                 joined({"stop awaiting prompt", "write /B1\\r", "pause 50", "baud 57600",
                         "write /F0\\r", "write /I6E\\r", "write /G1\\r", "write /N0\\r",
                         "write /NR\\r", "write /K0\\r", "write /U1x\\r", "write /N0\\r"},
                        kOpen)},
        // Dorrit has no /INT pin: no monitor and no /INT output commands.
        InitCase{"Dorrit",
                 AdapterModel::Dorrit,
                 {.BaudRate = 115200, .Clock = AsciiClock::k86kHz},
                 joined({"stop awaiting prompt", "write /B2\\r", "pause 50", "baud 115200",
                         "write /F0\\r", "write /I6E\\r", "write /G1\\r", "write /K1\\r",
                         "write /U1000\\r"},
                        kOpen)}),
    platform::testing::caseName);

// A failed close write closes the port instead of aborting, so a close never leaves the port open.
TEST(LinkSequences, CloseWritesTheCloseCommandAndWaitsForItsReply) {
  EXPECT_EQ(describe(asciiCloseSteps()),
            (Strings{"write /C\\r [or close port: Error Writing to Comm Port]", "start watchdog"}));
}

// The reset before the close goes only to an open port of the models that take one.
TEST(LinkSequences, TearDownResetsOnlyAnOpenPortOfTheModelsThatTakeIt) {
  // Without the reset, every model's teardown is just these two steps.
  const Strings plain = {"halt reader", "close port, pause 100"};
  EXPECT_EQ(describe(tearDownSteps(AdapterModel::VantorQX, true)),
            joined({"write \\x12\\x12\\x12", "pause 100"}, plain));
  EXPECT_EQ(describe(tearDownSteps(AdapterModel::VantorQX, false)), plain);
  EXPECT_EQ(describe(tearDownSteps(AdapterModel::VantorNX, true)), plain);
  EXPECT_EQ(describe(tearDownSteps(AdapterModel::Vantor, true)), plain);
}

// Each case checks one box at a time, or none. With no box checked the clock is 400 kHz.
TEST(LinkSequences, TheCheckedBitRateGivesItsClockCommand) {
  EXPECT_EQ(asciiClockOf(true, false, false), AsciiClock::k23kHz);
  EXPECT_EQ(asciiClockOf(false, true, false), AsciiClock::k86kHz);
  EXPECT_EQ(asciiClockOf(false, false, true), AsciiClock::k100kHz);
  EXPECT_EQ(asciiClockOf(false, false, false), AsciiClock::k400kHz);
}

}  // namespace
}  // namespace msgmanager
