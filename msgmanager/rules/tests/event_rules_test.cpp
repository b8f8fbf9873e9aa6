/*
 * Table-driven tests for the event rules. lineRule maps each adapter response line, classified by
 * adapters::classifyLine, to an action, an optional event code, the lines to show and whether the
 * watchdog stops. eventRule maps each event code, together with the last operation's text and a
 * general-call flag, to display lines, a follow-up and whether the transmitted byte count is
 * reported. The remaining tests check the fixed lines for an open and for received counts, and how
 * received bytes are shown in hex or as text.
 */
#include "msgmanager/rules/event_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace msgmanager {
namespace {

using Strings = std::vector<std::string>;

// The line is paired with the kind the real classifier gives it. lineRule is therefore tested on
// the exact input the classifier produces, not on a hand-picked kind.
adapters::ResponseLine responseLine(const std::string& text) {
  return {text, adapters::classifyLine(text)};
}

// Mirrors LineRule field by field. The code stays empty for rows that raise no event, and the
// lines stay empty for rows that show nothing.
struct LineCase {
  std::string name;
  std::string line;
  bool stopsWatchdog;
  LineAction action;
  std::optional<std::uint16_t> code;
  Strings lines;
};

class ResponseLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ResponseLines, StandForAnEventOrAreHandledDirectly) {
  const LineCase& c = GetParam();
  // Each part of the rule is compared on its own, so a failure names the field that differs
  // instead of a whole-struct mismatch.
  const LineRule rule = lineRule(responseLine(c.line));
  EXPECT_EQ(rule.StopsWatchdog, c.stopsWatchdog);
  EXPECT_EQ(rule.Action, c.action);
  EXPECT_EQ(rule.EventCode, c.code);
  EXPECT_EQ(rule.Lines, c.lines);
}

// /SRC and /GRC both raise 0x211. eventRule tells a slave message from a general call only through
// its generalCall argument. /BC2 is the one recognised token that does nothing at all: no event,
// no lines, and the watchdog keeps running.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ResponseLines,
    ::testing::Values(
        LineCase{"OpenComplete", "/OCC", true, LineAction::Event, 0x111, {}},
        LineCase{"CloseComplete", "/CCC", true, LineAction::LinkClosed, {}, {"**Link Closed**"}},
        LineCase{"MasterTxComplete", "/MTC", true, LineAction::Event, 0x118, {}},
        LineCase{"MasterRxComplete", "/MRC 41 42", true, LineAction::Event, 0x119, {}},
        LineCase{"SlaveReceived", "/SRC 01", false, LineAction::Event, 0x211, {}},
        LineCase{"GeneralCall", "/GRC 01", false, LineAction::Event, 0x211, {}},
        LineCase{"SlaveRequest", "/STR", false, LineAction::Event, 0x212, {}},
        LineCase{
            "SlaveTxComplete", "/STC", false, LineAction::Lines, {}, {"** Slave Tx Complete **"}},
        LineCase{"NotAcknowledging", "/SNA", true, LineAction::Event, 0x115, {}},
        LineCase{"Busy", "/I81", true, LineAction::Event, 0x113, {}},
        LineCase{"ArbitrationLost", "/I83", true, LineAction::Event, 0x116, {}},
        LineCase{"BusError", "/I84", true, LineAction::Event, 0x114, {}},
        LineCase{"BusTimeOut", "/I85", true, LineAction::Event, 0x117, {}},
        LineCase{"LinkNotOpen", "/I88", false, LineAction::Lines, {}, {"**I2C Link Not Open**"}},
        // The master buttons come back, but the watchdog keeps running.
        LineCase{"InvalidArgument",
                 "/I89",
                 false,
                 LineAction::InvalidArgument,
                 {},
                 {"**Invalid Command Argument**"}},
        LineCase{"SlaveRequestNotActive",
                 "/I8A",
                 true,
                 LineAction::Lines,
                 {},
                 {"**Slave Tx Request Not Active**"}},
        LineCase{"InvalidCommand",
                 "/I8F",
                 false,
                 LineAction::Lines,
                 {},
                 {"**Invalid Command Detected**"}},
        LineCase{"Overflow",
                 "/I90",
                 true,
                 LineAction::Overflow,
                 {},
                 {"**Vantor RS-232 Receive Buffer Overflow**",
                  "**Disable Host Computer COMx Port Tx FIFO**"}},
        LineCase{"IntAsserted",
                 "/NSA",
                 false,
                 LineAction::Lines,
                 {},
                 {"**Interrupt Signal Assert Detected**"}},
        LineCase{"IntReleased",
                 "/NSR",
                 false,
                 LineAction::Lines,
                 {},
                 {"**Interrupt Signal Release Detected**"}},
        LineCase{"BaudChange", "/BC2", false, LineAction::Nothing, {}, {}},
        // An adapter's banner, or a token in the wrong case: shown as it came, and the watchdog
        // started.
        LineCase{
            "Banner", "Vantor ready", false, LineAction::Unrecognised, {}, {"**Vantor ready**"}},
        LineCase{"LowerCaseToken", "/occ", false, LineAction::Unrecognised, {}, {"**/occ**"}}),
    platform::testing::caseName);

