/*
 * Checks the step lists that the link functions build for opening, initialising and closing an
 * adapter link, and the rule that decides what a watchdog expiry does. Each step list is turned
 * into text with describe and compared line by line with the expected steps. Each parameterised
 * suite pairs a case struct with one TEST_P and one instantiation, and caseName names each test
 * from the case's name field. Expected initialisation lists are built from fixed start and end
 * steps around a per-model middle, so a case shows only what its model adds. The expiry cases feed
 * a status line, an attempt counter and an outstanding-message flag into watchdogExpiry and
 * compare every field of its result.
 */
#include "msgcenter/rules/link_sequences.h"
#include "adapters/resync.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "adapters/testing/link_step_text.h"
#include "msgcenter/rules/watchdog_rules.h"
#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;

using adapters::testing::describe;

// The same three-byte write is sent at 115200, 57600 and 19200 in turn, with a 50 pause after each
// of the first two. Bracketed text names what a failed step leads to: only the first open is
// retried by the watchdog, while the last rate change and the final write abort. The watchdog is
// armed at 1000 only after the prompt is awaited.
TEST(LinkSteps, AsciiOpenResetsAtThreeRatesAndWaitsForThePrompt) {
  EXPECT_EQ(describe(asciiOpenSteps()), (std::vector<std::string>{
                                            "open port at 115200 [or retry by watchdog]",
                                            "start reader",
                                            "write \\x12\\x12\\x12",
                                            "pause 50",
                                            "baud 57600",
                                            "write \\x12\\x12\\x12",
                                            "pause 50",
                                            "baud 19200 [or abort]",
                                            "await prompt",
                                            "write \\x12\\x12\\x12 [or abort]",
                                            "watchdog interval 1000",
                                            "start watchdog",
                                            "status <<Attempting to Open Link>>",
                                        }));
}

// ---- Initialisation, per model ---------------------------------------------------------------

struct InitCase {
  std::string name;
  AdapterModel model;
  // The options as the user's check marks leave them; whether a field changes the commands depends
  // on the model.
  LinkOptions options;
  // Only the model-specific middle of the sequence; initSteps adds the fixed start and end around
  // it.
  std::vector<std::string> steps;
};

class AsciiInit : public ::testing::TestWithParam<InitCase> {};

// The whole described list must match, so a missing, extra or reordered command fails the case.
TEST_P(AsciiInit, WritesEveryCommandInItsOrder) {
  EXPECT_EQ(describe(asciiInitSteps(GetParam().model, GetParam().options)), GetParam().steps);
}

// Every initialisation first sets a 10000 watchdog interval and stops awaiting the prompt, and
// always ends with two writes and a watchdog start; only the last of those writes aborts on
// failure.
const std::vector<std::string> kInitStart = {"watchdog interval 10000", "stop awaiting prompt"};
const std::vector<std::string> kInitEnd = {"write /IFE\\r", "write /O\\r [or abort]",
                                           "start watchdog"};

// For example, a middle of two writes gives 2 + 2 + 3 = 7 steps.
std::vector<std::string> initSteps(std::vector<std::string> middle) {
  std::vector<std::string> steps = kInitStart;
  steps.insert(steps.end(), middle.begin(), middle.end());
  steps.insert(steps.end(), kInitEnd.begin(), kInitEnd.end());
  return steps;
}

