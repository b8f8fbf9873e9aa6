/*
 * Pins down the adapter event rules. eventRule maps each event code to a status text, whether the
 * pending operation is cleared, which beep and stop-on box governs it, a follow-up and a run
 * report. RetryRule and AdvanceRule follow-ups are then resolved by retryRule and advanceRule,
 * which combine the event's stop-on box with the user's EventOptions. Further cases cover how
 * received data becomes comma-terminated text, the fixed slave answer, and replyRule for replies
 * that are not events, built from a line and its classified token.
 */
#include "msgcenter/rules/event_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "vtlink/vtlink.h"

namespace msgcenter {
namespace {

using F = EventFollowUp;

// ---- The event table -------------------------------------------------------------------------

struct EventCase {
  std::string name;
  std::uint16_t code;
  std::string status;
  bool clearsPending;
  // The beep box the event consults; None means the event never beeps, whatever the options.
  BeepBox beep;
  StopOnBox stopOn;
  EventFollowUp followUp;
  RunReport report;
};

// Each row is one event code and the complete rule it should produce.
class EventTable : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventTable, GivesTheStatusBeepListRuleAndReport) {
  const EventCase& c = GetParam();
  const EventRule rule = eventRule(c.code);
  EXPECT_EQ(rule.StatusText, c.status);
  EXPECT_EQ(rule.ClearsPendingOperation, c.clearsPending);
  EXPECT_EQ(rule.Beep, c.beep);
  EXPECT_EQ(rule.StopOn, c.stopOn);
  EXPECT_EQ(rule.FollowUp, c.followUp);
  EXPECT_EQ(rule.Report, c.report);
  // A warning box exists exactly when the follow-up is LinkLost; among these rows, only code 274
  // has one.
  EXPECT_EQ(rule.Warning.has_value(), c.followUp == F::LinkLost);
}

// Unknown codes, including 0 and 0xFFFF, all fall to Unsupported with an error report. Their
// status shows the code as four upper-case hex digits, so 803 appears as 0x0323 and 257 as 0x0101.
INSTANTIATE_TEST_SUITE_P(
    AdapterEvents, EventTable,
    ::testing::Values(
        EventCase{"LinkOpen", 273, "<<Link Open>>", false, BeepBox::None, StopOnBox::None,
                  F::LinkOpened, RunReport::None},
        EventCase{"NotResponding", 274,
                  "<< Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor "
                  "Type... >>",
                  true, BeepBox::None, StopOnBox::None, F::LinkLost, RunReport::LinkLost},
        // Whether a busy report ends the message is the retry rule's decision.
        EventCase{"Busy", 275, "<<Vantor Busy>>", true, BeepBox::BeepOnBusy, StopOnBox::StopOnBusy,
                  F::RetryRule, RunReport::None},
        EventCase{"BusError", 276, "<<I2C Bus Error Detected>>", true, BeepBox::BeepOnBusError,
                  StopOnBox::StopOnBusError, F::AdvanceRule, RunReport::ErrorReport},
        EventCase{"SlaveNak", 277, "<<Addressed Slave Not Acknowledging>>", true,
                  BeepBox::BeepOnNak, StopOnBox::StopOnNak, F::AdvanceRule, RunReport::ErrorReport},
        EventCase{"ArbitrationLoss", 278, "<<I2C Bus Arbitration Loss Detected>>", true,
                  BeepBox::BeepOnArbLoss, StopOnBox::StopOnArbLoss, F::RetryRule, RunReport::None},
        EventCase{"BusTimeOut", 279, "<<I2C Bus TimeOut Detected>>", true, BeepBox::None,
                  StopOnBox::None, F::HaltForUser, RunReport::ErrorReport},
        EventCase{"MasterTxComplete", 280, "<<I2C Master Tx Complete>>", true, BeepBox::None,
                  StopOnBox::None, F::MessageComplete, RunReport::None},
        EventCase{"MasterRxComplete", 281, "<<I2C Master Rx Complete>>", true, BeepBox::None,
                  StopOnBox::None, F::StoreReceivedData, RunReport::None},
        // Slave events say nothing about the message that is out.
        EventCase{"SlaveRxComplete", 529, "<<I2C Slave Message Received, Discarded>>", false,
                  BeepBox::None, StopOnBox::None, F::DropSlaveMessage, RunReport::None},
        EventCase{"SlaveTxRequest", 530, "<<I2C Slave Message Requested, Supplied>>", false,
                  BeepBox::None, StopOnBox::None, F::AnswerSlaveRequest, RunReport::None},
        EventCase{"SlaveAddressChanged", 531, "<<I2C Slave Change Addr Complete>>", false,
                  BeepBox::None, StopOnBox::None, F::None, RunReport::None},
        EventCase{"GeneralCallChanged", 532, "<<I2C Slave General Call Change Complete>>", false,
                  BeepBox::None, StopOnBox::None, F::None, RunReport::None},
        EventCase{"FollowUpNotQueued", 803, "<<Unsupported Vantor Event Received (0x0323)>>", false,
                  BeepBox::None, StopOnBox::None, F::Unsupported, RunReport::ErrorReport},
        EventCase{"Idle", 257, "<<Unsupported Vantor Event Received (0x0101)>>", false,
                  BeepBox::None, StopOnBox::None, F::Unsupported, RunReport::ErrorReport},
        EventCase{"LargestCode", 0xFFFF, "<<Unsupported Vantor Event Received (0xFFFF)>>", false,
                  BeepBox::None, StopOnBox::None, F::Unsupported, RunReport::ErrorReport},
        EventCase{"Zero", 0, "<<Unsupported Vantor Event Received (0x0000)>>", false, BeepBox::None,
                  StopOnBox::None, F::Unsupported, RunReport::ErrorReport}),
    platform::testing::caseName);

// The box text is the status text without its "<< " and " >>" wrapping.
TEST(AdapterEvents, NotRespondingWarnsInABox) {
  EXPECT_EQ(eventRule(I2C_EV_NOT_RESPONDING).Warning->BoxText,
            "Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor Type...");
}

// Each box decides only for its own reports.
TEST(AdapterEvents, EachBeepAndStopOnBoxAnswersForItselfOnly) {
  // Pairs one EventOptions flag with the beep or stop-on box that should read it; each entry fills
  // exactly one of the two boxes.
  struct Box {
    bool EventOptions::*field;
    BeepBox beep;
    StopOnBox stopOn;
  };
  const std::vector<Box> boxes = {
      {&EventOptions::BeepOnBusy, BeepBox::BeepOnBusy, StopOnBox::None},
      {&EventOptions::BeepOnArbLoss, BeepBox::BeepOnArbLoss, StopOnBox::None},
      {&EventOptions::BeepOnNak, BeepBox::BeepOnNak, StopOnBox::None},
      {&EventOptions::BeepOnBusError, BeepBox::BeepOnBusError, StopOnBox::None},
      {&EventOptions::StopOnBusy, BeepBox::None, StopOnBox::StopOnBusy},
      {&EventOptions::StopOnArbLoss, BeepBox::None, StopOnBox::StopOnArbLoss},
      {&EventOptions::StopOnNak, BeepBox::None, StopOnBox::StopOnNak},
      {&EventOptions::StopOnBusError, BeepBox::None, StopOnBox::StopOnBusError},
  };
  // Sets one flag at a time and asks every box. Only the box tied to that flag may answer true, so
  // a box that reads another box's flag fails here.
  for (const Box& checked : boxes) {
    EventOptions options;
    options.*checked.field = true;
    for (const Box& asked : boxes) {
      // Compares addresses, so an entry matches only itself even if two entries held equal values.
      const bool same = &asked == &checked;
      if (asked.beep != BeepBox::None) {
        EXPECT_EQ(beeps(asked.beep, options), same);
      } else {
        EXPECT_EQ(stops(asked.stopOn, options), same);
      }
    }
  }
  // With every option set, the None boxes still answer false, so events without a box never beep
  // or stop.
  const EventOptions everything{true, true, true, true, true, true, true, true, true, true};
  EXPECT_FALSE(beeps(BeepBox::None, everything));
  EXPECT_FALSE(stops(StopOnBox::None, everything));
}

// ---- Retry and advance -----------------------------------------------------------------------

struct ListCase {
  std::string name;
  std::uint16_t code;
  // Options start value-initialised, and the designated initialisers in the rows set only the one
  // flag under test.
  EventOptions options;
  // Whether a message is being sent; only retryRule reads it.
  bool sending;
  ListStep step;
  RunReport report;
};

class ListRule : public ::testing::TestWithParam<ListCase> {};

// Step and report come from the list rule, not from eventRule's own report, which is None for busy
// and arbitration loss.
TEST_P(ListRule, DecidesWhatTheListDoesNext) {
  const ListCase& c = GetParam();
  const EventRule rule = eventRule(c.code);
  // Rules whose follow-up is not RetryRule go to advanceRule, which takes no sending flag, so rows
  // for codes 276 and 277 never use `sending`.
  const ListDecision decision = rule.FollowUp == F::RetryRule
                                    ? retryRule(rule.StopOn, c.options, c.sending)
                                    : advanceRule(rule.StopOn, c.options);
  EXPECT_EQ(decision.Step, c.step);
  EXPECT_EQ(decision.Report, c.report);
}

// A set stop-on box always stops sending with an error report. When it is unset, busy and
// arbitration loss retry silently while sending. Busy when not sending selects the first row with
// an error report. A NAK or bus error advances past the message with an error report. A flag
// belonging to a different box changes nothing.
INSTANTIATE_TEST_SUITE_P(AdapterEvents, ListRule,
                         ::testing::Values(ListCase{"BusyWhileSendingIsRetried",
                                                    275,
                                                    {},
                                                    true,
                                                    ListStep::RetryCurrentMessage,
                                                    RunReport::None},
                                           ListCase{"BusyWhileIdleSelectsRowZero",
                                                    275,
                                                    {},
                                                    false,
                                                    ListStep::SelectFirstRow,
                                                    RunReport::ErrorReport},
                                           ListCase{"BusyWithStopOnBusyStops",
                                                    275,
                                                    {.StopOnBusy = true},
                                                    true,
                                                    ListStep::StopSending,
                                                    RunReport::ErrorReport},
                                           ListCase{"BusyIgnoresStopOnArbLoss",
                                                    275,
                                                    {.StopOnArbLoss = true},
                                                    true,
                                                    ListStep::RetryCurrentMessage,
                                                    RunReport::None},
                                           ListCase{"ArbLossWhileSendingIsRetried",
                                                    278,
                                                    {},
                                                    true,
                                                    ListStep::RetryCurrentMessage,
                                                    RunReport::None},
                                           ListCase{"ArbLossWithStopOnArbLossStops",
                                                    278,
                                                    {.StopOnArbLoss = true},
                                                    true,
                                                    ListStep::StopSending,
                                                    RunReport::ErrorReport},
                                           ListCase{"NakSkipsTheMessage",
                                                    277,
                                                    {},
                                                    true,
                                                    ListStep::AdvanceAfterMessage,
                                                    RunReport::ErrorReport},
                                           ListCase{"NakWithStopOnNakStops",
                                                    277,
                                                    {.StopOnNak = true},
                                                    true,
                                                    ListStep::StopSending,
                                                    RunReport::ErrorReport},
                                           ListCase{"NakIgnoresStopOnBusError",
                                                    277,
                                                    {.StopOnBusError = true},
                                                    true,
                                                    ListStep::AdvanceAfterMessage,
                                                    RunReport::ErrorReport},
                                           ListCase{"BusErrorSkipsTheMessage",
                                                    276,
                                                    {},
                                                    false,
                                                    ListStep::AdvanceAfterMessage,
                                                    RunReport::ErrorReport},
                                           ListCase{"BusErrorWithStopOnBusErrorStops",
                                                    276,
                                                    {.StopOnBusError = true},
                                                    true,
                                                    ListStep::StopSending,
                                                    RunReport::ErrorReport}),
                         platform::testing::caseName);

// ---- Received data ---------------------------------------------------------------------------

struct AsciiDataCase {
  std::string name;
  // A whole reply line as the reader assembles it, four-character token included.
  std::string line;
  std::string data;
};

class AsciiReceivedData : public ::testing::TestWithParam<AsciiDataCase> {};

// The expected text follows from dropping the token and reading groups of three characters: a
// separator of any kind, then two characters kept as sent, each followed by a comma. A short final
// group is dropped, so "/MRC 12 4" keeps only "12,". No hex check is made, so "zz" stays.
TEST_P(AsciiReceivedData, KeepsTheCharactersAsReceived) {
  EXPECT_EQ(asciiReceivedDataText(GetParam().line), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(
    AdapterEvents, AsciiReceivedData,
    ::testing::Values(AsciiDataCase{"ThreeBytes", "/MRC 12 AB 00", "12,AB,00,"},
                      AsciiDataCase{"CaseAsSent", "/MRC ab,Cd", "ab,Cd,"},
                      AsciiDataCase{"SeparatorIsNotExamined", "/MRC~12x34", "12,34,"},
                      AsciiDataCase{"TrailingCharacterIsNoByte", "/MRC 12 AB 00 ", "12,AB,00,"},
                      AsciiDataCase{"TwoTrailingCharactersAreNoByte", "/MRC 12 4", "12,"},
                      AsciiDataCase{"NoBytes", "/MRC", ""},
                      AsciiDataCase{"NotHexIsKept", "/MRC zz", "zz,"}),
    platform::testing::caseName);

// Each byte becomes two upper-case hex digits and a comma, so 0xAB gives "AB," and an empty vector
// gives an empty string.
TEST(AdapterEvents, FrameReceivedDataIsUpperCaseHexPerByte) {
  EXPECT_EQ(frameReceivedDataText(std::vector<std::uint8_t>{1, 2, 3, 4}), "01,02,03,04,");
  EXPECT_EQ(frameReceivedDataText(std::vector<std::uint8_t>{0xAB, 0x00, 0xFF}), "AB,00,FF,");
  EXPECT_EQ(frameReceivedDataText({}), "");
}

TEST(AdapterEvents, FrameReceiveNeverCountsBytesThatWereNotFetched) {
  EXPECT_EQ(frameReceivedByteCount(4, 4), 4u);
  // The count never exceeds what was fetched: 1200 bytes reported against the fetch limit gives
  // 999.
  EXPECT_EQ(frameReceivedByteCount(1200, kMasterMessageFetchLimit), 999u);
  EXPECT_EQ(frameReceivedByteCount(0, 0), 0u);
}

// ---- Slave requests --------------------------------------------------------------------------

TEST(AdapterEvents, SlaveRequestIsAnsweredWithOneByteFF) {
  // The answer to a slave transmit request is the single byte FF, written as an ASCII command
  // ending in a carriage return.
  EXPECT_EQ(slaveAnswerCommand(), "/S~FF\r");
  // The byte value is also exposed as a constant, matching the FF in the command.
  EXPECT_EQ(kSlaveAnswerByte, 0xFF);
  // The warning carries the plain box text and the same text wrapped in "<< " and " >>" for the
  // status line.
  EXPECT_EQ(slaveAnswerFailedWarning(),
            (adapters::WarningReport{"Slave Tx Communincation Error. Check Com Port",
                                     "<< Slave Tx Communincation Error. Check Com Port >>"}));
}

// ---- Replies handled directly ----------------------------------------------------------------

struct ReplyCase {
  std::string name;
  std::string line;
  bool stopsWatchdog;
  ReplyAction action;
  // The status text to show; it is empty when the reply shows nothing.
  std::string status;
  RunReport report;
};

class Reply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Reply, IsHandledWithItsTextAndWatchdogRule) {
  const ReplyCase& c = GetParam();
  // The rule reads both the raw text and the token classifyLine gives it, as the reader passes
  // them.
  const ReplyRule rule = replyRule({c.line, adapters::classifyLine(c.line)});
  EXPECT_EQ(rule.StopsWatchdog, c.stopsWatchdog);
  EXPECT_EQ(rule.Action, c.action);
  EXPECT_EQ(rule.StatusText, c.status);
  EXPECT_EQ(rule.Report, c.report);
  // Only RxOverflow carries a warning box.
  EXPECT_EQ(rule.Warning.has_value(), c.action == ReplyAction::RxOverflow);
}

// Tokens match case-sensitively on the leading characters, so "/ccc" is shown whole as an
// unrecognised line while "/CCCX" still closes the link. Only link closed, slave request not
// active and overflow stop the watchdog. The rate confirmation "/BC2" has no action and no text.
INSTANTIATE_TEST_SUITE_P(
    AdapterEvents, Reply,
    ::testing::Values(
        ReplyCase{"CloseComplete", "/CCC", true, ReplyAction::LinkClosed, "<<Link Closed>>",
                  RunReport::None},
        ReplyCase{"SlaveTxComplete", "/STC", false, ReplyAction::ShowStatus,
                  "<<Slave Transmit Complete>>", RunReport::None},
        ReplyCase{"LinkNotOpen", "/I88", false, ReplyAction::ShowStatus, "I2C Link Not Open",
                  RunReport::None},
        ReplyCase{"InvalidArgument", "/I89", false, ReplyAction::ShowStatus,
                  "Invalid Command Argument", RunReport::None},
        ReplyCase{"SlaveTxRequestNotActive", "/I8A", true, ReplyAction::ShowStatus,
                  "Slave Tx Request Not Active", RunReport::None},
        ReplyCase{"InvalidCommand", "/I8F", false, ReplyAction::ShowStatus,
                  "Invalid Command. Check Device Type", RunReport::None},
        ReplyCase{"RxOverflow", "/I90", true, ReplyAction::RxOverflow,
                  "<< Vantor RS-232 Rx Buffer Overflow. Check Serial Port Flow Control, Tx FIFO "
                  "Level >>",
                  RunReport::LinkLost},
        ReplyCase{"IntAsserted", "/NSA", false, ReplyAction::IntAsserted,
                  "Interrupt Signal Assert Detected", RunReport::None},
        ReplyCase{"IntReleased", "/NSR", false, ReplyAction::IntReleased,
                  "Interrupt Signal Release Detected", RunReport::None},
        ReplyCase{"RateConfirmation", "/BC2", false, ReplyAction::None, "", RunReport::None},
        ReplyCase{"UnrecognisedLineIsShownWhole", "Vantor/QX V2.1", false, ReplyAction::ShowStatus,
                  "Vantor/QX V2.1", RunReport::None},
        ReplyCase{"TokenInLowerCaseIsUnrecognised", "/ccc", false, ReplyAction::ShowStatus, "/ccc",
                  RunReport::None},
        ReplyCase{"TextAfterTheTokenCounts", "/CCCX", true, ReplyAction::LinkClosed,
                  "<<Link Closed>>", RunReport::None}),
    platform::testing::caseName);

// Builds the line directly with its token, so this check does not depend on classifyLine.
TEST(AdapterEvents, OverflowWarnsInABox) {
  const adapters::ResponseLine line{"/I90", adapters::ResponseToken::RxBufferOverflow};
  EXPECT_EQ(replyRule(line).Warning->BoxText,
            "Vantor RS-232 Rx Buffer Overflow. Check Serial Port Flow Control, Tx FIFO Level");
}

}  // namespace
}  // namespace msgcenter
