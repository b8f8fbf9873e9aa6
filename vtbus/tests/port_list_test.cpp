// The port list through the C interface: the ports that open, and those that exist but do not,
// each with its reason.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

// Both members are built before each test body and destroyed after it, so the ports a test adds
// and the guard's checks belong to that test alone.
class PortListTest : public ::testing::Test {
 protected:
  // Asks for up to 99 entries, then shrinks the vector to the count the call reports, so tests
  // index only filled entries; it uses EXPECT because gtest's ASSERT macros only work in functions
  // returning void.
  std::vector<VTBusPortState> listPorts() {
    std::vector<VTBusPortState> ports(99);
    std::size_t count = 0;
    EXPECT_EQ(VTBusListPorts(nullptr, ports.data(), ports.size(), &count), VTBUS_OK)
        << VTBusLastError();
    ports.resize(count);
    return ports;
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
};

// Four ports exist: 3 opens, 4 is a link to a missing target (ENOENT), 5 is a plain file (ENOTTY)
// and 6 is held by another SerialPort (EBUSY), and the list gives them in that order.
TEST_F(PortListTest, ListsThePortsThatDoNotOpenWithTheirReason) {
  ports_.addPty(3);
  ports_.addDanglingLink(4);  // an unplugged adapter
  // The unnamed ofstream writes and closes within this statement, so port 5 exists as an ordinary
  // file before the list is taken.
  std::ofstream(ports_.portPath(5)) << "not a terminal";
  ports_.addPty(6);
  // holder stays open to the end of the test, so port 6 is busy while the list is taken.
  platform::SerialPort holder;  // another program has port 6
  ASSERT_TRUE(holder.open(6, platform::LineSettings{}).ok());

  const std::vector<VTBusPortState> ports = listPorts();
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].Port.Number, 3);
  EXPECT_EQ(ports[0].Error, 0);
  EXPECT_STREQ(ports[0].Reason, "");
  EXPECT_EQ(ports[1].Port.Number, 4);
  EXPECT_EQ(ports[1].Error, ENOENT);
  EXPECT_EQ(std::string(ports[1].Reason).find("it leads to "), 0u) << ports[1].Reason;
  EXPECT_NE(std::string(ports[1].Reason).find(", which does not exist"), std::string::npos);
  EXPECT_EQ(ports[2].Error, ENOTTY);
  EXPECT_STREQ(ports[2].Reason, "not a serial port");
  EXPECT_EQ(ports[3].Error, EBUSY);
  EXPECT_STREQ(ports[3].Reason, "in use by another program");
  // None of these errors is a permission error, so no entry carries a hint.
  for (const VTBusPortState& port : ports) {
    EXPECT_STREQ(port.Hint, "") << "only a permission has a way in";
  }

  // The ports to open are still those that open.
  VTBusPort usable[99];
  std::size_t count = 0;
  // Only port 3 comes back here; the ports that fail to open appear only in the full list.
  ASSERT_EQ(VTBusFindPorts(nullptr, usable, 99, &count), VTBUS_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(usable[0].Number, 3);
}

TEST_F(PortListTest, RefusesWhatACallerGetsWrong) {
  // count starts at 7 so the check after the model refusal shows that the refusing call set it to
  // 0.
  std::size_t count = 7;
  // A null array with a nonzero capacity is refused.
  EXPECT_EQ(VTBusListPorts(nullptr, nullptr, 1, &count), VTBUS_ERR_NULL_POINTER);
  EXPECT_EQ(VTBusListPorts("ex", nullptr, 0, &count), VTBUS_ERR_MODEL);
  EXPECT_EQ(count, 0u);
  // A null array with capacity 0 is accepted and only fills count.
  EXPECT_EQ(VTBusListPorts(nullptr, nullptr, 0, &count), VTBUS_OK) << "counting alone";
}

}  // namespace
}  // namespace vtbus