// Commands are listed in the order they are sent. A rate command, /B1 for 57600 or /B2 for 115200,
// is followed by a 50 pause and the matching baud change, and is left out at 19200. The /K digit
// follows the clock: 0 for 23 kHz, 1 for 86, 2 for 100, 3 for 400, and 4 when none of the first
// four clocks is checked. /N1 or /N0 follows IntMonitor.
INSTANTIATE_TEST_SUITE_P(
    LinkSteps, AsciiInit,
    ::testing::Values(
        // Vantor/NX gets no clock, time-out or monitor commands, whatever is checked.
        InitCase{"VantorNX",
                 AdapterModel::VantorNX,
                 {.AsciiClock = AsciiClock::k400kHz, .IntMonitor = true},
                 initSteps({"write /F0\\r", "write /E0\\r"})},
        InitCase{
            "VantorQXAt57600With23kHzAndMonitor",
            AdapterModel::VantorQX,
            {.BaudRate = 57600, .AsciiClock = AsciiClock::k23kHz, .IntMonitor = true},
            initSteps({"write /B1\\r", "pause 50", "baud 57600", "write /F0\\r", "write /E0\\r",
                       "write /A1\\r", "write /K0\\r", "write /U1000\\r", "write /N1\\r"})},
        InitCase{"VantorQXAt19200NeedsNoRateCommand",
                 AdapterModel::VantorQX,
                 {.BaudRate = 19200, .AsciiClock = AsciiClock::k86kHz},
                 initSteps({"write /F0\\r", "write /E0\\r", "write /A1\\r", "write /K1\\r",
                            "write /U1000\\r", "write /N0\\r"})},
        // The model's choice handler checks 115,200 although its rate menu is hidden.
        InitCase{
            "VantorLXAsItsChoiceLeavesIt",
            AdapterModel::VantorLX,
            {.BaudRate = 115200, .AsciiClock = AsciiClock::k100kHz},
            initSteps({"write /B2\\r", "pause 50", "baud 115200", "write /F0\\r", "write /E0\\r",
                       "write /A1\\r", "write /K2\\r", "write /U1000\\r", "write /N0\\r"})},
        InitCase{
            "DorritAt400kHz",
            AdapterModel::Dorrit,
            {.BaudRate = 115200, .AsciiClock = AsciiClock::k400kHz},
            initSteps({"write /B2\\r", "pause 50", "baud 115200", "write /F0\\r", "write /E0\\r",
                       "write /A1\\r", "write /K3\\r", "write /U1000\\r", "write /N0\\r"})},
        InitCase{
            "VantorKXWithNoneOfTheFirstFourClocks",
            AdapterModel::VantorKX,
            {.BaudRate = 115200,
             .AsciiClock = checkedAsciiClock(false, false, false, false),
             .IntMonitor = true},
            initSteps({"write /B2\\r", "pause 50", "baud 115200", "write /F0\\r", "write /E0\\r",
                       "write /A1\\r", "write /K4\\r", "write /U1000\\r", "write /N1\\r"})}),
    platform::testing::caseName);

// Mirrors the option check boxes: two rate boxes and four clock boxes, with the rate and clock
// expected from them.
struct CheckMarkCase {
  std::string name;
  bool baud57600, baud115200;
  int baud;
  std::array<bool, 4> clocks;  // 23, 86, 100, 400 kHz
  AsciiClock clock;
};

class CheckMarks : public ::testing::TestWithParam<CheckMarkCase> {};

// checkedBaudRate gives 19200 when neither box is checked, and 57600 wins when both are.
// checkedAsciiClock takes the first checked clock in the order 23, 86, 100, 400, and gives 1000
// kHz when none is checked.
TEST_P(CheckMarks, ChooseTheRatesInTheOrderTheOpenReadsThem) {
  const CheckMarkCase& c = GetParam();
  EXPECT_EQ(checkedBaudRate(c.baud57600, c.baud115200), c.baud);
  EXPECT_EQ(checkedAsciiClock(c.clocks[0], c.clocks[1], c.clocks[2], c.clocks[3]), c.clock);
}

// In FirstCheckedWins the 86 and 400 kHz boxes are both checked, so 86 kHz is chosen; likewise
// 57600 beats 115200.
INSTANTIATE_TEST_SUITE_P(
    LinkSteps, CheckMarks,
    ::testing::Values(
        CheckMarkCase{
            "Defaults", false, false, 19200, {false, false, true, false}, AsciiClock::k100kHz},
        CheckMarkCase{
            "Fastest", false, true, 115200, {false, false, false, false}, AsciiClock::k1000kHz},
        CheckMarkCase{
            "FirstCheckedWins", true, true, 57600, {false, true, false, true}, AsciiClock::k86kHz}),
    platform::testing::caseName);

