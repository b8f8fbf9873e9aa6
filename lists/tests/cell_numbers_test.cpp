/*
 * Tests the helpers that read numbers from list cells, write hex, and judge what a data cell
 * holds. Each NumberCase text goes through the hex, decimal and dollar-hex readers together, so
 * one row of the table states which readers accept it. The other tests fix the byte count of data
 * text, the 999-byte message limit with its warning wording, and which data cells count as nothing
 * but editor placeholders.
 */
#include "lists/cell_numbers.h"

#include <gtest/gtest.h>

#include "lists/message_row.h"
#include "platform/testing/case_name.h"

namespace lists {
namespace {

// ---- Numbers read from cells --------------------------------------------------------------

struct NumberCase {
  std::string name;
  std::string text;
  // Empty means the hex reader must refuse the text. The dollar reader must give this same result
  // once a '$' is put in front.
  std::optional<std::uint32_t> hex;
  std::optional<std::uint32_t> decimal;
};

class CellNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CellNumber, IsReadOnlyWhenTheWholeTextIsDigits) {
  EXPECT_EQ(parseHexDigits(GetParam().text), GetParam().hex);
  EXPECT_EQ(parseDecimalDigits(GetParam().text), GetParam().decimal);
  // The dollar reader accepts exactly what the hex reader accepts after a leading '$', and the
  // next check shows it refuses the bare text even when that text is valid hex.
  EXPECT_EQ(parseDollarHex("$" + GetParam().text), GetParam().hex);
  EXPECT_EQ(parseDollarHex(GetParam().text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellNumber,
    ::testing::Values(NumberCase{"Digits", "0500", 0x500, 500},
                      NumberCase{"HexLetters", "a0", 0xA0, std::nullopt},
                      NumberCase{"Empty", "", std::nullopt, std::nullopt},
                      NumberCase{"Sign", "-1", std::nullopt, std::nullopt},
                      NumberCase{"Blank", " 1", std::nullopt, std::nullopt},
                      NumberCase{"LargestHex", "FFFFFFFF", 0xFFFFFFFFu, std::nullopt},
                      NumberCase{"LargestDecimal", "4294967295", std::nullopt, 4294967295u},
                      NumberCase{"BeyondThirtyTwoBits", "4294967296", std::nullopt, std::nullopt},
                      NumberCase{"ManyLeadingZeros", "000000000000000001", 1, 1}),
    platform::testing::caseName);

// The digit count is a minimum padded with zeros, never a cut. At width 4, 0x12345 keeps all five
// digits, and 500 becomes 01F4.
TEST(Cells, HexIsWrittenInUpperCaseWithAtLeastTheDigitsAsked) {
  EXPECT_EQ(upperHex(0xA0, 2), "A0");
  EXPECT_EQ(upperHex(0x5, 2), "05");
  EXPECT_EQ(upperHex(500, 4), "01F4");
  EXPECT_EQ(upperHex(0x12345, 4), "12345");
  EXPECT_EQ(upperHex(0xFFFFFFFFu, 4), "FFFFFFFF");
}

// ---- What a data cell stands for ----------------------------------------------------------

TEST(Cells, ByteCountIsTheDataLengthDividedByThree) {
  // Length is divided by three with the remainder dropped. So "01,02" counts only the one entry
  // that has its comma, and 2997 characters give 999.
  EXPECT_EQ(dataByteCount(""), 0u);
  EXPECT_EQ(dataByteCount("01,"), 1u);
  EXPECT_EQ(dataByteCount("01,02"), 1u);
  EXPECT_EQ(dataByteCount(std::string(999 * 3, 'F')), 999u);
  // The limit goes by the divided length. 999*3 ones plus "02" is 2999 characters, which gives 999
  // and passes; 3000 characters give 1000 and exceed the limit.
  EXPECT_FALSE(
      exceedsMessageLimit(MessageRow{"", "A0", "W", std::string(999 * 3, '1') + "02", "Y", "0"}));
  EXPECT_TRUE(exceedsMessageLimit(MessageRow{"", "A0", "W", std::string(1000 * 3, '1'), "Y", "0"}));
  // The warning counts messages from one, so index 4 is named as message 5.
  EXPECT_EQ(oversizedMessageWarning(4, 1000),
            "Message 5 has 1000 data bytes, more than the 999 a message can carry. It is kept "
            "and saved unchanged, but it cannot be edited or sent.");
}

struct PlaceholderCase {
  std::string name;
  std::string data;
  bool onlyPlaceholders;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, AreTheEditorsFfEntriesAndNothingElse) {
  EXPECT_EQ(holdsOnlyPlaceholders(GetParam().data), GetParam().onlyPlaceholders);
}

// Only upper-case FF entries, each ending in its comma, count. An empty cell, a lower-case ff, any
// other byte, or a last entry without its comma makes the answer false.
INSTANTIATE_TEST_SUITE_P(Cells, Placeholders,
                         ::testing::Values(PlaceholderCase{"One", "FF,", true},
                                           PlaceholderCase{"Several", "FF,FF,FF,", true},
                                           PlaceholderCase{"Empty", "", false},
                                           PlaceholderCase{"OneByteRead", "FF,41,FF,", false},
                                           PlaceholderCase{"LowerCaseIsAnAdaptersAnswer", "ff,",
                                                           false},
                                           PlaceholderCase{"LastWithoutItsComma", "FF,FF", false}),
                         platform::testing::caseName);

}  // namespace
}  // namespace lists
