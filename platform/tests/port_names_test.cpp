/*
 * Checks how a port number maps to a device path and to a name. Without VANTOR_PORT_DIR, or with
 * it empty, the mapping runs like this: 1 to 32 give /dev/ttyS0 to ttyS31, 33 to 64 give
 * /dev/ttyUSB0 to ttyUSB31, and 65 to 96 give /dev/ttyACM0 to ttyACM31. Numbers 97 to 99, 0,
 * negatives and 100 give an empty path. With the variable set, 1 to 99 give COMn in that folder
 * without doubling a trailing slash, while 0 and 100 still give an empty path.
 */
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"
#include "platform/testing/env_guard.h"

namespace platform {
namespace {

struct PortCase {
  const char* name;
  std::optional<std::string> portDir;
  int port;
  std::string path;
};

class PortDevicePathTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortDevicePathTest, FollowsTheNumberingRule) {
  // EnvGuard sets the variable for the test's scope, or clears it when given an empty optional
  // such as kNoDir.
  testing::EnvGuard env("VANTOR_PORT_DIR", GetParam().portDir);
  EXPECT_EQ(portDevicePath(GetParam().port), GetParam().path);
}

const std::optional<std::string> kNoDir;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, PortDevicePathTest,
    ::testing::Values(PortCase{"First", kNoDir, 1, "/dev/ttyS0"},
                      PortCase{"LastSerial", kNoDir, 32, "/dev/ttyS31"},
                      PortCase{"FirstUsb", kNoDir, 33, "/dev/ttyUSB0"},
                      PortCase{"LastUsb", kNoDir, 64, "/dev/ttyUSB31"},
                      PortCase{"FirstAcm", kNoDir, 65, "/dev/ttyACM0"},
                      PortCase{"LastAcm", kNoDir, 96, "/dev/ttyACM31"},
                      PortCase{"FirstWithoutDevice", kNoDir, 97, ""},
                      PortCase{"LastWithoutDevice", kNoDir, 99, ""},
                      PortCase{"Zero", kNoDir, 0, ""}, PortCase{"Negative", kNoDir, -1, ""},
                      PortCase{"Hundred", kNoDir, 100, ""},
                      PortCase{"DirFirst", "/tmp/ports", 1, "/tmp/ports/COM1"},
                      PortCase{"DirBeyondFamilies", "/tmp/ports", 97, "/tmp/ports/COM97"},
                      PortCase{"DirLast", "/tmp/ports/", 99, "/tmp/ports/COM99"},
                      PortCase{"DirZero", "/tmp/ports", 0, ""},
                      PortCase{"DirHundred", "/tmp/ports", 100, ""},
                      PortCase{"EmptyDirCountsAsUnset", "", 33, "/dev/ttyUSB0"}),
    platform::testing::caseName);

TEST(PortNameTest, IsComAndTheNumber) {
  EXPECT_EQ(portName(1), "COM1");
  EXPECT_EQ(portName(99), "COM99");
}

}  // namespace
}  // namespace platform