// lastOperation is the operation text the window is running, or empty where the code does not
// depend on it. reportsTxByteCount says whether the caller adds the acknowledged-bytes line.
struct EventCase {
  std::string name;
  std::uint16_t code;
  std::string lastOperation;
  bool generalCall;
  Strings lines;
  EventFollowUp followUp;
  bool reportsTxByteCount;
};

class EventCodes : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventCodes, WriteTheirLinesAndEndAsTheirRowSays) {
  const EventCase& c = GetParam();
  // The same code can give different results by operation. 0x118 under "Master Tx" ends the
  // operation with a completion line, but under "Master TxRx" it writes nothing and waits for the
  // receive.
  const EventRule rule = eventRule(c.code, c.lastOperation, c.generalCall);
  EXPECT_EQ(rule.Lines, c.lines);
  EXPECT_EQ(rule.FollowUp, c.followUp);
  EXPECT_EQ(rule.ReportsTxByteCount, c.reportsTxByteCount);
}

// Three error codes end the operation, while the bus time-out ends with no follow-up. Code 0x112
// writes no line and leaves that to its follow-up. Any code without a row gives the "Unknown
// Message Event Number" line with the code in four hex digits, as 0x0300 shows.
INSTANTIATE_TEST_SUITE_P(
    Codes, EventCodes,
    ::testing::Values(
        EventCase{"OpenComplete",
                  0x111,
                  "",
                  false,
                  {"** Open Successful **"},
                  EventFollowUp::LinkOpened,
                  false},
        EventCase{"NotResponding", 0x112, "", false, {}, EventFollowUp::NotResponding, false},
        EventCase{"Busy",
                  0x113,
                  "Master Tx",
                  false,
                  {"** Host Adapter Busy **"},
                  EventFollowUp::EndOfOperation,
                  false},
        EventCase{"BusError",
                  0x114,
                  "Master Tx",
                  false,
                  {"** I2C Bus Error Detected **"},
                  EventFollowUp::BusError,
                  false},
        EventCase{"NotAcknowledging",
                  0x115,
                  "Master Rx",
                  false,
                  {"** Addressed Slave Not Acknowledging **"},
                  EventFollowUp::EndOfOperation,
                  false},
        EventCase{"ArbitrationLost",
                  0x116,
                  "Master Tx",
                  false,
                  {"** I2C Master Bus Arbitration Loss Detected **"},
                  EventFollowUp::EndOfOperation,
                  false},
        EventCase{"BusTimeOut",
                  0x117,
                  "Master Tx",
                  false,
                  {"** I2C Bus TimeOut Detected **"},
                  EventFollowUp::None,
                  false},
        EventCase{"TransmitComplete",
                  0x118,
                  "Master Tx",
                  false,
                  {"** Master Tx Transfer Complete **"},
                  EventFollowUp::EndOfOperation,
                  true},
        // A transmit-then-receive waits for its receive, saying only how much was sent.
        EventCase{"TransmitPartOfATransmitReceive",
                  0x118,
                  "Master TxRx",
                  false,
                  {},
                  EventFollowUp::AwaitReceive,
                  true},
        EventCase{"ReceiveComplete",
                  0x119,
                  "Master Rx",
                  false,
                  {"** Master Rx Transfer Complete **"},
                  EventFollowUp::MasterReceived,
                  false},
        EventCase{"TransmitReceiveComplete",
                  0x119,
                  "Master TxRx",
                  false,
                  {"** Master TxRx Transfer Complete **"},
                  EventFollowUp::MasterReceived,
                  false},
        EventCase{"SlaveMessage",
                  0x211,
                  "",
                  false,
                  {"** I2C Slave Message Received **"},
                  EventFollowUp::SlaveReceived,
                  false},
        EventCase{"GeneralCall",
                  0x211,
                  "",
                  true,
                  {"** I2C General Call Recieved **"},
                  EventFollowUp::SlaveReceived,
                  false},
        EventCase{"SlaveRequest",
                  0x212,
                  "",
                  false,
                  {"** I2C Slave Message Requested **"},
                  EventFollowUp::SlaveTransmitRequested,
                  false},
        EventCase{"AddressChanged",
                  0x213,
                  "",
                  false,
                  {"** Change Slave Address Complete **"},
                  EventFollowUp::None,
                  false},
        EventCase{"GeneralCallChanged",
                  0x214,
                  "",
                  false,
                  {"** Change General Call Enable Complete **"},
                  EventFollowUp::None,
                  false},
        // 803 is an event the library also raises; it has no row of its own.
        EventCase{"FrameNotQueued",
                  0x0323,
                  "Master Tx",
                  false,
                  {"!!!!! Unknown Message Event Number 0x0323"},
                  EventFollowUp::None,
                  false},
        EventCase{"Unknown",
                  0x0300,
                  "",
                  false,
                  {"!!!!! Unknown Message Event Number 0x0300"},
                  EventFollowUp::None,
                  false}),
    platform::testing::caseName);

