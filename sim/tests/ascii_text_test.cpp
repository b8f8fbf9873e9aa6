/*
 * Checks the ASCII models' text helpers as plain functions, with no adapter or port. parseDataText
 * turns host data text into bytes: a tilde and two hex digits of either case give one byte, any
 * other character stands for itself, and an escape cut short or holding a non-hex digit makes the
 * whole text fail instead of yielding part of it. parseDecimal and parseHexByte accept a whole
 * argument or nothing, and bytesReply builds the reply line for received bytes.
 */
#include "sim/ascii_text.h"
#include "platform/testing/case_name.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct DataTextCase {
  const char* name;
  const char* text;
  std::optional<Bytes> bytes;
  // Rows print as their name, which keeps the listed test names stable.
  friend void PrintTo(const DataTextCase& row, std::ostream* os) { *os << row.name; }
};

class DataText : public testing::TestWithParam<DataTextCase> {};

TEST_P(DataText, ParsesAsTheAdapterReadsIt) {
  EXPECT_EQ(parseDataText(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DataText,
    testing::Values(DataTextCase{"Empty", "", Bytes{}},
                    DataTextCase{"PlainCharacters", "123", Bytes{0x31, 0x32, 0x33}},
                    DataTextCase{"Escapes", "~00~01~02", Bytes{0, 1, 2}},
                    DataTextCase{"MixedAndLowerCase", "A~0d~fF", Bytes{0x41, 0x0D, 0xFF}},
                    DataTextCase{"TildeItselfIsEscaped", "~7E", Bytes{0x7E}},
                    DataTextCase{"LoneTildeAtEnd", "AB~", std::nullopt},
                    DataTextCase{"OneDigitAtEnd", "~4", std::nullopt},
                    DataTextCase{"NonHexDigit", "~4G", std::nullopt}),
    platform::testing::caseName);

TEST(AsciiArguments, DecimalStopsAtItsLimitWithoutOverflowing) {
  EXPECT_EQ(parseDecimal("32767", 32767), 32767u);
  EXPECT_EQ(parseDecimal("32768", 32767), std::nullopt);
  // Twenty digits are far past any integer type, so this row only passes if parsing gives up once
  // the value exceeds the limit instead of wrapping.
  EXPECT_EQ(parseDecimal("99999999999999999999", 32767), std::nullopt);
  EXPECT_EQ(parseDecimal("", 10), std::nullopt);
  EXPECT_EQ(parseDecimal("1a", 10), std::nullopt);
  EXPECT_EQ(parseHexByte("a0"), 0xA0);
  // Exactly two hex digits: one digit or three are refused.
  EXPECT_EQ(parseHexByte("A"), std::nullopt);
  EXPECT_EQ(parseHexByte("A00"), std::nullopt);
}

TEST(AsciiReplies, ReceivedBytesGoInGroupsOfThreeUpperCaseCharacters) {
  // Each byte becomes a space and two upper-case digits after the prefix, and a carriage return
  // ends the line even when there are no bytes.
  EXPECT_EQ(bytesReply("/MRC", {0x41, 0x0A, 0xFF}), "/MRC 41 0A FF\r");
  EXPECT_EQ(bytesReply("/SRC", {}), "/SRC\r");
}

}  // namespace
}  // namespace sim
