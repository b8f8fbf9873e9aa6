/*
 * Drives each ASCII firmware model directly on a Bus that has the standard devices attached. The
 * tests write host text through receive() at a chosen baud rate and compare everything the
 * firmware sends back. They cover the reset handshake and speed changes, whole host sessions,
 * per-model command replies from tables, injected bus outcomes, the adapter as a slave to another
 * master, the /INT line, and faults and flow control. power() or openLink() has to come before any
 * exchange, because firmware_ starts empty.
 */
#include "sim/ascii_firmware.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/testing/case_name.h"
#include "sim/bus.h"
#include "sim/devices.h"

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reset the tests send before opening the link; when it is heard, the answer is "*".
constexpr std::string_view kReset = "\x12\x12\x12";

// The firmware on a real bus with the standard devices, fed as a host would feed it; `sent`
// collects everything the adapter sends.
class AsciiAdapter : public testing::Test {
 protected:
  // The devices are attached before any firmware is made, so every model sees the same bus.
  AsciiAdapter() { attachStandardDevices(bus_); }

  // Replaces any earlier firmware and binds its outputs to the fixture's collectors.
  void power(AsciiModel model) {
    firmware_ = makeAsciiFirmware(model, bus_);
    firmware_->send = [this](const Bytes& bytes) { sent_.append(bytes.begin(), bytes.end()); };
    firmware_->notice = [this](const std::string& line) { notices_.push_back(line); };
  }

  // The whole text goes in one receive() call, so several commands in one string arrive as a
  // single host write at one speed. Returns only what was sent since the last call.
  std::string exchange(std::string_view text, int hostBaud = 19200) {
    firmware_->receive(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hostBaud);
    return taken();
  }

  // Empties sent_, so each check sees only new output.
  std::string taken() { return std::exchange(sent_, {}); }

  // A failed ASSERT here returns only from this helper, and the test goes on with its own checks.
  void openLink(AsciiModel model) {
    power(model);
    ASSERT_EQ(exchange(kReset), "*");
    ASSERT_EQ(exchange("/O\r"), "/OCC\r");
  }

  Bus bus_;
  std::unique_ptr<Firmware> firmware_;
  std::string sent_;
  std::vector<std::string> notices_;
};

// ---- reset handshake and line speed ----

TEST_F(AsciiAdapter, HostHandshakeAtThreeSpeedsGetsOnePromptAtTheLast) {
  power(AsciiModel::QX);
  // Only the reset at 19,200 is answered; the first two are not heard.
  EXPECT_EQ(exchange(kReset, 115200), "");
  EXPECT_EQ(exchange(kReset, 57600), "");
  EXPECT_EQ(exchange(kReset, 19200), "*");
}

TEST_F(AsciiAdapter, ResetReachesAnAdapterLeftAtAHigherSpeed) {
  openLink(AsciiModel::QX);
  // The adapter is moved off 19,200 before the resets.
  EXPECT_EQ(exchange("/B2\r"), "/BC2\r");
  // The reset at 115,200 takes effect, but its prompt comes at 19,200 and is not heard.
  EXPECT_EQ(exchange(kReset, 115200), "");
  EXPECT_EQ(exchange(kReset, 57600), "");
  EXPECT_EQ(exchange(kReset, 19200), "*");
  // After the reset the link opens at 19,200 again.
  EXPECT_EQ(exchange("/O\r"), "/OCC\r");
}

TEST_F(AsciiAdapter, BaudCommandSwitchesAfterItsConfirmation) {
  power(AsciiModel::QX);
  exchange(kReset);
  // What follows the command in the same write is still sent at the old speed: noise.
  EXPECT_EQ(exchange("/B1\r/O\r"), "/BC1\r");
  // Afterwards 19,200 gets nothing and 57,600 is answered, so "/B1" selected 57,600.
  EXPECT_EQ(exchange("/O\r", 19200), "");
  EXPECT_EQ(exchange("/O\r", 57600), "/OCC\r");
}

TEST_F(AsciiAdapter, NoiseSpoilsOnlyTheLineItFallsInto) {
  power(AsciiModel::QX);
  exchange(kReset);
  EXPECT_EQ(exchange("/O", 19200), "");
  // The "x" at the wrong speed spoils the "/O" line: its carriage return brings no reply, not even
  // an error, while the next line is answered.
  EXPECT_EQ(exchange("x", 9600), "");
  EXPECT_EQ(exchange("\r/O\r"), "/OCC\r");
}

TEST_F(AsciiAdapter, ResetClosesTheLinkAndForgetsTheSettings) {
  openLink(AsciiModel::QX);
  // A destination and the monitor switch, both to be forgotten by the reset.
  exchange("/DA0\r/N1\r");
  EXPECT_EQ(exchange(kReset), "*");
  EXPECT_EQ(exchange("/T~00\r"), "/I88\r");
  EXPECT_EQ(exchange("/O\r/T~00\r"), "/OCC\r/I89\r");  // no destination any more
  bus_.setInterrupt(true);
  // With the monitor still on, this change would have been reported.
  EXPECT_EQ(taken(), "");  // monitor off again
}

TEST_F(AsciiAdapter, LineFeedsAndPartialResetsAreNotPartOfACommand) {
  power(AsciiModel::QX);
  exchange(kReset);
  // The two stray reset bytes and the trailing line feed are dropped, which leaves "/O".
  EXPECT_EQ(exchange("/\x12\x12O\r\n"), "/OCC\r");
}

// ---- whole sessions as the two host programs run them ----

TEST_F(AsciiAdapter, MessageCenterSessionOnQx) {
  power(AsciiModel::QX);
  EXPECT_EQ(exchange(kReset), "*");
  // The host's whole initialisation in one write; only "/O" answers, so the settings before it
  // reply with nothing.
  EXPECT_EQ(exchange("/F0\r/E0\r/A1\r/K2\r/U1000\r/N0\r/IFE\r/O\r"), "/OCC\r");
  EXPECT_EQ(exchange("/DA0\r/T~00~41\r"), "/MTC\r");
  // Reads back the byte that the previous exchange wrote.
  EXPECT_EQ(exchange("/DA0\r/T~00\r/R1\r"), "/MTC\r/MRC 41\r");
  EXPECT_EQ(exchange("/DA0\r/*T~00\r/*R2\r"), "/MTC\r/MRC 41 FF\r");
  // Nothing answers at 50, and "/SNA" is the same reply the fault table gives for an address NACK.
  EXPECT_EQ(exchange("/D50\r/T\r"), "/SNA\r");
  EXPECT_EQ(exchange("/C\r"), "/CCC\r");
  EXPECT_EQ(exchange(kReset), "*");
}

TEST_F(AsciiAdapter, MessageManagerSessionOnLxAt115200) {
  power(AsciiModel::LX);
  EXPECT_EQ(exchange(kReset), "*");
  EXPECT_EQ(exchange("/B2\r"), "/BC2\r");
  const int fast = 115200;
  // Everything after the "/BC2" confirmation is written at 115,200.
  EXPECT_EQ(exchange("/F0\r/IA2\r/G1\r/N0\r/NR\r/K3\r/U500\r/N1\r/O\r", fast), "/OCC\r");
  EXPECT_EQ(exchange("/D40\r/T~5A\r/R1\r", fast), "/MTC\r/MRC 5A\r");
  EXPECT_EQ(exchange("/C\r", fast), "/CCC\r");
}

TEST_F(AsciiAdapter, MessageCenterInitialisationOnNxIsAccepted) {
  power(AsciiModel::NX);
  EXPECT_EQ(exchange(kReset), "*");
  EXPECT_EQ(exchange("/F0\r/E0\r/IFE\r/O\r"), "/OCC\r");
}

TEST_F(AsciiAdapter, ZeroCountReadsTheLengthByteAndWhatItAnnounces) {
  openLink(AsciiModel::QX);
  EXPECT_EQ(exchange("/DA0\r/T~10~02~AA~BB~CC\r"), "/MTC\r");
  // "/R0" takes the first byte read as a count, so 02 brings AA and BB and leaves CC unread.
  EXPECT_EQ(exchange("/T~10\r/R0\r"), "/MTC\r/MRC 02 AA BB\r");
}

