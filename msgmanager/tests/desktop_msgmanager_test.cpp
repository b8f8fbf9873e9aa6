// The Message Manager itself, the program as it is built, on an X server of the test's own with
// the Qt backend, against vantor-sim on a pseudo-terminal, driven through the mouse and the
// keyboard as a user drives it: the model picked in the chooser, the link opened with the setup
// dialog's defaults, the data entered in its dialog, the three master operations, the adapter
// read and written by the simulator's other master, the status window, Close, and File, Exit.
// The panes are read off the screen map line by line, and what the program wrote to the port off
// its serial trace.
//
// One launch per model: the steps follow each other as a user takes them. The port folder and
// the trace capture are made before the simulator and the program, which inherit both; the
// session goes first, so the program ends before the simulator.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/poll_until.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/testing/sim_process.h"
#include "ui/qt/testing/assistive_tool.h"
#include "ui/qt/testing/desktop_session.h"

namespace msgmanager {
namespace {

using Strings = std::vector<std::string>;
using ui::qt::ScreenSpot;

constexpr const char* kTitle = "Orrin Systems Corp. - Vantor Message Manager";
constexpr int kPort = 3;

struct DesktopCase {
  std::string name;
  std::string simModel;
  std::string chooserButton;  // the model's picture button in the chooser
  bool frames;                // through the link library, or ASCII commands
  bool slaveSide;             // the simulator's other master reads and writes the adapter
  bool statusWindow;          // View, Status looked at while the link is open
  std::string wire;           // what the program wrote: command frames, or ASCII text with rates

