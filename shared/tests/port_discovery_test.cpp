/*
 * Tests port discovery and the serial-number box against ports that a PortFolder provides: addPty
 * adds a port, describeUsb gives it USB product and serial details, and addDanglingLink adds a
 * link to an unplugged device. The DiscoveryTest fixture holds the three controls on one form and
 * records what the report callbacks deliver, the status text and the repaint count, so each test
 * checks list contents, selection, hint, status and box together. Two tests hold a port open, in
 * this process or in a forked child, to show that a probe fails on a held port and leaves no port
 * held itself. Smaller tests cover UpdateSerialNumber alone, portNumberOfEntry and ProbePort's
 * range.
 */
#include "shared/port_discovery.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "adapters/port_search.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "ui/form.h"

namespace shared {
namespace {

using adapters::AdapterModel;
using adapters::portNumberOfEntry;
using adapters::ProbePort;
using adapters::Program;

using Strings = std::vector<std::string>;

// The three controls as the programs hold them, with what discovery reported.
class DiscoveryTest : public ::testing::Test {
 protected:
  // Built on each call from references to the fixture's own controls, so DiscoverPorts fills the
  // very lists the assertions read.
  PortChoiceControls controls() { return {PortList, SNListBox, SNBox}; }

  int discover(AdapterModel model, Program program = Program::MsgCenter) {
    DiscoveryReport report;
    // Stands in for the Message Center's reset of its status line, so a test can tell which
    // outcome callback ran.
    report.OnPortsFound = [this] { status = "<<Link Closed>>"; };
    report.OnNoPortFound = [this](const std::string& text) { status = text; };
    report.OnRepaint = [this] { ++repaints; };
    return DiscoverPorts(model, program, controls(), report);
  }

