// An ASCII model's link through the main window, against the simulated adapter on an
// in-memory port: what crosses the line from Open Link to the closed port, byte for byte with
// its rate switches (read from the serial trace), the watchdog's ten attempts and its two
// endings, and the /INT monitor.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "msgcenter/testing/link_window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// What the trace shows of a write of `text`.
std::string written(const std::string& text) {
  std::ostringstream line;
  line << "write ok " << text.size() << " within 1000 ms:";
  for (const char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(c));
    line << hex;
  }
  return line.str();
}

std::string rate(int baud) {
  return "set baud=" + std::to_string(baud);
}

const std::string kResets = "\x12\x12\x12";

// The host's side of the line as the serial trace records it: opens, rates, writes and closes,
// without time stamps, port names and reads.
class WireTrace {
 public:
  Strings lines() const {
    Strings lines;
    for (const platform::testing::TraceRecord& record :
         platform::testing::traceRecords(capture_.text(), kSimPort)) {
      const std::string& op = record.Operation;
      if (op == "open" || op == "close") {
        lines.push_back(op + " " + record.Result);
      } else if (op == "set") {
        lines.push_back("set " + record.Details.substr(0, record.Details.find(' ')));
      } else if (op == "write") {
        lines.push_back("write " + record.Result + " " + record.Details);
      }
    }
    return lines;
  }

 private:
  platform::testing::SerialTraceCapture capture_;
};

struct OpenCase {
  std::string name;
  std::string simModel;
  Strings arguments;
  // From the "*" prompt to "/O\r".
  Strings initialisation;
  // From "/C\r" to the port's close.
  Strings close;
};

class AsciiOpenAndClose : public LinkWindowTest, public ::testing::WithParamInterface<OpenCase> {};

// The three resets step the rate down from 115,200 to 19,200 so that they reach an adapter an
// earlier link left at any rate; the rate the menu chose is switched to after "/B1" or "/B2".
TEST_P(AsciiOpenAndClose, WritesEveryCommandInOrderAtItsRate) {
  const OpenCase& c = GetParam();
  attachSimulator(c.simModel);
  TForm1& w = startWithList(c.arguments, {});
  std::optional<WireTrace> wire;
  wire.emplace();
  w.OpenLinkBtn.click();
  ASSERT_TRUE(passUntil([&] { return w.CloseLinkBtn.Enabled(); }, 2000)) << w.DataBox.Text();
  EXPECT_EQ(w.DataBox.Text(), "<<Link Open>>");
  EXPECT_FALSE(w.Timer2.Enabled());
  EXPECT_EQ(w.Timer2.Interval(), 5000u);
  w.CloseLinkBtn.click();
  EXPECT_EQ(w.DataBox.Text(), "<<Attempting to Close Link>>");
  ASSERT_TRUE(passUntil([&] { return w.OpenLinkBtn.Enabled(); }, 2000)) << w.DataBox.Text();
  EXPECT_EQ(w.DataBox.Text(), "<<Link Closed>>");
  EXPECT_FALSE(w.Timer2.Enabled());
  EXPECT_EQ(w.Timer2.Interval(), 10000u);

  Strings expected = {"open ok",        rate(115200), written(kResets), rate(57600),
                      written(kResets), rate(19200),  written(kResets)};
  expected.insert(expected.end(), c.initialisation.begin(), c.initialisation.end());
  expected.insert(expected.end(), c.close.begin(), c.close.end());
  expected.push_back("close ok");
  EXPECT_EQ(wire->lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Models, AsciiOpenAndClose,
    ::testing::Values(
        OpenCase{"VantorNXHasNoSetupCommands",
                 "nx",
                 {"VANTOR/NX", "COM9"},
                 {written("/F0\r"), written("/E0\r"), written("/IFE\r"), written("/O\r")},
                 {written("/C\r")}},
        // Its choice handler checks 115,200 baud although the menu hides the rates.
        OpenCase{"VantorLXSwitchesTo115200",
                 "lx",
                 {"VANTOR/LX", "COM9"},
                 {written("/B2\r"), rate(115200), written("/F0\r"), written("/E0\r"),
                  written("/A1\r"), written("/K2\r"), written("/U1000\r"), written("/N0\r"),
                  written("/IFE\r"), written("/O\r")},
                 {written("/C\r"), written(kResets)}},
        OpenCase{"VantorQXAt57600With400kHzAndTheMonitor",
                 "qx",
                 {"VANTOR/QX", "COM9", "BAUD57600", "CLOCK400K", "MONITOR/INT"},
                 {written("/B1\r"), rate(57600), written("/F0\r"), written("/E0\r"),
                  written("/A1\r"), written("/K3\r"), written("/U1000\r"), written("/N1\r"),
                  written("/IFE\r"), written("/O\r")},
                 {written("/C\r"), written(kResets)}},
        OpenCase{"DorritAt19200",
                 "dorrit",
                 {"DORRIT", "COM9", "BAUD19200", "CLOCK23K"},
                 {written("/F0\r"), written("/E0\r"), written("/A1\r"), written("/K0\r"),
                  written("/U1000\r"), written("/N0\r"), written("/IFE\r"), written("/O\r")},
                 {written("/C\r"), written(kResets)}}),
    platform::testing::caseName);

struct WatchdogCase {
  std::string name;
  std::string simModel;  // empty: no port 9 at all
};

class WatchdogAttempts : public LinkWindowTest,
                         public ::testing::WithParamInterface<WatchdogCase> {};

// Ten expiries in a row reopen the link, about a second apart; the eleventh gives up.
TEST_P(WatchdogAttempts, TenResynchronisationsThenTheTimeOutWarning) {
  if (!GetParam().simModel.empty()) {
    attachSimulator(GetParam().simModel).execute("fault silence on");
  }
  TForm1& w = startWithList({"VANTOR/NX", "COM9"}, {"A0|W|01,|Y|0"});
  w.OpenLinkBtn.click();
  pass(20000);
  platform::Millis previous = -1;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    const std::string text = "<< COMMUNICATION TIME-OUT (" + std::to_string(attempt) +
                             " of 10): Attempting to Resynchronize... >>";
    const platform::Millis at = timeOf(text);
    ASSERT_GE(at, 0) << text;
    if (previous >= 0) {
      EXPECT_GE(at - previous, 1000);
      EXPECT_LE(at - previous, 1300);
    }
    previous = at;
  }
  EXPECT_EQ(statusLines().back(),
            "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter "
            "Type... >>");
  EXPECT_EQ(messages().back(),
            "[Warning] COMMUNICATION TIME-OUT DETECTED\r\rPossible Conditions:\r\r1) I2C Clock "
            "(SCL) Line LOW (I2C Clock stretch in progress).\r2) Adapter Not Responding.\r\rCheck "
            "I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter Type...");
  EXPECT_EQ(w.State.ResyncAttempt, 1);
  EXPECT_TRUE(w.OpenLinkBtn.Enabled());
  EXPECT_FALSE(w.CloseLinkBtn.Enabled());
  EXPECT_FALSE(w.MasterTxBtn.Enabled());
  EXPECT_FALSE(w.Timer2.Enabled());
  EXPECT_FALSE(w.State.Link->PortOpen());
  EXPECT_FALSE(w.State.Link->ReaderRunning());
}

INSTANTIATE_TEST_SUITE_P(Causes, WatchdogAttempts,
                         ::testing::Values(WatchdogCase{"SilentAdapter", "nx"},
                                           WatchdogCase{"MissingPort", ""}),
                         platform::testing::caseName);

// "/I89" leaves its text in the status line; the next expiry reads it as a wrong model.
TEST_F(LinkWindowTest, AnInvalidCommandTurnsTheNextExpiryIntoTheWrongDeviceWarning) {
  attachSimulator("qx");
  TForm1& w = startLinked({"VANTOR/QX", "COM9"}, {"A0|W|ZZ,|Y|0"});
  w.MasterTxBtn.click();
  pass(200);
  EXPECT_EQ(w.DataBox.Text(), "Invalid Command Argument");
  ASSERT_TRUE(passUntil([&] { return w.OpenLinkBtn.Enabled(); }, 6000));
  EXPECT_EQ(messages().back(),
            "[Warning] INVALID COMMAND DETECTED\r\rPossible Cause:\r\rWrong Device Selected.");
  EXPECT_EQ(w.DataBox.Text(),
            "<< INVALID COMMAND DETECTED - Possible Cause: Wrong Device Selected. >>");
  EXPECT_EQ(w.State.PendingOperation, "");
  EXPECT_EQ(w.MasterTxBtn.Caption(), "Send");
  pass(3000);
  EXPECT_TRUE(w.OpenLinkBtn.Enabled()) << "nothing opens the link again";
}

// A message out when the adapter fell silent: the link comes back, and the list goes on with
// the message after it.
TEST_F(LinkWindowTest, AResynchronisedLinkResumesAfterTheOutstandingMessage) {
  sim::Adapter& adapter = attachSimulator("qx");
  TForm1& w =
      startLinked({"VANTOR/QX", "COM9"}, {"A0|W|00,01,|Y|0", "A0|W|00,02,|Y|0", "A0|W|00,03,|Y|0"});
  adapter.execute("fault silence on");
  w.MasterTxBtn.click();
  pass(4000);
  adapter.execute("fault silence off");
  ASSERT_TRUE(passUntil([&] { return !w.isSending() && w.CloseLinkBtn.Enabled(); }, 10000));
  EXPECT_EQ(countOf("<<Sending [Start][xA0+W][00][01]"), 1);
  EXPECT_EQ(countOf("<<Sending [Start][xA0+W][00][02]"), 1);
  EXPECT_EQ(countOf("<<Sending [Start][xA0+W][00][03]"), 1);
  EXPECT_EQ(w.State.RunReports.ExitStatus(), 1) << "the outstanding message's outcome is unknown";
}

