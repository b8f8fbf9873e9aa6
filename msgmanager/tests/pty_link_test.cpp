// The Message Manager's windows against vantor-sim on a pseudo-terminal, on the real clock: a
// link opened through the setup dialog's defaults, "~00Hello world" written to the EEPROM at
// A0, read back with a transmit-then-receive and a receive, the link closed; what the program
// wrote to the port byte for byte from its serial trace, and what the panes show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/testing/sim_process.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

// Each passUntil below waits at most this long. The fixture runs on the real clock, so this is
// wall time spent waiting on the separate simulator process.
constexpr platform::Millis kReplyWaitMs = 10000;

// One model's run. The expected wire is compared whole, so a single extra or missing byte from the
// host fails the case.
struct PtyCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  // True when the host speaks command frames. The events then carry a "bytes acknowledged" line
  // after each write, and the trace is read with hostFrames instead of hostWireText.
  bool frames;
  std::string wire;  // what the host wrote: ASCII text with its rates, or command frames
};

class PtyLink : public WindowTest, public ::testing::WithParamInterface<PtyCase> {
 protected:
  // Built on the real clock, since the simulator here is its own process and answers in wall time.
  PtyLink() : WindowTest(ui::testing::TestClock::Real) {}
  sim::testing::SimProcess sim_;
};

TEST_P(PtyLink, WritesReadsBackAndClosesWithTheWireByteForByte) {
  const PtyCase& c = GetParam();
  // The simulator listens on kSimPort before the window starts, so the link opened with the setup
  // dialog's defaults finds it; failure() says why a start failed.
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kSimPort})) << sim_.failure();
  TMain& w = start(c.model);
  // Taken before openLink, because an open port keeps the trace it opened with; a capture begun
  // after the open would miss the open's writes.
  platform::testing::SerialTraceCapture trace;
  openLink();
  ASSERT_TRUE(passUntil([&w] { return w.CloseButton.Enabled(); }, kReplyWaitMs))
      << w.StatusMemo.Text();

  // Item 80 (0xA0 / 2) of the address list is the one reported as "Target Address is 0xA0".
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  // "~00" is one byte, the EEPROM word address, followed by eleven text bytes: twelve in all, as
  // "Master Tx bytes to write (12)" expects.
  w.SendData.setText("~00Hello world");
  w.MasterTxButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.MasterTxButton.Enabled(); }, kReplyWaitMs))
      << w.StatusMemo.Text();
  // Only the address goes out, set back to 00, and then five bytes come in, shown in hex as
  // "~48~65~6C~6C~6F".
  w.SendData.setText("~00");
  w.MRCntEdit.setText("5");
  w.MTxRxButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.MTxRxButton.Enabled(); }, kReplyWaitMs))
      << w.StatusMemo.Text();
  // With hex display off, the next six bytes show as the text " world"; that read goes on from
  // where the last read stopped.
  w.HexDisplay.setChecked(false);
  w.MRCntEdit.setText("6");
  w.MasterRxButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.MasterRxButton.Enabled(); }, kReplyWaitMs))
      << w.StatusMemo.Text();
  w.CloseButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.OpenButton.Enabled(); }, kReplyWaitMs))
      << w.StatusMemo.Text();

  EXPECT_EQ(received(), (Strings{"~48~65~6C~6C~6F", " world"}));
  Strings expected = {"Master Tx bytes to write (12)"};
  if (c.frames) {
    expected.push_back("Master Tx bytes acknowledged (12)");
  }
  expected.insert(expected.end(), {"** Master Tx Transfer Complete **",
                                   "Master Tx bytes to write (1)", "Master Rx bytes to read (5)"});
  if (c.frames) {
    expected.push_back("Master Tx bytes acknowledged (1)");
  }
  expected.insert(expected.end(),
                  {"Master Rx bytes received (5)", "** Master TxRx Transfer Complete **",
                   "Master Rx bytes to read (6)", "Master Rx bytes received (6)",
                   "** Master Rx Transfer Complete **",
                   "**Attempting to Close Link. Please wait.**", "**Link Closed**"});
  EXPECT_EQ(eventsFrom("Master Tx bytes to write"), expected);
  // Read after the close, so the text holds the closing writes at the end of each case's expected
  // wire.
  const std::string text = trace.text();
  EXPECT_EQ(c.frames ? platform::testing::hostFrames(text, kSimPort)
                     : platform::testing::hostWireText(text, kSimPort),
            c.wire);
  // "ok eeprom " takes 10 characters, and twelve two-digit bytes with the eleven spaces between
  // them take 35. So 45 ends at the twelfth byte, which must still read FF, because the write held
  // only eleven data bytes after its address.
  EXPECT_EQ(sim_.command("eeprom").substr(0, 45), "ok eeprom 48 65 6C 6C 6F 20 77 6F 72 6C 64 FF");
}

// The bytes each ASCII model sends before its first command, repeated at three line rates from
// fastest to slowest. A rate in braces marks where the trace saw the line change.
const std::string kResets = R"({115200}\x12\x12\x12{57600}\x12\x12\x12{19200}\x12\x12\x12)";
// The write, the transmit-then-receive and the receive as the ASCII models send them, with the
// target address sent again before each. The NX and QX runs differ only in what comes before and
// after this.
const std::string kAsciiMessages =
    R"(/DA0\r/T~00Hello world\r/DA0\r/*T~00\r/R5\r/DA0\r/R6\r)";

// The QX changes its line rate after its first command, so it carries a second rate mark. It also
// writes more after "/C" than the NX does.
INSTANTIATE_TEST_SUITE_P(
    Models, PtyLink,
    ::testing::Values(
        PtyCase{"Vantor", "vantor", AdapterModel::Vantor, true,
                "[01 6E 03 E8 02 01 00 02 00]"
                "[11 A1 00 48 65 6C 6C 6F 20 77 6F 72 6C 64]"
                "[24 A1 00 05 00][23 A0 00 06 01 01][51]"},
        PtyCase{"VantorNX", "nx", AdapterModel::VantorNX, false,
                kResets + R"(/F0\r/I6E\r/G1\r/O\r)" + kAsciiMessages + R"(/C\r)"},
        PtyCase{"VantorQX", "qx", AdapterModel::VantorQX, false,
                kResets + R"(/B2\r{115200}/F0\r/I6E\r/G1\r/N0\r/NR\r/K2\r/U1000\r/N0\r/O\r)" +
                    kAsciiMessages + R"(/C\r\x12\x12\x12)"}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgmanager::testing