// The master and slave count lines differ in the case of "bytes" as well as in their prefix. A
// count of zero is still printed as (0).
TEST(EventRules, TheLinesOfAnOpenAndOfReceivedData) {
  EXPECT_EQ(addressesLine(0x6E, 0xA0), "Vantor Address is 0x6E, Target Address is 0xA0");
  EXPECT_EQ(txBytesAcknowledgedLine(12), "Master Tx bytes acknowledged (12)");
  EXPECT_EQ(receivedCountLine(ReceivedForm::Master, 0), "Master Rx bytes received (0)");
  EXPECT_EQ(receivedCountLine(ReceivedForm::Slave, 2), "Slave Rx Bytes Received (2)");
}

// hex selects the display form. text is the exact string expected for the bytes.
struct DisplayCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  bool hex;
  std::string text;
};

class ReceivedDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ReceivedDisplay, ShowsEveryByteInHexOrThePrintableOnesAsText) {
  // Hex form writes every byte as a tilde and two upper-case digits, so {0x48, 0x69} gives
  // "~48~69". Text form keeps bytes 0x20 to 0x7E as themselves and writes the rest like hex form.
  // {0x1F, 0x20, 0x7E, 0x7F} therefore gives "~1F", " ", "~" and "~7F".
  EXPECT_EQ(receivedDisplayText(GetParam().bytes, GetParam().hex), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ReceivedDisplay,
    ::testing::Values(DisplayCase{"Hex", {0x48, 0x69}, true, "~48~69"},
                      DisplayCase{"Text", {0x48, 0x69}, false, "Hi"},
                      // Space and tilde are printable; their neighbours are not.
                      DisplayCase{"EdgesOfPrintable", {0x1F, 0x20, 0x7E, 0x7F}, false, "~1F ~~7F"},
                      DisplayCase{"Nothing", {}, false, ""}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgmanager
