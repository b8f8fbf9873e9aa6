// The Message Center itself, the program as it is built, on an X server of the test's own
// with the Qt backend, driven through the mouse and the keyboard: the chooser, the message
// editor opened from the grid, the File menu and Qt's save dialog, and the file it writes; and
// Open Link and Send against vantor-sim. The simulator is declared between the port folder and
// the session, so that it publishes its port in the folder and stops after the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"
#include "ui/qt/testing/desktop_session.h"

namespace msgcenter {
namespace {

// The main window and the chooser share it.
constexpr const char* kTitle = "Orrin Systems Corp. - Vantor Message Center";
constexpr const char* kEditorTitle = "I2C Message Editor";

class MsgCenterDesktopTest : public ::testing::Test {
 protected:
  // Starts the program with `arguments` on a display of the test's own.
  bool start(const std::vector<std::string>& arguments) {
    return desktop_.startDisplay() &&
           desktop_.launch(ui::qt::testing::DesktopSession::programUnderTest(MSGCENTER_PROGRAM),
                           arguments);
  }

  // Picks a model in the chooser by its picture button ("BitBtn3" is Vantor).
  bool chooseModel(const std::string& button) {
    return desktop_.waitForSpot("Form2") && desktop_.click("Form2." + button) &&
           desktop_.waitForGone("Form2");
  }

  // How the editor is closed with OK: its button, or Enter typed in a data cell.
  enum class Accept { OkButton, EnterKey };

  // Opens the editor on a row of the list with a double click, picks the address in its list
  // and types the data bytes into its cells, Tab between them, then accepts.
  bool editWrite(int row, const std::string& address, const std::vector<std::string>& bytes,
                 Accept accept = Accept::OkButton) {
    if (!desktop_.doubleClick("Form1.MsgStrGrid[1," + std::to_string(row) + "]") ||
        !desktop_.waitForWindow(kEditorTitle) ||
        !desktop_.clickItem("EditMsgDlg.DestAddrListBox", address) ||
        !desktop_.click("EditMsgDlg.MsgStrGrid[0,1]")) {
      return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!desktop_.typeText(bytes[i]) || (i + 1 < bytes.size() && !desktop_.pressKeys({"Tab"}))) {
        return false;
      }
    }
    // The last byte is still in the cell's editor, which the screen map shows.
    const std::string lastCell =
        "EditMsgDlg.MsgStrGrid[" + std::to_string(bytes.size() - 1) + ",1]";
    if (!desktop_.waitForText(lastCell, bytes.back())) {
      return false;
    }
    const bool accepted = accept == Accept::OkButton ? desktop_.click("EditMsgDlg.VisibleOKBtn")
                                                     : desktop_.pressKeys({"Return"});
    return accepted && desktop_.waitForGone("EditMsgDlg");
  }

  // File, Save List As..., then the file's path typed into Qt's save dialog and Enter.
  bool saveListAs(const std::filesystem::path& file) {
    return desktop_.click("Form1.MenuFile") && desktop_.click("Form1.MenuFileSaveListAs") &&
           desktop_.waitForSpot("FileDialog.FileName") && desktop_.pressKeys({"ctrl+a"}) &&
           desktop_.typeText(file.string()) && desktop_.pressKeys({"Return"}) &&
           desktop_.waitForGone("FileDialog");
  }

  bool exitByMenu() {
    return desktop_.click("Form1.MenuFile") && desktop_.click("Form1.MenuFileExit");
  }

  platform::testing::PortFolder ports_;  // empty unless the simulator publishes its port
  platform::testing::TempDir files_;
  sim::testing::SimProcess sim_;
  ui::qt::testing::DesktopSession desktop_;  // goes first: the program, then the X server
};

TEST_F(MsgCenterDesktopTest, MessagesMadeInTheEditorAreSavedThroughTheFileMenu) {
  ASSERT_TRUE(start({})) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForWindow(kTitle)) << desktop_.failure();

  ASSERT_TRUE(editWrite(0, "A0", {"00", "48", "69"})) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.MsgStrGrid[1,0]", "A0")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.MsgStrGrid[3,0]", "00,48,69,")) << desktop_.failure();
  // The editor opens a free row with the last message's bytes: the first one is typed over.
  ASSERT_TRUE(editWrite(1, "40", {"55"}, Accept::EnterKey)) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.MsgStrGrid[3,1]", "55,48,69,")) << desktop_.failure();

  const std::filesystem::path saved = files_.path() / "hello.iml";
  ASSERT_TRUE(saveListAs(saved)) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1", std::string(kTitle) + " - [hello.iml]"))
      << desktop_.failure();
  EXPECT_EQ(platform::testing::readFile(saved),
            "Orrin I2C Message List File V2\r\n"
            "$A0,W,Y,$0000,00,48,69,\r\n"
            "$40,W,Y,$0000,55,48,69,\r\n"
            "AutoRepeat = OFF\r\n"
            "SendOnInt = OFF\r\n"
            "End of Sequence\r\n");

  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// Open Link and Send in the window reach the adapter: the status line follows the link and the
