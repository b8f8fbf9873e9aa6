/*
 * Checks how get, set and dump words parse into a RegisterRequest, and the bus messages that
 * request sends. A parser fills the request and returns an error text, which is empty on success.
 * setMessages or getMessages then build the messages, written here as w(address, bytes) and
 * r(address, length).
 */
#include "tools/register_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "tools/tests/messages.h"

namespace tools {
namespace {

using Words = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
using Parser = std::string (*)(std::span<const std::string>, RegisterRequest&);

using tools::testing::r;
using tools::testing::w;

struct AccessCase {
  std::string name;
  // The test compares this pointer to parseSet to choose how the request becomes messages.
  Parser parse;
  Words words;
  std::string error;  // a part of the error; empty: parsed, and sent as `messages`
  std::vector<TransferMessage> messages;
};

class RegisterSyntaxTest : public ::testing::TestWithParam<AccessCase> {};

// What each access sends is what the Linux register tools send for it.
TEST_P(RegisterSyntaxTest, ParsesTheWordsIntoTheMessagesOfTheAccess) {
  const AccessCase& row = GetParam();
  RegisterRequest request;
  const std::string error = row.parse(row.words, request);
  // The expected error is matched as a substring, so the full text may add detail. The request is
  // not looked at then.
  if (!row.error.empty()) {
    EXPECT_NE(error.find(row.error), std::string::npos) << error;
    return;
  }
  // This is an ASSERT, so a failed parse stops before a half-filled request is turned into
  // messages.
  ASSERT_EQ(error, "");
  // Every parser other than parseSet goes through getMessages. The parseDump rows all expect
  // errors, so no dump request reaches it here.
  EXPECT_EQ(row.parse == parseSet ? setMessages(request) : getMessages(request), row.messages);
}

// Numbers are taken in hex or decimal, so "80" is 0x50. A word goes out low byte first: 0x6548
// becomes 0x48 then 0x65. Several values need mode i, and w takes exactly one. The address 0xa0 is
// refused, and the message names its 7-bit form, 0x50.
INSTANTIATE_TEST_SUITE_P(
    Words, RegisterSyntaxTest,
    ::testing::Values(
        AccessCase{"GetByte", parseGet, {"0x50", "0x10"}, "", {w(0x50, {0x10}), r(0x50, 1)}},
        AccessCase{"GetWord", parseGet, {"80", "16", "w"}, "", {w(0x50, {0x10}), r(0x50, 2)}},
        AccessCase{"GetWithoutRegister", parseGet, {"0x48"}, "", {r(0x48, 1)}},
        AccessCase{"GetEightBitAddress",
                   parseGet,
                   {"0xa0", "0x00"},
                   "the 8-bit address 0xa0 is 0x50 here"},
        AccessCase{
            "GetRegisterBeyondAByte", parseGet, {"0x50", "0x100"}, "\"0x100\" is not a register"},
        AccessCase{"GetBlockMode", parseGet, {"0x50", "0x00", "i"}, "\"i\" is not a mode of get"},
        AccessCase{"GetOneWordTooMany", parseGet, {"0x50", "0x00", "b", "1"}, "unexpected \"1\""},
        AccessCase{"SetByte", parseSet, {"0x50", "0x10", "0x48"}, "", {w(0x50, {0x10, 0x48})}},
        AccessCase{
            "SetByteNamed", parseSet, {"0x50", "0x10", "0x48", "b"}, "", {w(0x50, {0x10, 0x48})}},
        AccessCase{"SetWordLowByteFirst",
                   parseSet,
                   {"0x50", "0x10", "0x6548", "w"},
                   "",
                   {w(0x50, {0x10, 0x48, 0x65})}},
        AccessCase{"SetBlock",
                   parseSet,
                   {"0x50", "0x10", "0x48", "0x69", "0", "i"},
                   "",
                   {w(0x50, {0x10, 0x48, 0x69, 0x00})}},
        AccessCase{"SetRegisterAlone", parseSet, {"0x50", "0x10"}, "", {w(0x50, {0x10})}},
        AccessCase{"SetWithoutRegister", parseSet, {"0x50"}, "no register given"},
        AccessCase{"SetSeveralValuesWithoutMode",
                   parseSet,
                   {"0x50", "0x10", "1", "2"},
                   "2 values given: a block of bytes needs the mode i"},
        AccessCase{"SetSeveralBytesAsAWord",
                   parseSet,
                   {"0x50", "0x10", "1", "2", "w"},
                   "mode w writes one value, 2 given"},
        AccessCase{"SetModeWithoutValue", parseSet, {"0x50", "0x10", "w"}, "mode w needs a value"},
        AccessCase{
            "SetByteBeyond0xff", parseSet, {"0x50", "0x10", "0x100"}, "\"0x100\" is not a byte"},
        AccessCase{"SetWordBeyond0xffff",
                   parseSet,
                   {"0x50", "0x10", "0x10000", "w"},
                   "\"0x10000\" is not a word"},
        AccessCase{"DumpUnknownMode", parseDump, {"0x50", "s"}, "\"s\" is not a mode of dump"},
        AccessCase{"DumpWithoutAddress", parseDump, {}, "no address given"}),
    platform::testing::caseName);

TEST(RegisterSyntax, DumpTakesItsModeAndARange) {
  RegisterRequest request;
  ASSERT_EQ(parseDump(Words{"0x50", "i"}, request), "");
  EXPECT_EQ(request.Address, 0x50);
  EXPECT_EQ(request.Mode, DataMode::Block);
  // A range is start-end and may hold a single register. Without a dash, or with an end past 0xff,
  // there is no range.
  EXPECT_EQ(parseRange("0x10-0x1f"), (RegisterRange{0x10, 0x1F}));
  EXPECT_EQ(parseRange("7-7"), (RegisterRange{7, 7}));
  EXPECT_EQ(parseRange("0x10"), std::nullopt);
  EXPECT_EQ(parseRange("0x10-0x100"), std::nullopt);
  // A block read writes the start register, then reads count bytes from the same address.
  EXPECT_EQ(blockReadMessages(0x50, 0x10, 16),
            (std::vector<TransferMessage>{w(0x50, {0x10}), r(0x50, 16)}));
}

// SMBus words come low byte first.
TEST(RegisterSyntax, AWordIsReadLowByteFirst) {
  // The low byte comes first: 0x48 + (0x65 << 8) = 0x6548.
  EXPECT_EQ(valueOf(DataMode::Word, Bytes{0x48, 0x65}), 0x6548);
  EXPECT_EQ(valueOf(DataMode::Byte, Bytes{0x48}), 0x48);
}

}  // namespace
}  // namespace tools
