/*
 * Checks the text the tool prints for a bus scan, a port listing and register dumps against fixed
 * expected strings. Each grid is built the way a caller would build it: a header line, then one
 * row per call, each given the row's first address and a fixed-size array of that row's cells.
 * Cells left value-initialized stand for addresses outside the probed or asked range. The expected
 * text shows that such cells print as blanks when they lead a row and are dropped when they trail
 * it.
 */
#include "tools/output.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>

namespace tools {
namespace {

// The grid of the Linux bus scan, row for row, for a bus with devices at 0x20 and 0x50.
TEST(Output, TheDetectGridMarksTheAddressesThatAnswered) {
  std::string grid = detectHeader() + "\n";
  for (unsigned rowStart = 0; rowStart < 0x80; rowStart += 16) {
    // A cell left value-initialized prints as blank space. The expected text puts
    // kFirstProbed..kLastProbed at 0x08 through 0x77, so row 00 opens with eight blanks and row 70
    // stops after 0x77.
    std::array<ProbeResult, 16> results{};
    for (unsigned column = 0; column < 16; ++column) {
      const unsigned address = rowStart + column;
      if (address >= kFirstProbed && address <= kLastProbed) {
        results[column] =
            address == 0x20 || address == 0x50 ? ProbeResult::Present : ProbeResult::Absent;
      }
    }
    // rowStart stays below 0x80, so the narrowing cast loses nothing.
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

TEST(Output, APortLineNamesTheDeviceWhereItLeadsTheUsbAdapterAndWhyItDoesNotOpen) {
  // The number is padded to five columns ("COM5  ", "COM33 "). Each empty argument drops its part:
  // the " -> " target, the serial number, or the product in parentheses.
  EXPECT_EQ(portLine(5, "/tmp/p/COM5", "/dev/pts/7", "LX0012", "Vantor/LX"),
            "COM5  /tmp/p/COM5 -> /dev/pts/7  serial LX0012 (Vantor/LX)");
  EXPECT_EQ(portLine(33, "/dev/ttyUSB0", "", "", ""), "COM33 /dev/ttyUSB0");
  // The optional sixth argument, the reason the port does not open, follows "cannot be opened: ".
  EXPECT_EQ(portLine(1, "/dev/ttyS0", "", "", "", "Permission denied"),
            "COM1  /dev/ttyS0  cannot be opened: Permission denied");
}

// The register dump's grid for the registers 0x0e to 0x21: blanks outside the range, XX for a
// register that did not read, the characters beside, dots for 0x00 and 0xff, ? for the others
// that print nothing.
TEST(Output, TheByteDumpShowsEachRegisterAndItsCharacter) {
  std::array<DumpCell, 48> cells{};
  // Each register picks its value by reg % 8. For example, 0x0E gives 14 % 8 = 6, which is '~',
  // and 0x12 gives 2, which is 0x00 and prints as a dot.
  const std::uint16_t text[] = {'H', 'i', 0x00, 0xFF, 0x07, 0x7F, '~', ' '};
  for (unsigned reg = 0x0E; reg <= 0x21; ++reg) {
    cells[reg].Asked = true;
    // Register 0x11 is asked but has no value, so it prints XX in the hex columns and X in the
    // character column.
    if (reg != 0x11) {
      cells[reg].Value = text[reg % 8];
    }
  }
  std::string grid = byteDumpHeader() + "\n";
  for (unsigned rowStart = 0; rowStart < 48; rowStart += 16) {
    // subspan(rowStart).first<16>() hands each call a fixed-extent span over exactly that row's 16
    // cells, so 48 cells make three rows.
    grid += byteDumpRow(static_cast<std::uint8_t>(rowStart),
                        std::span(cells).subspan(rowStart).first<16>()) +
            "\n";
  }
  EXPECT_EQ(grid,
            "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
            "00:                                           7e 20                  ~ \n"
            "10: 48 XX 00 ff 07 7f 7e 20 48 69 00 ff 07 7f 7e 20    HX..??~ Hi..??~ \n"
            "20: 48 69                                              Hi\n");
}

TEST(Output, TheWordDumpShowsEightWordsToARow) {
  std::array<DumpCell, 8> row{};
  // Each cell is {asked, value}. An asked cell with no value prints XXXX, and the unasked cells
  // after index 2 leave no trailing spaces.
  row[0] = DumpCell{true, 0x6548};
  row[1] = DumpCell{true, std::nullopt};
  row[2] = DumpCell{true, 0x0001};
  // A row holds eight words, so each column label names two offsets: column 0 is register 0 in row
  // 00 and register 8 in row 08.
  EXPECT_EQ(wordDumpHeader(), "     0,8  1,9  2,a  3,b  4,c  5,d  6,e  7,f");
  EXPECT_EQ(wordDumpRow(0x08, row), "08: 6548 XXXX 0001");
  // The flag chooses four hex digits for a word and two for a byte.
  EXPECT_EQ(valueText(0x6548, true), "0x6548");
  EXPECT_EQ(valueText(0x07, false), "0x07");
}

}  // namespace
}  // namespace tools