// ---- one command at a time, per model ----

struct CommandCase {
  // The row's test name, printed by PrintTo.
  const char* name;
  AsciiModel model;
  const char* input;
  const char* reply;
  // Rows print as their name, which keeps the listed test names stable.
  friend void PrintTo(const CommandCase& row, std::ostream* os) { *os << row.name; }
};

class AsciiCommand : public AsciiAdapter, public testing::WithParamInterface<CommandCase> {};

TEST_P(AsciiCommand, RepliesAsTheModelDoes) {
  // Each row starts from an open link on its own model, which is why the closed-link rows begin
  // with "/C".
  openLink(GetParam().model);
  EXPECT_EQ(exchange(GetParam().input), GetParam().reply);
}

// In these rows a command the model lacks answers "/I8F", a bad argument "/I89", a transfer on a
// closed link "/I88", and slave data without a request "/I8A".
INSTANTIATE_TEST_SUITE_P(
    Models, AsciiCommand,
    testing::Values(
        // Commands a model does not have.
        CommandCase{"NxHasOneSpeed", AsciiModel::NX, "/B1\r", "/I8F\r"},
        CommandCase{"NxHasOneClock", AsciiModel::NX, "/K2\r", "/I8F\r"},
        CommandCase{"NxHasNoTimeout", AsciiModel::NX, "/U1000\r", "/I8F\r"},
        CommandCase{"NxHasNoA1", AsciiModel::NX, "/A1\r", "/I8F\r"},
        CommandCase{"NxHasNoMonitor", AsciiModel::NX, "/N0\r", "/I8F\r"},
        CommandCase{"NxHasNoIntOutput", AsciiModel::NX, "/NA\r", "/I8F\r"},
        CommandCase{"DorritHasNoIntOutput", AsciiModel::Dorrit, "/NA\r/NR\r", "/I8F\r/I8F\r"},
        CommandCase{"UnknownLetter", AsciiModel::QX, "/Z\r", "/I8F\r"},
        CommandCase{"NoStopOnlyForTransfers", AsciiModel::QX, "/*O\r", "/I8F\r"},
        CommandCase{"NoLeadingSlash", AsciiModel::QX, "O\r", "/I8F\r"},
        CommandCase{"LowerCaseLetter", AsciiModel::QX, "/o\r", "/I8F\r"},
        // Accepted as host software sends them to each model.
        CommandCase{"DorritTakesTheMonitorSwitch", AsciiModel::Dorrit, "/N0\r/N1\r", ""},
        CommandCase{"KxRunsAt1000kHz", AsciiModel::KX, "/K4\r", ""},
        CommandCase{"LxConfirmsItsSpeed", AsciiModel::LX, "/B2\r", "/BC2\r"},
        CommandCase{"DorritConfirmsItsSpeed", AsciiModel::Dorrit, "/B0\r", "/BC0\r"},
        CommandCase{"LongestTimeout", AsciiModel::QX, "/U32767\r/U0\r", ""},
        CommandCase{"OpenTwice", AsciiModel::QX, "/O\r", "/OCC\r"},
        CommandCase{"EmptyLine", AsciiModel::QX, "\r", ""},
        // Bad arguments.
        CommandCase{"KxHasNo23kHz", AsciiModel::KX, "/K0\r", "/I89\r"},
        CommandCase{"QxHasNo1000kHz", AsciiModel::QX, "/K4\r", "/I89\r"},
        CommandCase{"NoSuchSpeed", AsciiModel::QX, "/B3\r", "/I89\r"},
        CommandCase{"TimeoutTooLong", AsciiModel::QX, "/U32768\r", "/I89\r"},
        CommandCase{"OddDestination", AsciiModel::QX, "/DA1\r", "/I89\r"},
        CommandCase{"DestinationNotHex", AsciiModel::QX, "/DZ0\r", "/I89\r"},
        CommandCase{"OddOwnAddress", AsciiModel::QX, "/IFF\r", "/I89\r"},
        CommandCase{"GeneralCallSwitch", AsciiModel::QX, "/G2\r", "/I89\r"},
        CommandCase{"MonitorSwitch", AsciiModel::QX, "/NX\r", "/I89\r"},
        CommandCase{"BrokenEscape", AsciiModel::QX, "/DA0\r/T~4\r", "/I89\r"},
        CommandCase{"ReadCountTooLarge", AsciiModel::QX, "/DA0\r/R1025\r", "/I89\r"},
        CommandCase{"ReadCountNotDecimal", AsciiModel::QX, "/DA0\r/R1x\r", "/I89\r"},
        CommandCase{"NoDestinationYet", AsciiModel::QX, "/T~00\r/R1\r", "/I89\r/I89\r"},
        CommandCase{"OpenTakesNoArgument", AsciiModel::QX, "/O1\r", "/I89\r"},
        CommandCase{"EmptySlaveData", AsciiModel::QX, "/S\r", "/I89\r"},
        // Transfers need an open link and, for "/S", a request.
        CommandCase{"TransfersOnAClosedLink", AsciiModel::QX,
                    "/C\r/DA0\r/T~00\r/*T~00\r/R1\r/*R1\r/S~FF\r",
                    "/CCC\r/I88\r/I88\r/I88\r/I88\r/I88\r"},
        CommandCase{"CloseTwice", AsciiModel::QX, "/C\r/C\r", "/CCC\r/CCC\r"},
        CommandCase{"SlaveDataWithoutRequest", AsciiModel::QX, "/S~FF\r", "/I8A\r"}),
    platform::testing::caseName);

