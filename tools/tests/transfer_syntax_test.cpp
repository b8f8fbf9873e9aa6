/*
 * Checks parseTransfer against a table of word lists: each row names either the messages the words
 * must parse into or a fragment of the error they must draw. The rows cover an address taken over
 * from the message before, decimal and octal numbers, one-byte fills and counting patterns, the
 * 7-bit address range and each error text. Every failing row must also leave no messages behind.
 */
#include "tools/transfer_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "tools/tests/messages.h"

namespace tools {
namespace {

using Words = std::vector<std::string>;

using tools::testing::r;
using tools::testing::w;

// One table row; name labels the row, and an empty error means the words must parse with no error
// at all.
struct SyntaxCase {
  std::string name;
  Words words;
  std::vector<TransferMessage> messages;
  std::string error;  // a part of the error; empty: parsed as `messages`
};

class TransferSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(TransferSyntaxTest, ParsesMessagesOrSaysWhatIsWrong) {
  const SyntaxCase& row = GetParam();
  const ParsedTransfer parsed = parseTransfer(row.words);
  if (row.error.empty()) {
    EXPECT_EQ(parsed.Error, "");
    EXPECT_EQ(parsed.Messages, row.messages);
  } else {
    // The error is matched as a substring, so a row pins down only the part that matters; the full
    // text is printed when that part is missing.
    EXPECT_NE(parsed.Error.find(row.error), std::string::npos) << parsed.Error;
    // A failed parse must not hand back the messages it had parsed before the bad word.
    EXPECT_TRUE(parsed.Messages.empty());
  }
}

// Worked values: "w2@80" is decimal 80, which is 0x50, and "0110" is octal 72. "0xfe+" counts up
// and wraps within a byte to 0xFE 0xFF 0x00. An 8-bit address such as 0xa0 is named by its 7-bit
// half, 0x50, while 0x80 lies just past 0x7f and is refused as 0x40.
INSTANTIATE_TEST_SUITE_P(
    Words, TransferSyntaxTest,
    ::testing::Values(
        SyntaxCase{"WriteThenRead",
                   {"w3@0x50", "0x00", "0x48", "0x69", "r2@0x50"},
                   {w(0x50, {0x00, 0x48, 0x69}), r(0x50, 2)},
                   ""},
        SyntaxCase{"AddressOfTheMessageBefore",
                   {"w1@0x50", "0x10", "r2"},
                   {w(0x50, {0x10}), r(0x50, 2)},
                   ""},
        SyntaxCase{"DecimalAndOctalNumbers", {"w2@80", "72", "0110"}, {w(0x50, {72, 72})}, ""},
        SyntaxCase{"WriteOfNoBytes", {"w0@0x50"}, {w(0x50, {})}, ""},
        SyntaxCase{
            "FillWithOneByte", {"w3@0x50", "0x00", "0x10="}, {w(0x50, {0x00, 0x10, 0x10})}, ""},
        SyntaxCase{
            "CountUpWrappingWithinAByte", {"w3@0x50", "0xfe+"}, {w(0x50, {0xFE, 0xFF, 0x00})}, ""},
        SyntaxCase{"CountDown", {"w3@0x50", "0x02-"}, {w(0x50, {0x02, 0x01, 0x00})}, ""},
        SyntaxCase{"NoMessages", {}, {}, "no messages"},
        SyntaxCase{"NotAMessage", {"x1@0x50"}, {}, "\"x1@0x50\" is not a message"},
        SyntaxCase{"TooFewDataBytes", {"w2@0x50", "0x01"}, {}, "1 of 2 data bytes given"},
        SyntaxCase{"OneDataByteTooMany",
                   {"w1@0x50", "0x01", "0x02"},
                   {},
                   "\"0x02\": one data byte more than \"w1@0x50\" takes"},
        SyntaxCase{"ReadOfNoBytes", {"r0@0x50"}, {}, "a read needs a length of 1 or more"},
        SyntaxCase{"FirstMessageWithoutAddress", {"r1"}, {}, "needs an address"},
        SyntaxCase{
            "EightBitAddress", {"w1@0xa0", "0x00"}, {}, "the 8-bit address 0xa0 is 0x50 here"},
        SyntaxCase{"TopOfTheSevenBitRange", {"r1@0x7f"}, {r(0x7F, 1)}, ""},
        SyntaxCase{"GeneralCallAddress", {"w1@0", "0x06"}, {w(0x00, {0x06})}, ""},
        SyntaxCase{
            "JustAboveTheSevenBitRange", {"r1@0x80"}, {}, "the 8-bit address 0x80 is 0x40 here"},
        SyntaxCase{"ByteTooLarge", {"w1@0x50", "0x100"}, {}, "\"0x100\" is not a byte"},
        SyntaxCase{"PseudoRandomData", {"w2@0x50", "0x01p"}, {}, "pseudo-random"},
        SyntaxCase{"LengthTooLarge", {"w70000@0x50"}, {}, "the length is a number"}),
    platform::testing::caseName);

}  // namespace
}  // namespace tools
