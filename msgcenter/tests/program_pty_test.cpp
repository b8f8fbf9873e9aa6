// The main window with pseudo-terminals for ports and a sysfs tree of USB adapters, and a
// script started from the Automation Scripts menu: what needs the operating system's devices
// and processes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "msgcenter/testing/main_window_fixture.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

class UsbPortsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ports_.addPty(12);
    ports_.addPty(5);
    ports_.describeUsb(12, {.product = "0204", .serial = "LX0012"});
    ports_.describeUsb(5, {.product = "0204", .serial = "LX0005"});
  }
};

TEST_F(UsbPortsTest, AreListedInPortOrderWithTheirSerialNumbers) {
  TForm1& w = start({"VANTOR/LX"});
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{" 5", "12", " "}));
  EXPECT_EQ(w.SNListBox.Items().Strings(), (Strings{" 5=LX0005", "12=LX0012", " "}));
  EXPECT_EQ(w.DataBox.Text(), "<<Link Closed>>");
  EXPECT_TRUE(w.SNBox.Visible());
  EXPECT_EQ(w.SNBox.Text(), "SN# LX0005");

  ASSERT_TRUE(w.ComPortListBox.userClickItem(1));
  EXPECT_EQ(w.SNBox.Text(), "SN# LX0012");
  ASSERT_TRUE(w.ComPortListBox.userClickItem(2));
  EXPECT_EQ(w.SNBox.Text(), "Not Available");
  EXPECT_FALSE(w.SNBox.Visible());
}

TEST_F(UsbPortsTest, AnotherUsbModelFindsNone) {
  TForm1& w = start({"DORRIT"});
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"None", " "}));
  EXPECT_EQ(w.DataBox.Text(), "No Available Dorrit Detected, Insert Device and Refresh");
  EXPECT_EQ(w.ComPortListBox.Hint(), "No Available Dorrit Detected\rInsert Device and Refresh");
}

// The port list shows USB ports below 10 as " 5"; the user types COM5. The serial-number box
// follows the port the command line chose.
TEST_F(UsbPortsTest, APortArgumentSelectsTheUsbPortAndItsSerialNumber) {
  TForm1& w = start({"VANTOR/LX", "COM5"});
  EXPECT_EQ(w.ComPortListBox.ItemIndex(), 0);
  EXPECT_EQ(w.SNBox.Text(), "SN# LX0005");
  w.hide();
  windows_.reset();
  TForm1& again = start({"VANTOR/LX", "COM12"});
  EXPECT_EQ(again.ComPortListBox.ItemIndex(), 1);
  EXPECT_EQ(again.SNBox.Text(), "SN# LX0012");
}

TEST_F(MainWindowTest, AnExecutableAutomationScriptIsRunDirectly) {
  const std::string marker = path("ran");
  const std::string script = writeFile("mark.sh", "#!/bin/sh\necho ran > '" + marker + "'\n");
  ::chmod(script.c_str(), 0755);
  TForm1& w = start();
  headless().answerFileDialog(script);
  w.AutomationScripts1.userClick();
  EXPECT_TRUE(messages().empty());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the script ends its write
  EXPECT_EQ(platform::testing::readFile(marker), "ran\n");
}

}  // namespace
}  // namespace msgcenter::testing