// ---- bus outcomes ----

struct OutcomeCase {
  const char* name;
  BusOutcome outcome;
  const char* input;
  const char* reply;
  // Rows print as their name, which keeps the listed test names stable.
  friend void PrintTo(const OutcomeCase& row, std::ostream* os) { *os << row.name; }
};

class AsciiBusOutcome : public AsciiAdapter, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(AsciiBusOutcome, BecomesItsReplyForOneTransferOnly) {
  openLink(AsciiModel::QX);
  // A destination is set, so the injected outcome reaches a bus transfer and not a
  // missing-destination error.
  exchange("/DA0\r");
  bus_.failNext(GetParam().outcome);
  EXPECT_EQ(exchange(GetParam().input), GetParam().reply);
  // The same transfer succeeds afterwards: failNext affects one transfer only.
  EXPECT_EQ(exchange("/T~00\r"), "/MTC\r");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AsciiBusOutcome,
    testing::Values(OutcomeCase{"AddressNack", BusOutcome::AddressNack, "/T~00\r", "/SNA\r"},
                    OutcomeCase{"DataNack", BusOutcome::DataNack, "/T~00~01\r", "/SNA\r"},
                    OutcomeCase{"Busy", BusOutcome::Busy, "/T~00\r", "/I81\r"},
                    OutcomeCase{"ArbitrationLost", BusOutcome::ArbitrationLost, "/T~00\r",
                                "/I83\r"},
                    OutcomeCase{"BusError", BusOutcome::BusError, "/R1\r", "/I84\r"},
                    OutcomeCase{"BusTimeout", BusOutcome::Timeout, "/*R3\r", "/I85\r"},
                    OutcomeCase{"LengthByteLost", BusOutcome::Timeout, "/R0\r", "/I85\r"}),
    platform::testing::caseName);

// ---- the adapter's slave side ----

TEST_F(AsciiAdapter, AnotherMasterWritingToTheOwnAddressIsReported) {
  openLink(AsciiModel::QX);
  exchange("/IFE\r");
  // true means the adapter took the write; the bytes are reported after "/SRC".
  EXPECT_TRUE(bus_.otherMasterWrite(0xFE, {0x01, 0x02}));
  EXPECT_EQ(taken(), "/SRC 01 02\r");
  // The general-call address is refused until "/G1" turns general calls on.
  EXPECT_FALSE(bus_.otherMasterWrite(0x00, {0x05}));  // general calls are off
  EXPECT_EQ(exchange("/G1\r"), "");
  EXPECT_TRUE(bus_.otherMasterWrite(0x00, {0x05}));
  EXPECT_EQ(taken(), "/GRC 05\r");
}