  friend void PrintTo(const DesktopCase& row, std::ostream* out) { *out << row.name; }
};

std::string joined(const Strings& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

Strings linesOf(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The status window's lines for the link of this test, Vantor on the simulator after the
// operations; the callback's address is checked apart.
Strings expectedStatusLines(const std::filesystem::path& logFile) {
  return {"Using Comport  3",
          "Log File Size = 1000",
          "Log File Name = " + logFile.string(),
          "Log File Level = 0",
          "WmMsgNo = 0",
          "CallBack Func Addr = ",
          "Host Slave Address = 0x6E",
          "Bus TimeOut (Msec) = 1000",
          "Master Bit Rate Code = 2",
          "Master Rx Buffer Size = 512",
          "Master Tx Buffer Size = 512",
          "Master Arbitration Retries = 0",
          "Slave Rx General Call Enabled = 1",
          "Slave Rx Buffer Size = 512",
          "Slave Tx Buffer Size = 512",
          "Master Status Code = 0x119",  // the last receive
          "Slave Status Code = 0x202",   // idle once the slave's message was fetched
          "Link Status Code = 0x01",
          "Master Tx Byte Count = 1",
          "Master Rx Message Size = 0",  // fetched
          "Master Rx Message Present = 0",
          "Slave Tx Message Req. = 0",
          "Slave Rx Message Present = 0",
          "Slave Rx Message Size = 0",
          "Slave Rx General Call Detect = 0",
          "DLL Version = 2.13",
          "API Version = 2",
          "Firmware Version = 2.13"};
}

// The program on a display of the test's own, and the steps a user takes in it.
class MsgManagerDesktop : public ::testing::Test {
 protected:
  bool start() {
    return desktop_.startDisplay() &&
           desktop_.launch(ui::qt::testing::DesktopSession::programUnderTest(MSGMANAGER_PROGRAM),
                           {}) &&
           desktop_.waitForWindow(kTitle);
  }

  bool chooseModel(const std::string& button) {
    return desktop_.waitForSpot("WelcomeForm") && desktop_.click("WelcomeForm." + button) &&
           desktop_.waitForGone("WelcomeForm");
  }

  // The panes show exactly these lines. A line is added in the same step as the buttons it
  // frees, so the next click finds them enabled.
  bool eventsShow(const Strings& lines) {
    return desktop_.waitForText("Main.StatusMemo", joined(lines));
  }
  bool receivedShows(const Strings& lines) {
    return desktop_.waitForText("Main.RecMemo", joined(lines));
  }

  // "Open", and the setup dialog's defaults taken with OK.
  bool openWithDefaults() {
    return desktop_.click("Main.OpenButton") && desktop_.click("Form4.OKBitBtn") &&
           desktop_.waitForGone("Form4");
  }

  // The data text is read-only: a press on it opens its dialog, where it is edited.
  bool enterMasterData(const std::string& text) {
    return desktop_.click("Main.SendData") && desktop_.click("Form9.SendData2") &&
           desktop_.pressKeys({"ctrl+a"}) && desktop_.typeText(text) &&
           desktop_.waitForText("Form9.SendData2", text) && desktop_.click("Form9.OKBitBtn") &&
           desktop_.waitForGone("Form9") && desktop_.waitForText("Main.SendData", text);
  }

  bool enterReceiveCount(const std::string& count) {
    return desktop_.click("Main.MRCntEdit") && desktop_.pressKeys({"ctrl+a"}) &&
           desktop_.typeText(count) && desktop_.waitForText("Main.MRCntEdit", count);
  }

  // View, Status: the window fills its text when it becomes active.
  std::optional<Strings> statusWindowLines() {
    if (!desktop_.click("Main.View1") || !desktop_.click("Main.Status1")) {
      return std::nullopt;
    }
    const std::optional<ScreenSpot> memo = desktop_.waitForSpot(
        "Form2.StatusMemo1",
        [](const ScreenSpot& spot) { return linesOf(spot.Text).size() == 28; });
    return memo ? std::optional(linesOf(memo->Text)) : std::nullopt;
  }

  bool exitByMenu() { return desktop_.click("Main.File1") && desktop_.click("Main.N1"); }

  platform::testing::LeakGuard guard_;   // goes last: nothing of the test's stays open
  platform::testing::PortFolder ports_;  // the simulator's port, which discovery finds alone
  platform::testing::SerialTraceCapture trace_;
  sim::testing::SimProcess sim_;
  ui::qt::testing::DesktopSession desktop_;
};

class MsgManagerDesktopTest : public MsgManagerDesktop,
                              public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(MsgManagerDesktopTest, MastersAndAnswersThroughTheWindowsWithTheWireByteForByte) {
  const DesktopCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(chooseModel(c.chooserButton)) << desktop_.failure();
  ASSERT_TRUE(openWithDefaults()) << desktop_.failure();
  // "Open" cleared the pane.
  Strings events = {"Opening Link. Please wait.", "** Open Successful **",
                    "Vantor Address is 0x6E, Target Address is 0x6E"};
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();

  ASSERT_TRUE(desktop_.clickItem("Main.TargetAddrBox", "A0")) << desktop_.failure();
  events.push_back("Target Address is 0xA0");
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();

  // "Hello" into the EEPROM from its first byte.
  ASSERT_TRUE(enterMasterData("~00Hello")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MasterTxButton")) << desktop_.failure();
  events.push_back("Master Tx bytes to write (6)");
  if (c.frames) {
    events.push_back("Master Tx bytes acknowledged (6)");
  }
  events.push_back("** Master Tx Transfer Complete **");
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();

  // Read back from the first byte in one transaction; the library reports the write first.
  ASSERT_TRUE(enterMasterData("~00")) << desktop_.failure();
  ASSERT_TRUE(enterReceiveCount("5")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MTxRxButton")) << desktop_.failure();
  events.insert(events.end(), {"Master Tx bytes to write (1)", "Master Rx bytes to read (5)"});
  if (c.frames) {
    events.push_back("Master Tx bytes acknowledged (1)");
  }
  events.insert(events.end(),
                {"Master Rx bytes received (5)", "** Master TxRx Transfer Complete **"});
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
  EXPECT_TRUE(receivedShows({"~48~65~6C~6C~6F"})) << desktop_.failure();

  // The EEPROM's pointer back to its first byte, then a receive alone, shown as text.
  ASSERT_TRUE(desktop_.click("Main.HexDisplay")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MasterTxButton")) << desktop_.failure();
  events.push_back("Master Tx bytes to write (1)");
  if (c.frames) {
    events.push_back("Master Tx bytes acknowledged (1)");
  }
  events.push_back("** Master Tx Transfer Complete **");
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MasterRxButton")) << desktop_.failure();
  events.insert(events.end(), {"Master Rx bytes to read (5)", "Master Rx bytes received (5)",
                               "** Master Rx Transfer Complete **"});
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
  Strings received = {"~48~65~6C~6C~6F", "Hello"};
  EXPECT_TRUE(receivedShows(received)) << desktop_.failure();

  if (c.slaveSide) {
    // Another master reads the adapter's own address: it gets the default slave text.
    EXPECT_EQ(sim_.command("read 0x37 3"), "ok read 0x37 3");
    EXPECT_EQ(sim_.lineStartingWith("event read"), "event read 0x37 00 01 02");
    events.push_back("** I2C Slave Message Requested **");
    // The library's answer is counted; the ASCII adapter confirms its own.
    events.push_back(c.frames ? "Slave Tx Data Bytes (3)" : "** Slave Tx Complete **");
    ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
    // And writes to it; Hex Display is still off.
    EXPECT_EQ(sim_.command("write 0x37 41 42"), "ok write 0x37 2");
    events.insert(events.end(),
                  {"** I2C Slave Message Received **", "Slave Rx Bytes Received (2)"});
    ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
    received.push_back("AB");
    EXPECT_TRUE(receivedShows(received)) << desktop_.failure();
  }

  if (c.statusWindow) {
    const std::optional<Strings> status = statusWindowLines();
    ASSERT_TRUE(status) << desktop_.failure();
    // The log's name is the setup dialog's default in the program's data folder.
    Strings expected = expectedStatusLines(
        desktop_.Folder() /
        "home/.local/share/Orrin/Vantor Message Manager 5.5/Log Files/LOG_COM1.TXT");
    Strings shown = *status;
    // As wide as an address: sixteen digits here.
    EXPECT_TRUE(std::regex_match(shown[5], std::regex("CallBack Func Addr = [0-9A-F]{16}")))
        << shown[5];
    shown[5] = expected[5];
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(desktop_.click("Form2.BitBtn1")) << desktop_.failure();
    ASSERT_TRUE(desktop_.waitForGone("Form2")) << desktop_.failure();
  }

  ASSERT_TRUE(desktop_.click("Main.CloseButton")) << desktop_.failure();
  events.insert(events.end(), {"**Attempting to Close Link. Please wait.**", "**Link Closed**"});
  ASSERT_TRUE(eventsShow(events)) << desktop_.failure();
  EXPECT_TRUE(receivedShows(received)) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();

  const std::string trace = trace_.text();
  EXPECT_EQ(c.frames ? platform::testing::hostFrames(trace, kPort)
                     : platform::testing::hostWireText(trace, kPort),
            c.wire);
}

// The handshake's resets at the three rates; then the messages of the test, after the open.
const std::string kResets = R"({115200}\x12\x12\x12{57600}\x12\x12\x12{19200}\x12\x12\x12)";
const std::string kAsciiMessages =
    R"(/DA0\r/T~00Hello\r/DA0\r/*T~00\r/R5\r/DA0\r/T~00\r/DA0\r/R5\r)";

INSTANTIATE_TEST_SUITE_P(
    Models, MsgManagerDesktopTest,
    ::testing::Values(
        // Open, write, write-then-read, write, read, the slave's answer, close.
        DesktopCase{"Vantor", "vantor", "BitBtn3", true, true, true,
                    "[01 6E 03 E8 02 01 00 02 00][11 A1 00 48 65 6C 6C 6F][24 A1 00 05 00]"
                    "[11 A1 00][23 A0 00 05 01 01][43 00 01 02][51]"},
        DesktopCase{"VantorNX", "nx", "BitBtn2", false, false, false,
                    kResets + R"(/F0\r/I6E\r/G1\r/O\r)" + kAsciiMessages + R"(/C\r)"},
        // At 115,200 after the handshake; the resets again when the port closes.
        DesktopCase{"VantorQX", "qx", "VantorQXBitBtn", false, true, false,
                    kResets + R"(/B2\r{115200}/F0\r/I6E\r/G1\r/N0\r/NR\r/K2\r/U1000\r/N0\r/O\r)" +
                        kAsciiMessages + R"(/S~00~01~02\r/C\r\x12\x12\x12)"}),
    platform::testing::caseName);

// ---- What a user meets in the windows, given as a user gives it ----

// Double-click clears a pane: the events of the link, and what was received.
TEST_F(MsgManagerDesktop, UserPathDoubleClickClearsEachPane) {
  ASSERT_TRUE(sim_.start({.model = "vantor", .port = kPort})) << sim_.failure();
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(openWithDefaults()) << desktop_.failure();
  ASSERT_TRUE(desktop_.clickItem("Main.TargetAddrBox", "A0")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MasterRxButton")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForSpot("Main.RecMemo", [](const ScreenSpot& spot) {
    return !spot.Text.empty();
  })) << desktop_.failure();

  ASSERT_TRUE(desktop_.doubleClick("Main.StatusMemo")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Main.StatusMemo", "")) << desktop_.failure();
  ASSERT_TRUE(desktop_.doubleClick("Main.RecMemo")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Main.RecMemo", "")) << desktop_.failure();
  // The pane goes on with the next line.
  ASSERT_TRUE(desktop_.click("Main.MasterRxButton")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText(
      "Main.StatusMemo", joined({"Master Rx bytes to read (1)", "Master Rx bytes received (1)",
                                 "** Master Rx Transfer Complete **"})))
      << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

struct DataDialogCase {
  std::string name;
  std::string mainText;  // the main window's read-only text, which opens the dialog
  std::string dialog;
  std::string edit;
  std::string warning;

  friend void PrintTo(const DataDialogCase& row, std::ostream* out) { *out << row.name; }
};

class MsgManagerDataDialogTest : public MsgManagerDesktop,
                                 public ::testing::WithParamInterface<DataDialogCase> {};

// OK on an invalid text warns; the dialog stays with what was typed, and takes it once it is
// put right.
TEST_P(MsgManagerDataDialogTest, UserPathAnInvalidTextStaysInItsDialogWithTheWarning) {
  const DataDialogCase& c = GetParam();
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click(c.mainText)) << desktop_.failure();
  ASSERT_TRUE(desktop_.click(c.edit)) << desktop_.failure();
  ASSERT_TRUE(desktop_.pressKeys({"ctrl+a"}) && desktop_.typeText("~G0")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click(c.dialog + ".OKBitBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForText("MessageBox", c.warning)) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("MessageBox.OK")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForGone("MessageBox")) << desktop_.failure();

  EXPECT_TRUE(desktop_.waitForText(c.edit, "~G0")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText(c.mainText, "~00~01~02")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click(c.edit)) << desktop_.failure();
  ASSERT_TRUE(desktop_.pressKeys({"ctrl+a"}) && desktop_.typeText("~05")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click(c.dialog + ".OKBitBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForGone(c.dialog)) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText(c.mainText, "~05")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MsgManagerDataDialogTest,
    ::testing::Values(DataDialogCase{"MasterTxData", "Main.SendData", "Form9", "Form9.SendData2",
                                     "Invalid Master Tx Data"},
                      DataDialogCase{"SlaveTxData", "Main.SlaveDataEdit", "Form8",
                                     "Form8.SlaveDataEdit2", "Invalid Slave Tx Data"}),
    platform::testing::caseName);

// Quick Start, opened from the setup dialog while that is up, scrolls and closes; the setup
// dialog stays.
TEST_F(MsgManagerDesktop, UserPathQuickStartFromTheSetupDialogScrollsAndCloses) {
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.OpenButton")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form4.QuickStart")) << desktop_.failure();
  EXPECT_TRUE(desktop_.scrollDown("Form7.Memo1")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form7.OKButton")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForGone("Form7")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForSpot("Form4.OKBitBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form4.CancleBitBtn")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForGone("Form4")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// Pixels near pure lime in a picture of a window, within the part `area` (all of it when
// empty).
int limePixels(const QImage& picture, QRect area = {}) {
  area = area.isEmpty() ? picture.rect() : area.intersected(picture.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      count += qGreen(pixel) > 200 && qRed(pixel) < 90 && qBlue(pixel) < 90 ? 1 : 0;
    }
  }
  return count;
}

// Auto Repeat paints its box lime while it repeats; when the repetition ends, nothing of the
// colour stays, in the box or anywhere in the window, also after Close and a new Open.
TEST_F(MsgManagerDesktop, UserPathTheAutoRepeatColourComesBackWhole) {
  ASSERT_TRUE(sim_.start({.model = "vantor", .port = kPort})) << sim_.failure();
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(openWithDefaults()) << desktop_.failure();
  ASSERT_TRUE(desktop_.clickItem("Main.TargetAddrBox", "A0")) << desktop_.failure();
  const std::optional<ScreenSpot> window = desktop_.waitForSpot("Main");
  const std::optional<ScreenSpot> box = desktop_.waitForSpot("Main.AutoRepeat");
  ASSERT_TRUE(window && box) << desktop_.failure();
  const QRect boxArea(box->Left - window->Left, box->Top - window->Top, box->Width, box->Height);
  const auto limeIn = [&](QRect area) {
    const QImage picture = desktop_.captureWindow(kTitle);
    return picture.isNull() ? -1 : limePixels(picture, area);
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    return platform::testing::pollUntil(std::chrono::seconds(10), done,
                                        std::chrono::milliseconds(100));
  };
  ASSERT_EQ(limeIn({}), 0) << desktop_.failure();

  ASSERT_TRUE(desktop_.click("Main.AutoRepeat")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.MasterTxButton")) << desktop_.failure();
  EXPECT_TRUE(waitFor([&] { return limeIn(boxArea) > 0; })) << "Auto Repeat was not lime";
  ASSERT_TRUE(desktop_.click("Main.AutoRepeat")) << desktop_.failure();  // repeats no more
  ASSERT_TRUE(desktop_.waitForSpot("Main.MasterTxButton", [](const ScreenSpot& spot) {
    return spot.Enabled;
  })) << desktop_.failure();
  EXPECT_TRUE(waitFor([&] { return limeIn({}) == 0; }))
      << "lime left in the window: " << limeIn({}) << " pixels, " << limeIn(boxArea)
      << " of them in Auto Repeat";

  ASSERT_TRUE(desktop_.click("Main.CloseButton")) << desktop_.failure();
  ASSERT_TRUE(openWithDefaults()) << desktop_.failure();
  EXPECT_EQ(limeIn({}), 0);
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// A text an assistive tool sets in the master data dialog is what OK takes.
TEST_F(MsgManagerDesktop, UserPathOKTakesTheTextAnAssistiveToolSet) {
  ui::qt::testing::AssistiveTool tool(desktop_);
  ASSERT_TRUE(desktop_.startDisplay()) << desktop_.failure();
  ASSERT_TRUE(tool.start()) << tool.failure();
  ASSERT_TRUE(
      desktop_.launch(ui::qt::testing::DesktopSession::programUnderTest(MSGMANAGER_PROGRAM), {}))
      << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Main.SendData")) << desktop_.failure();
  const std::optional<ScreenSpot> edit = desktop_.waitForSpot("Form9.SendData2");
  ASSERT_TRUE(edit) << desktop_.failure();
  ASSERT_TRUE(tool.setText(edit->centerX(), edit->centerY(), "~05Hello")) << tool.failure();
  ASSERT_TRUE(desktop_.waitForText("Form9.SendData2", "~05Hello")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form9.OKBitBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForGone("Form9")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Main.SendData", "~05Hello")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// The window system knows the windows by the program's class, which the desktop entry names,
// and shows the program's icon.
TEST_F(MsgManagerDesktop, UserPathTheWindowsCarryTheProgramsClassAndIcon) {
  ASSERT_TRUE(start()) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForWindow(kTitle)) << desktop_.failure();
  EXPECT_EQ(desktop_.windowProperty(kTitle, "WM_CLASS"), "\"msgmanager\", \"msgmanager\"");
  const std::optional<std::string> icon = desktop_.windowProperty(kTitle, "_NET_WM_ICON");
  EXPECT_NE(icon.value_or("").find("Icon (64 x 64)"), std::string::npos) << icon.value_or("none");
  using ui::qt::testing::DesktopSession;
  EXPECT_EQ(DesktopSession::desktopEntryValue(
                DesktopSession::desktopEntryUnderTest(MSGMANAGER_DESKTOP_ENTRY), "StartupWMClass"),
            "msgmanager");
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

}  // namespace
}  // namespace msgmanager