// ---- Closing ---------------------------------------------------------------------------------

struct CloseCase {
  std::string name;
  AdapterModel model;
  // True for the models whose close first sends the three-byte write and a 100 pause, before the
  // reader is halted.
  bool resetFirst;
};

class ClosePort : public ::testing::TestWithParam<CloseCase> {};

// Every model then halts the reader, closes the port with a pause, stops the watchdog and restores
// the 10000 interval; the two reset steps come first only when resetFirst is set.
TEST_P(ClosePort, ResetsTheModelsThatTakeItThenClosesAndStopsTheWatchdog) {
  std::vector<std::string> expected;
  if (GetParam().resetFirst) {
    expected = {"write \\x12\\x12\\x12", "pause 100"};
  }
  expected.insert(expected.end(), {"halt reader", "close port, pause 100", "stop watchdog",
                                   "watchdog interval 10000"});
  EXPECT_EQ(describe(closePortAndResetSteps(GetParam().model)), expected);
}

// The first four models take no reset before closing, and the last four do.
INSTANTIATE_TEST_SUITE_P(LinkSteps, ClosePort,
                         ::testing::Values(CloseCase{"Vantor", AdapterModel::Vantor, false},
                                           CloseCase{"VantorDU", AdapterModel::VantorDU, false},
                                           CloseCase{"Variable", AdapterModel::VarClk, false},
                                           CloseCase{"VantorNX", AdapterModel::VantorNX, false},
                                           CloseCase{"VantorQX", AdapterModel::VantorQX, true},
                                           CloseCase{"VantorLX", AdapterModel::VantorLX, true},
                                           CloseCase{"Dorrit", AdapterModel::Dorrit, true},
                                           CloseCase{"VantorKX", AdapterModel::VantorKX, true}),
                         platform::testing::caseName);

// The port is closed only if the /C write fails. Otherwise the status is shown and the watchdog
// started, so a missing reply ends in the expiry rule tested below.
TEST(LinkSteps, AsciiCloseLinkWaitsForTheReplyUnderTheWatchdog) {
  EXPECT_EQ(describe(asciiCloseSteps()),
            (std::vector<std::string>{"write /C\\r [or close port]",
                                      "status <<Attempting to Close Link>>", "start watchdog"}));
}

// The box carries the bare message, and the status line wraps the same words in << and >> with a
// space inside each.
TEST(LinkSteps, OpenNotAcceptedIsShownInABoxAndFramedInTheStatusLine) {
  EXPECT_EQ(openNotAcceptedWarning(),
            (adapters::WarningReport{"Link Open Not Accepted. Check Comm Port",
                                     "<< Link Open Not Accepted. Check Comm Port >>"}));
}

// ---- The watchdog's expiry -------------------------------------------------------------------

struct ExpiryCase {
  std::string name;
  // The status line shown when the watchdog fired; the rule compares it with the invalid-command
  // texts.
  std::string statusLine;
  // The attempt counter before this expiry. 11 and kResyncGivenUp both lead to giving up.
  int resyncAttempt;
  bool messageOutstanding;
  WatchdogEnding ending;
  std::string status;
  // Empty whenever the link is resynchronised, since no box is shown then.
  std::string box;
  // One more than resyncAttempt on a resync, and back to 1 whenever the rule gives up.
  int nextAttempt;
  RunReport report;
};

class WatchdogExpiryRule : public ::testing::TestWithParam<ExpiryCase> {};

// ClearsPendingOperation has no column of its own: it must be true for every ending except
// Resynchronize.
TEST_P(WatchdogExpiryRule, ReopensOrGivesUpWithItsTexts) {
  const ExpiryCase& c = GetParam();
  const WatchdogExpiry expiry = watchdogExpiry(c.statusLine, c.resyncAttempt, c.messageOutstanding);
  EXPECT_EQ(expiry.Ending, c.ending);
  EXPECT_EQ(expiry.StatusText, c.status);
  EXPECT_EQ(expiry.BoxText, c.box);
  EXPECT_EQ(expiry.NextResyncAttempt, c.nextAttempt);
  EXPECT_EQ(expiry.ClearsPendingOperation, c.ending != WatchdogEnding::Resynchronize);
  EXPECT_EQ(expiry.Report, c.report);
}