  platform::testing::LeakGuard guard;
  platform::testing::PortFolder ports;
  // Declared before the controls that take &form, so it is constructed before them and destroyed
  // after them.
  ui::TForm form;
  ui::TListBox PortList{&form};
  ui::TListBox SNListBox{&form};
  ui::TEdit SNBox{&form};
  std::string status;
  int repaints = 0;
};

TEST_F(DiscoveryTest, UsbPortsFiveAndTwelveWithTheirInstanceNames) {
  // Ports are added out of order, 12 before 5, so the expected order comes from the sorted USB
  // list; the entry " 5" sorts before "12" as text because a space comes before '1'.
  ports.addPty(12);
  ports.describeUsb(12, {.product = "0204", .serial = "LX0012"});
  ports.addPty(5);
  ports.describeUsb(5, {.product = "0204", .serial = "LX0005"});
  ports.addPty(7);
  ports.describeUsb(7, {.product = "0207", .serial = "DR0007"});  // a Dorrit, not wanted here
  ports.addPty(3);                                                // a plain serial port

  EXPECT_EQ(discover(AdapterModel::VantorLX), 2);
  EXPECT_EQ(PortList.Items().Strings(), (Strings{" 5", "12", " "}));
  EXPECT_EQ(SNListBox.Items().Strings(), (Strings{" 5=LX0005", "12=LX0012", " "}));
  EXPECT_EQ(PortList.ItemIndex(), 0);
  EXPECT_FALSE(PortList.Sorted()) << "later additions must not be sorted in";
  EXPECT_EQ(PortList.Hint(), "Select PC Communications Port");
  EXPECT_EQ(status, "<<Link Closed>>");
  EXPECT_EQ(SNBox.Text(), "SN# LX0005");
  EXPECT_TRUE(SNBox.Visible());

  // Index 1 in the port list reads index 1 in the serial list, which holds the second adapter.
  PortList.setItemIndex(1);
  UpdateSerialNumber(AdapterModel::VantorLX, controls());
  EXPECT_EQ(SNBox.Text(), "SN# LX0012");
  EXPECT_EQ(portNumberOfEntry(PortList.SelectedText()), 12);

  PortList.setItemIndex(2);  // the closing " "
  UpdateSerialNumber(AdapterModel::VantorLX, controls());
  EXPECT_EQ(SNBox.Text(), "Not Available");
  EXPECT_FALSE(SNBox.Visible());
}

TEST_F(DiscoveryTest, PortScanListsEveryOpenablePortInOrder) {
  ports.addPty(17);
  ports.addPty(3);
  ports.addDanglingLink(9);
  ports.describeUsb(
      3, {.product = "0204", .serial = "LX0003"});  // a USB adapter is still a port to scan

  // Probed ports come in port order, 3 before 17 although 17 was added first, and the dangling
  // link 9 cannot be opened and is left out. Scanned entries read "3" with no leading space,
  // unlike the USB entries.
  EXPECT_EQ(discover(AdapterModel::VantorQX), 2);
  EXPECT_EQ(PortList.Items().Strings(), (Strings{"3", "17", " "}));
  // A scanned model adds nothing to the serial list except its closing " ".
  EXPECT_EQ(SNListBox.Items().Strings(), (Strings{" "}));
  EXPECT_EQ(SNBox.Text(), "Not Available");
  EXPECT_FALSE(SNBox.Visible());
  EXPECT_GE(repaints, 3) << "once at the start and after each port found";
}

// Probing is an exclusive open: a port that anything else holds is not usable.
TEST_F(DiscoveryTest, PortHeldElsewhereIsNotListed) {
  ports.addPty(4);
  ports.addPty(6);
  ports.describeUsb(4, {.product = "0201", .serial = "DU0004"});
  ports.describeUsb(6, {.product = "0201", .serial = "DU0006"});
  platform::SerialPort holder;
  // The holder keeps port 4 open until its close below.
  ASSERT_TRUE(holder.open(4, platform::LineSettings{}).ok());

  EXPECT_FALSE(ProbePort(4));
  EXPECT_TRUE(ProbePort(6));
  EXPECT_EQ(discover(AdapterModel::VantorDU), 1);
  EXPECT_EQ(PortList.Items().Strings(), (Strings{" 6", " "}));
  EXPECT_EQ(SNBox.Text(), "SN# DU0006");
  holder.close();
  EXPECT_TRUE(ProbePort(4)) << "probing must not leave a port held";
}

TEST_F(DiscoveryTest, PortHeldByAnotherProcessFailsTheProbe) {
  ports.addPty(8);
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The child opens port 8 and reports 'y' or 'n' through ready, then blocks on release until the
  // parent has probed, so the port is held by another process during the probe.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SerialPort port;
    const char held = port.open(8, platform::LineSettings{}).ok() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    char ignored;
    (void)!read(release[0], &ignored, 1);
    // _exit ends the forked copy without running exit handlers or flushing the stdio buffers it
    // copied from the parent.
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried its open, so the probe below cannot run before the port is
  // held.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  EXPECT_FALSE(ProbePort(8));
  (void)!write(release[1], "x", 1);
  int childStatus = 0;
  // Waiting for the child's exit makes sure the port is released before the second probe.
  waitpid(child, &childStatus, 0);
  EXPECT_TRUE(ProbePort(8)) << "free again once the other process has ended";
  // Both ends of each pipe are still open in the parent and are closed here.
  for (int fd : {ready[0], ready[1], release[0], release[1]})
    close(fd);
}

struct NothingFoundCase {
  const char* name;
  AdapterModel model;
  Program program;
  std::string status;
  std::string hint;
};

class NothingFoundTest : public DiscoveryTest,
                         public ::testing::WithParamInterface<NothingFoundCase> {};

TEST_P(NothingFoundTest, ShowsNoneAndTheModelsText) {
  const NothingFoundCase& c = GetParam();
  // A plain port that a USB model must pass over, held so the scanned models pass it too,
  // and a link to an unplugged device.
  ports.addPty(2);
  ports.addDanglingLink(3);
  platform::SerialPort holder;
  if (!hasUsbDiscovery(c.model)) {
    ASSERT_TRUE(holder.open(2, platform::LineSettings{}).ok());
  }
  EXPECT_EQ(discover(c.model, c.program), 0);
  EXPECT_EQ(PortList.Items().Strings(), (Strings{"None", " "}));
  EXPECT_EQ(SNListBox.Items().Strings(), (Strings{"None", " "}));
  EXPECT_EQ(PortList.ItemIndex(), 0);
  // portNumberOfEntry reads "None" as port 0.
  EXPECT_EQ(portNumberOfEntry(PortList.SelectedText()), 0);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(PortList.Hint(), c.hint);
  EXPECT_EQ(SNBox.Text(), "Not Available");
  EXPECT_FALSE(SNBox.Visible());
}

// The status text depends on both model and program, as VantorDU reads "Dll" in the Message
// Manager and "DLL" in the Message Center, while the hint comes from noPortHint with the model
// alone and is the same in both. The hint breaks its line with "\r" where the status uses ", ".
INSTANTIATE_TEST_SUITE_P(
    Models, NothingFoundTest,
    ::testing::Values(
        NothingFoundCase{"VantorLX", AdapterModel::VantorLX, Program::MsgCenter,
                         "No Available Vantor/LX Detected, Insert Device and Refresh",
                         "No Available Vantor/LX Detected\rInsert Device and Refresh"},
        NothingFoundCase{"Dorrit", AdapterModel::Dorrit, Program::MsgCenter,
                         "No Available Dorrit Detected, Insert Device and Refresh",
                         "No Available Dorrit Detected\rInsert Device and Refresh"},
        NothingFoundCase{"VantorKX", AdapterModel::VantorKX, Program::MsgCenter,
                         "No Available Vantor/KX Detected, Insert Device and Refresh",
                         "No Available Vantor/KX Detected\rInsert Device and Refresh"},
        NothingFoundCase{"VantorDU", AdapterModel::VantorDU, Program::MsgCenter,
                         "No Available Vantor DLL/USB Detected, Insert Device and Refresh",
                         "No Available Vantor DLL/USB Detected\rInsert Device and Refresh"},
        NothingFoundCase{"VantorDUInMsgManager", AdapterModel::VantorDU, Program::MsgManager,
                         "No Available Vantor Dll/USB Detected, Insert Device and Refresh",
                         "No Available Vantor DLL/USB Detected\rInsert Device and Refresh"},
        NothingFoundCase{"VantorNX", AdapterModel::VantorNX, Program::MsgCenter,
                         "No Available ComPorts Detected, See Windows Device Manager",
                         "No Available ComPorts Detected\rSee Windows Device Manager"},
        NothingFoundCase{"VarClkInMsgManager", AdapterModel::VarClk, Program::MsgManager,
                         "No Available ComPorts Detected, See Windows Device Manager",
                         "No Available ComPorts Detected\rSee Windows Device Manager"}),
    platform::testing::caseName);

TEST_F(DiscoveryTest, RefreshReplacesTheEarlierResult) {
  ports.addPty(5);
  ports.describeUsb(5, {.product = "0207", .serial = "DR0005"});
  EXPECT_EQ(discover(AdapterModel::Dorrit), 1);
  // Port 5 is a Dorrit, so the VantorLX search finds nothing, and neither list keeps the earlier "
  // 5" entry.
  EXPECT_EQ(discover(AdapterModel::VantorLX), 0);
  EXPECT_EQ(PortList.Items().Strings(), (Strings{"None", " "}));
  EXPECT_EQ(SNListBox.Items().Strings(), (Strings{"None", " "}));
}

TEST(SerialNumber, ModelsWithoutUsbSearchShowNone) {
  ui::TForm form;
  ui::TListBox portList{&form};
  ui::TListBox serialList{&form};
  ui::TEdit box{&form};
  portList.Items().assign({" 5", " "});
  serialList.Items().assign({" 5=LX0005", " "});
  portList.setItemIndex(0);
  // VantorQX has no USB discovery, so the '=' entry in the serial list is ignored; for VantorKX
  // the same lists give the serial number.
  UpdateSerialNumber(AdapterModel::VantorQX, {portList, serialList, box});
  EXPECT_EQ(box.Text(), "Not Available");
  EXPECT_FALSE(box.Visible());
  UpdateSerialNumber(AdapterModel::VantorKX, {portList, serialList, box});
  EXPECT_EQ(box.Text(), "SN# LX0005");
  EXPECT_TRUE(box.Visible());
}

TEST(PortNumberOfEntry, ReadsTheEntryText) {
  EXPECT_EQ(portNumberOfEntry(" 5"), 5);
  EXPECT_EQ(portNumberOfEntry("12"), 12);
  EXPECT_EQ(portNumberOfEntry("99"), 99);
  // Trailing text, a sign, the eleven-digit number, the empty entry and the closing " " all give
  // 0, the same as "None".
  EXPECT_EQ(portNumberOfEntry("None"), 0);
  EXPECT_EQ(portNumberOfEntry(" "), 0);
  EXPECT_EQ(portNumberOfEntry(""), 0);
  EXPECT_EQ(portNumberOfEntry("3x"), 0);
  EXPECT_EQ(portNumberOfEntry("-3"), 0);
  EXPECT_EQ(portNumberOfEntry("99999999999"), 0);
}

TEST(ProbePort, NumbersOutsideTheRangeAreNeverProbed) {
  platform::testing::PortFolder ports;
  EXPECT_FALSE(ProbePort(0));
  EXPECT_FALSE(ProbePort(100));
  EXPECT_FALSE(ProbePort(-1));
}

}  // namespace
}  // namespace shared