// message, and the bytes are in the simulator's EEPROM.
TEST_F(MsgCenterDesktopTest, OpenLinkAndSendWriteTheListToTheAdapter) {
  ASSERT_TRUE(sim_.start({.model = "vantor", .port = 3})) << sim_.failure();
  const std::filesystem::path list = files_.path() / "hello.iml";
  std::ofstream(list, std::ios::binary) << "Orrin I2C Message List File V2\r\n"
                                           "$A0,W,Y,$0000,00,48,69,\r\n"
                                           "AutoRepeat = OFF\r\n"
                                           "SendOnInt = OFF\r\n"
                                           "End of Sequence\r\n";
  ASSERT_TRUE(start({"VANTOR", "COM3", "AUTOLOAD=" + list.string()})) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForText("Form1.MsgStrGrid[3,0]", "00,48,69,")) << desktop_.failure();

  ASSERT_TRUE(desktop_.click("Form1.OpenLinkBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForText("Form1.DataBox", "<<Link Open>>")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form1.MasterTxBtn")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.DataBox", "<<I2C Master Tx Complete>>"))
      << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.MasterTxBtn", "Send")) << desktop_.failure();
  EXPECT_EQ(sim_.command("eeprom").rfind("ok eeprom 48 69 FF", 0), 0u);

  ASSERT_TRUE(desktop_.click("Form1.CloseLinkBtn")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.DataBox", "<<Link Closed>>")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// ---- What a user meets in the windows, given as a user gives it ----

// OK on a data cell that is no byte warns; the editor stays with what was typed, and takes the
// message once the cell is put right.
TEST_F(MsgCenterDesktopTest, UserPathAnInvalidDataCellStaysInTheEditorWithTheWarning) {
  ASSERT_TRUE(start({})) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.doubleClick("Form1.MsgStrGrid[1,0]")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForWindow(kEditorTitle)) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("EditMsgDlg.MsgStrGrid[0,1]")) << desktop_.failure();
  ASSERT_TRUE(desktop_.typeText("G1")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForText("EditMsgDlg.MsgStrGrid[0,1]", "G1")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("EditMsgDlg.VisibleOKBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForText("MessageBox", "Invalid Message Data.")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("MessageBox.OK")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForGone("MessageBox")) << desktop_.failure();

  EXPECT_TRUE(desktop_.waitForText("EditMsgDlg.MsgStrGrid[0,1]", "G1")) << desktop_.failure();
  ASSERT_TRUE(desktop_.typeText("01")) << desktop_.failure();  // the refused cell is current
  ASSERT_TRUE(desktop_.waitForText("EditMsgDlg.MsgStrGrid[0,1]", "01")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("EditMsgDlg.VisibleOKBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForGone("EditMsgDlg")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForText("Form1.MsgStrGrid[3,0]", "01,")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// Quick Start, opened from the message editor while that is up, scrolls and closes; the editor
// stays.
TEST_F(MsgCenterDesktopTest, UserPathQuickStartFromTheEditorScrollsAndCloses) {
  ASSERT_TRUE(start({})) << desktop_.failure();
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(desktop_.doubleClick("Form1.MsgStrGrid[1,0]")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("EditMsgDlg.Button1")) << desktop_.failure();
  EXPECT_TRUE(desktop_.scrollDown("Form4.Memo1")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("Form4.OKButton")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForGone("Form4")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForSpot("EditMsgDlg.VisibleOKBtn")) << desktop_.failure();
  ASSERT_TRUE(desktop_.click("EditMsgDlg.CancelBtn")) << desktop_.failure();
  EXPECT_TRUE(desktop_.waitForGone("EditMsgDlg")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

// The window system knows the windows by the program's class, which the desktop entry names,
// and shows the program's icon.
TEST_F(MsgCenterDesktopTest, UserPathTheWindowsCarryTheProgramsClassAndIcon) {
  ASSERT_TRUE(start({})) << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForWindow(kTitle)) << desktop_.failure();
  EXPECT_EQ(desktop_.windowProperty(kTitle, "WM_CLASS"), "\"msgcenter\", \"msgcenter\"");
  const std::optional<std::string> icon = desktop_.windowProperty(kTitle, "_NET_WM_ICON");
  EXPECT_NE(icon.value_or("").find("Icon (64 x 64)"), std::string::npos) << icon.value_or("none");
  using ui::qt::testing::DesktopSession;
  EXPECT_EQ(DesktopSession::desktopEntryValue(
                DesktopSession::desktopEntryUnderTest(MSGCENTER_DESKTOP_ENTRY), "StartupWMClass"),
            "msgcenter");
  ASSERT_TRUE(chooseModel("BitBtn3")) << desktop_.failure();
  ASSERT_TRUE(exitByMenu()) << desktop_.failure();
  EXPECT_EQ(desktop_.waitForExit(), 0) << desktop_.ProgramErrors();
}

}  // namespace
}  // namespace msgcenter