// The box texts use \r as line breaks, and each status text repeats the advice on one line inside
// << >>.
const std::string kTimeOutBox =
    "COMMUNICATION TIME-OUT DETECTED\r\rPossible Conditions:\r\r1) I2C Clock (SCL) Line LOW (I2C "
    "Clock stretch in progress).\r2) Adapter Not Responding.\r\rCheck I2C Pull-Ups, Slave Device, "
    "Comm Port, Power, Cables, Adapter Type...";
const std::string kTimeOutStatus =
    "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter Type... >>";
const std::string kInvalidBox =
    "INVALID COMMAND DETECTED\r\rPossible Cause:\r\rWrong Device Selected.";
const std::string kInvalidStatus =
    "<< INVALID COMMAND DETECTED - Possible Cause: Wrong Device Selected. >>";

// Traced: attempt 1 while opening shows (1 of 10), no box, and next attempt 2. Attempt 10 still
// resynchronises as (10 of 10) with next 11. Attempt 11 times out with both time-out texts and
// resets to 1. An outstanding message adds an ErrorReport to a resync. A status line exactly equal
// to either invalid-command text wins whatever the counter, but the upper-case variant counts as
// an ordinary expiry.
INSTANTIATE_TEST_SUITE_P(
    LinkSteps, WatchdogExpiryRule,
    ::testing::Values(
        ExpiryCase{"FirstAttemptWhileOpening", "<<Attempting to Open Link>>", 1, false,
                   WatchdogEnding::Resynchronize,
                   "<< COMMUNICATION TIME-OUT (1 of 10): Attempting to Resynchronize... >>", "", 2,
                   RunReport::None},
        ExpiryCase{"TenthAttempt",
                   "<< COMMUNICATION TIME-OUT (9 of 10): Attempting to Resynchronize... >>", 10,
                   false, WatchdogEnding::Resynchronize,
                   "<< COMMUNICATION TIME-OUT (10 of 10): Attempting to Resynchronize... >>", "",
                   11, RunReport::None},
        // The message that was out is skipped when the link is back: it never completed.
        ExpiryCase{"AttemptWithAMessageOut", "<<Sending [Start][xA0+W][01][stoP]>>", 1, true,
                   WatchdogEnding::Resynchronize,
                   "<< COMMUNICATION TIME-OUT (1 of 10): Attempting to Resynchronize... >>", "", 2,
                   RunReport::ErrorReport},
        ExpiryCase{"AttemptsUsedUp",
                   "<< COMMUNICATION TIME-OUT (10 of 10): Attempting to Resynchronize... >>", 11,
                   false, WatchdogEnding::TimeOut, kTimeOutStatus, kTimeOutBox, 1,
                   RunReport::LinkLost},
        // Close Link and Stop leave 11: no reply to them gives up at once.
        ExpiryCase{"NoReplyToCloseLink", "<<Attempting to Close Link>>", adapters::kResyncGivenUp,
                   false, WatchdogEnding::TimeOut, kTimeOutStatus, kTimeOutBox, 1,
                   RunReport::LinkLost},
        ExpiryCase{"AfterInvalidCommandArgument", "Invalid Command Argument", 1, true,
                   WatchdogEnding::InvalidCommand, kInvalidStatus, kInvalidBox, 1,
                   RunReport::LinkLost},
        ExpiryCase{"AfterInvalidCommandForTheDevice", "Invalid Command. Check Device Type", 11,
                   false, WatchdogEnding::InvalidCommand, kInvalidStatus, kInvalidBox, 1,
                   RunReport::LinkLost},
        ExpiryCase{"InvalidCommandIsCaseSensitive", "INVALID COMMAND", 3, false,
                   WatchdogEnding::Resynchronize,
                   "<< COMMUNICATION TIME-OUT (3 of 10): Attempting to Resynchronize... >>", "", 4,
                   RunReport::None}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
