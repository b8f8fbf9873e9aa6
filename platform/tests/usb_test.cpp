// The USB search over a fake sysfs tree, laid out as the kernel lays out the real one, with
// ports that are links to pseudo-terminals.

#include "platform/usb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/port_folder.h"

namespace platform {

// Found by argument lookup from the assertions below.
bool operator==(const UsbAdapter& a, const UsbAdapter& b) {
  return a.port == b.port && a.instance == b.instance;
}

void PrintTo(const UsbAdapter& a, std::ostream* os) {
  *os << "{COM" << a.port << ", \"" << a.instance << "\"}";
}

namespace {

namespace fs = std::filesystem;

class UsbSearchTest : public ::testing::Test {
 protected:
  testing::PortFolder ports;
};

TEST_F(UsbSearchTest, FindsAdaptersOfTheProductInPortOrder) {
  for (int port : {12, 3, 5, 6}) {
    ports.addPty(port);
  }
  ports.describeUsb(12, {.product = "0104", .serial = "VT000123"});
  // Upper-case ids and padding, as some firmware has.
  ports.describeUsb(3, {.vendor = "7D21", .product = "0104", .serial = "  VT000007 "});
  ports.describeUsb(5, {.product = "0105", .serial = "OTHERMODEL"});
  ports.describeUsb(6, {.vendor = "1234", .product = "0104", .serial = "FOREIGN"});
  const std::vector<UsbAdapter> expected{{3, "VT000007"}, {12, "VT000123"}};
  EXPECT_EQ(findUsbAdapters(0x0104), expected);
  EXPECT_EQ(findUsbAdapters(0x0105), (std::vector<UsbAdapter>{{5, "OTHERMODEL"}}));
  EXPECT_TRUE(findUsbAdapters(0x0999).empty());
}

TEST_F(UsbSearchTest, PortsWithoutAUsbDeviceOrWithoutSysfsEntryAreSkipped) {
  ports.addPty(2);
  ports.describeBoardPort(2);
  ports.addPty(4);  // no sysfs entry at all
  ports.addDanglingLink(9);
  ports.addPty(7);
  ports.describeUsb(7, {.product = "0104"});  // no serial number
  EXPECT_EQ(findUsbAdapters(0x0104), (std::vector<UsbAdapter>{{7, ""}}));
}

TEST_F(UsbSearchTest, WalkStopsAtTheSysfsRoot) {
  // idVendor above the root belongs to somebody else's tree.
  const fs::path above = ports.sysfsRoot().parent_path();
  std::ofstream(above / "idVendor") << "7d21\n";
  std::ofstream(above / "idProduct") << "0104\n";
  ports.addPty(1);
  ports.describeBoardPort(1);
  EXPECT_TRUE(findUsbAdapters(0x0104).empty());
}

}  // namespace
}  // namespace platform
