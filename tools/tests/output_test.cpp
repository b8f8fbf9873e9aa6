#include "tools/output.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tools {
namespace {

// The grid of the Linux bus scan, row for row, for a bus with devices at 0x20 and 0x50.
TEST(Output, TheDetectGridMarksTheAddressesThatAnswered) {
  std::string grid = detectHeader() + "\n";
  for (unsigned rowStart = 0; rowStart < 0x80; rowStart += 16) {
    std::array<ProbeResult, 16> results{};
    for (unsigned column = 0; column < 16; ++column) {
      const unsigned address = rowStart + column;
      if (address >= kFirstProbed && address <= kLastProbed) {
        results[column] =
            address == 0x20 || address == 0x50 ? ProbeResult::Present : ProbeResult::Absent;
      }
    }
    grid += detectRow(static_cast<std::uint8_t>(rowStart), results) + "\n";
  }
  EXPECT_EQ(grid,
            "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n"
            "00:                         -- -- -- -- -- -- -- --\n"
            "10: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "20: 20 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "30: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "40: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "50: 50 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "60: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --\n"
            "70: -- -- -- -- -- -- -- --\n");
}

TEST(Output, APortLineNamesTheDeviceWhereItLeadsAndTheUsbAdapter) {
  EXPECT_EQ(portLine(5, "/tmp/p/COM5", "/dev/pts/7", "LX0012", "Vantor/LX"),
            "COM5  /tmp/p/COM5 -> /dev/pts/7  serial LX0012 (Vantor/LX)");
  EXPECT_EQ(portLine(33, "/dev/ttyUSB0", "", "", ""), "COM33 /dev/ttyUSB0");
}

}  // namespace
}  // namespace tools