TEST_F(AsciiAdapter, PowerOnOwnAddressHoldsUntilTheHostSetsOneAndAfterEachReset) {
  // The third argument is the own address at power-on; notice is left unbound in this test.
  firmware_ = makeAsciiFirmware(AsciiModel::QX, bus_, 0x70);
  firmware_->send = [this](const Bytes& bytes) { sent_.append(bytes.begin(), bytes.end()); };
  exchange(kReset);
  exchange("/O\r");
  EXPECT_TRUE(bus_.otherMasterWrite(0x70, {0x01}));
  EXPECT_EQ(taken(), "/SRC 01\r");
  exchange("/IFE\r");
  // Once the host sets an address, the power-on one is no longer answered.
  EXPECT_FALSE(bus_.otherMasterWrite(0x70, {0x01}));
  exchange(std::string(kReset) + "/O\r");
  // A reset followed by a reopen brings the power-on address back.
  EXPECT_TRUE(bus_.otherMasterWrite(0x70, {0x01}));
}

TEST_F(AsciiAdapter, OwnAddressIsDeafWhileTheLinkIsClosed) {
  openLink(AsciiModel::QX);
  exchange("/IFE\r/G1\r/C\r");
  EXPECT_FALSE(bus_.otherMasterWrite(0xFE, {0x01}));
  EXPECT_FALSE(bus_.otherMasterWrite(0x00, {0x01}));
  EXPECT_FALSE(bus_.otherMasterRead(0xFE, 1));
  // A closed link accepts nothing and reports nothing.
  EXPECT_EQ(taken(), "");
}

TEST_F(AsciiAdapter, AnotherMasterReadingGetsWhatTheHostSupplies) {
  openLink(AsciiModel::QX);
  exchange("/IA2\r");
  ASSERT_TRUE(bus_.otherMasterRead(0xA2, 3));
  // The read request is passed to the host as "/STR"; the other master waits until "/S" answers
  // it.
  EXPECT_EQ(taken(), "/STR\r");
  EXPECT_EQ(exchange("/S~00~01~02\r"), "/STC\r");
  ASSERT_FALSE(bus_.otherMasterReads().empty());
  EXPECT_EQ(bus_.otherMasterReads().back(), (Bytes{0x00, 0x01, 0x02}));
  EXPECT_EQ(exchange("/S~00\r"), "/I8A\r");  // that request was served
}

TEST_F(AsciiAdapter, SlaveDataShorterOrLongerThanTheReadIsFittedToIt) {
  openLink(AsciiModel::QX);
  exchange("/IA2\r");
  ASSERT_TRUE(bus_.otherMasterRead(0xA2, 2));
  // One byte given for a two-byte read is padded with FF.
  EXPECT_EQ(taken() + exchange("/S~FF\r"), "/STR\r/STC\r");
  EXPECT_EQ(bus_.otherMasterReads().back(), (Bytes{0xFF, 0xFF}));
  ASSERT_TRUE(bus_.otherMasterRead(0xA2, 1));
  // Plain text counts too: "AB" for a one-byte read is cut down to 'A'.
  EXPECT_EQ(taken() + exchange("/SAB\r"), "/STR\r/STC\r");
  EXPECT_EQ(bus_.otherMasterReads().back(), (Bytes{'A'}));
  EXPECT_EQ(bus_.slaveReadOutstanding(), 0u);
}

TEST_F(AsciiAdapter, ClosingDuringASlaveReadReleasesTheOtherMaster) {
  openLink(AsciiModel::QX);
  exchange("/IA2\r");
  ASSERT_TRUE(bus_.otherMasterRead(0xA2, 2));
  taken();
  EXPECT_EQ(exchange("/C\r"), "/CCC\r");
  EXPECT_EQ(bus_.slaveReadOutstanding(), 0u);
  // Closing answers the waiting read with FF bytes, so the other master is not left waiting.
  EXPECT_EQ(bus_.otherMasterReads().back(), (Bytes{0xFF, 0xFF}));
}

