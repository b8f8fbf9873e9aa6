#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/testing/case_name.h"
#include "vtbus/port_list.h"

namespace vtbus {
namespace {

struct HintCase {
  std::string name;
  DeviceAccess access;
  std::string hint;
};

class PermissionHintTest : public ::testing::TestWithParam<HintCase> {};

// What a user who may not open a port is told: the group to join and how, to log in again when
// the group was joined after the login, or that the device is its owner's alone.
TEST_P(PermissionHintTest, SaysWhatTheUserCanDo) {
  EXPECT_EQ(permissionHint(GetParam().access), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Access, PermissionHintTest,
    ::testing::Values(
        HintCase{"NotInTheGroup",
                 {.Device = "/dev/ttyS0", .Group = "dialout", .GroupMayOpen = true},
                 "add yourself to the group dialout: sudo adduser $USER dialout, then log out "
                 "and in again"},
        HintCase{"JoinedAfterTheLogin",
                 {.Device = "/dev/ttyUSB0",
                  .Group = "dialout",
                  .GroupMayOpen = true,
                  .JoinedSinceLogin = true},
                 "you are in the group dialout, but this login began before you joined it: log "
                 "out and in again (or start a shell in the group with 'newgrp dialout')"},
        HintCase{"OwnerAlone",
                 {.Device = "/dev/ttyS1", .Group = "root"},
                 "only the owner of /dev/ttyS1 may open it; serial ports are opened through the "
                 "group dialout (sudo adduser $USER dialout, then log out and in again)"}),
    platform::testing::caseName);

TEST(PortReason, OnlyAPermissionHasAHint) {
  EXPECT_EQ(openHint(EBUSY, "/dev/ttyS0"), "");
  EXPECT_EQ(openReason(EBUSY, "/dev/ttyS0"), "in use by another program");
  EXPECT_EQ(openReason(EACCES, "/dev/ttyS0"), "Permission denied");
}

}  // namespace
}  // namespace vtbus