// A watchdog already running keeps its period when it is started again: a message sent after
// Stop, or the close command, while an earlier message is still unanswered does not put off the
// expiry of the wait that began first.
struct RestartCase {
  std::string name;
  bool closeInsteadOfSend;
};

class WatchdogStartedAgain : public LinkWindowTest,
                             public ::testing::WithParamInterface<RestartCase> {};

TEST_P(WatchdogStartedAgain, ExpiresFiveSecondsAfterTheFirstMessage) {
  sim::Adapter& adapter = attachSimulator("qx");
  TForm1& w = startLinked({"VANTOR/QX", "COM9"}, {"A0|W|00,01,|Y|0"});
  adapter.execute("fault silence on");
  clearStatusLines();
  const platform::Millis sent = platform::now();
  w.MasterTxBtn.click();
  pass(1000);
  if (GetParam().closeInsteadOfSend) {
    pass(1000);
    w.CloseLinkBtn.click();
  } else {
    w.MasterTxBtn.click();  // Stop
    pass(1000);
    w.MasterTxBtn.click();  // Send: the message goes out again
  }
  ASSERT_TRUE(passUntil([&] { return w.OpenLinkBtn.Enabled(); }, 10000)) << w.DataBox.Text();
  const platform::Millis expired = timeOf("<< TIME-OUT");
  ASSERT_GE(expired, 0) << "Stop and Close Link give up at the next expiry";
  // The expiry closes the port (a reset, 100 ms, the close, 100 ms) before the line shows.
  EXPECT_GE(expired - sent, 5000);
  EXPECT_LE(expired - sent, 5000 + 200 + 10);
  EXPECT_EQ(messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, WatchdogStartedAgain,
                         ::testing::Values(RestartCase{"SendAfterStop", false},
                                           RestartCase{"CloseLinkWithAMessageOut", true}),
                         platform::testing::caseName);

TEST_F(LinkWindowTest, TheMonitorBoxIsSentAtOnceOnAnOpenLink) {
  attachSimulator("qx");
  WireTrace wire;
  TForm1& w = startLinked({"VANTOR/QX", "COM9"}, {});
  const std::size_t opened = wire.lines().size();
  w.IntMonitor.userClick();
  w.IntMonitor.userClick();
  const Strings lines = wire.lines();
  EXPECT_EQ(Strings(lines.begin() + static_cast<std::ptrdiff_t>(opened), lines.end()),
            (Strings{written("/N1\r"), written("/N0\r")}));
}

// The enabled controls, and the one with the focus, as the link-state table names them.
std::string linkControls(const TForm1& w) {
  std::string text;
  const auto add = [&text](const char* name, const ui::TControl& control) {
    if (control.Enabled()) {
      text += std::string(text.empty() ? "" : " ") + name + (control.Focused() ? "*" : "");
    }
  };
  add("OpenLinkBtn", w.OpenLinkBtn);
  add("CloseLinkBtn", w.CloseLinkBtn);
  add("MasterTxBtn", w.MasterTxBtn);
  add("GroupBox1", w.GroupBox1);
  add("ComPortListBox", w.ComPortListBox);
  add("RefreshBtn", w.RefreshBtn);
  add("MsgStrGrid", w.MsgStrGrid);
  return text;
}

TEST_F(LinkWindowTest, TheControlsFollowTheLinkState) {
  attachSimulator("qx");
  TForm1& w = startWithList({"VANTOR/QX", "COM9"}, {"A0|W|01,|Y|0"});
  const std::string closed = "OpenLinkBtn GroupBox1 ComPortListBox RefreshBtn MsgStrGrid";
  EXPECT_EQ(linkControls(w), closed);
  w.OpenLinkBtn.click();
  EXPECT_EQ(linkControls(w), "") << "opening";
  ASSERT_TRUE(passUntil([&] { return w.CloseLinkBtn.Enabled(); }, 2000));
  const std::string open = "CloseLinkBtn MasterTxBtn* MsgStrGrid";
  EXPECT_EQ(linkControls(w), open);
  w.CloseLinkBtn.click();
  EXPECT_EQ(linkControls(w), open) << "closing";
  ASSERT_TRUE(passUntil([&] { return w.OpenLinkBtn.Enabled(); }, 2000));
  EXPECT_EQ(linkControls(w), "OpenLinkBtn* GroupBox1 ComPortListBox RefreshBtn MsgStrGrid");
  EXPECT_EQ(w.MasterTxBtn.Caption(), "Send");
}

}  // namespace
}  // namespace msgcenter::testing