// ---- /INT ----

TEST_F(AsciiAdapter, MonitorReportsChangesOfTheIntLineOnlyWhileOn) {
  openLink(AsciiModel::QX);
  bus_.setInterrupt(true);
  // The monitor starts off, so this change goes unreported.
  EXPECT_EQ(taken(), "");
  bus_.setInterrupt(false);
  exchange("/N1\r");
  bus_.setInterrupt(true);
  EXPECT_EQ(taken(), "/NSA\r");
  bus_.setInterrupt(false);
  EXPECT_EQ(taken(), "/NSR\r");
}

TEST_F(AsciiAdapter, OwnIntOutputAndAnotherDeviceShareOneLine) {
  openLink(AsciiModel::QX);
  // With the monitor on, the host pulling its own output low is reported at once.
  EXPECT_EQ(exchange("/N1\r/NA\r"), "/NSA\r");
  bus_.setInterrupt(true);
  EXPECT_EQ(exchange("/NR\r"), "");  // still held low by the other device
  bus_.setInterrupt(false);
  // Only the real release of the shared line is reported.
  EXPECT_EQ(taken(), "/NSR\r");
}

// The world around the adapter sees its /INT output change, and only a change.
TEST_F(AsciiAdapter, TheHostDrivingTheIntOutputIsReported) {
  openLink(AsciiModel::QX);
  // The second "/NA" changes nothing, so only two notices are expected.
  exchange("/NA\r/NA\r/NR\r");
  EXPECT_EQ(notices_, (std::vector<std::string>{"event int asserted", "event int released"}));
}

TEST_F(AsciiAdapter, DorritHasNoIntLineToReport) {
  openLink(AsciiModel::Dorrit);
  exchange("/N1\r");
  bus_.setInterrupt(true);
  // Dorrit accepts "/N1" but reports no change of the line.
  EXPECT_EQ(taken(), "");
}

// ---- faults and flow control ----

TEST_F(AsciiAdapter, OverflowLosesTheCommand) {
  openLink(AsciiModel::QX);
  // Without "on" the fault loses just the next command, so the "/T" that follows finds no
  // destination.
  ASSERT_TRUE(firmware_->command({"fault", "overflow"}));
  EXPECT_EQ(exchange("/DA0\r/T~00\r"), "/I90\r/I89\r");  // the "/DA0" was lost
  ASSERT_TRUE(firmware_->command({"fault", "overflow", "on"}));
  EXPECT_EQ(exchange("/O\r/O\r"), "/I90\r/I90\r");
  ASSERT_TRUE(firmware_->command({"fault", "overflow", "off"}));
  EXPECT_EQ(exchange("/O\r"), "/OCC\r");
  // A 5,000-character line overflows even with the fault off, and the command after it is answered
  // as usual.
  EXPECT_EQ(exchange("/T" + std::string(5000, 'x') + "\r/O\r"), "/I90\r/OCC\r");
}

TEST_F(AsciiAdapter, UnknownFaultWordsAreLeftToOthers) {
  power(AsciiModel::QX);
  // false means the firmware does not handle these words, so the caller may pass them on to
  // others.
  EXPECT_FALSE(firmware_->command({"fault", "silence", "on"}));
  EXPECT_FALSE(firmware_->command({"fault", "busy", "on"}));
  EXPECT_FALSE(firmware_->command({"fault", "slow", "on"}));
  EXPECT_FALSE(firmware_->command({"fault", "overflow", "maybe"}));
  EXPECT_FALSE(firmware_->command({"int", "assert"}));
}

TEST_F(AsciiAdapter, XoffHoldsRepliesUntilXon) {
  openLink(AsciiModel::QX);
  // After XOFF (0x13) the reply is held back until XON (0x11) arrives.
  EXPECT_EQ(exchange("\x13/C\r"), "");
  EXPECT_EQ(exchange("\x11"), "/CCC\r");
}

}  // namespace
}  // namespace sim
