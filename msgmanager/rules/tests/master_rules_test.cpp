/*
 * Table-driven tests for the master operation rules: parsing the typed data text into bytes,
 * reading the receive count text, the operation's display lines, the destination address list, the
 * texts for library result codes, and the signed integer parser these rules rely on.
 */
#include "msgmanager/rules/master_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace msgmanager {
namespace {

struct TextCase {
  std::string name;
  std::string text;
  // On -1 the bytes are not compared, since a refused text promises nothing about the buffer.
  int count;  // -1: not valid
  std::vector<std::uint8_t> bytes;
};

class DataText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DataText, GivesItsBytesOrIsRefused) {
  // Filling with 0xEE makes any byte the parser failed to write stand out. Only the first count
  // bytes are compared, so writes past them go unchecked.
  std::array<std::uint8_t, kTxDataSize> bytes{};
  bytes.fill(0xEE);
  const int count = ParseDataText(GetParam().text, bytes);
  EXPECT_EQ(count, GetParam().count);
  if (count >= 0) {
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + count), GetParam().bytes);
  }
}

// A tilde must be followed by exactly two hex digits of either case. "~~" and a lone "~" are
// refused, because a tilde cannot stand for itself. The two longest cases are both 69 characters
// of text: 69 plain letters, or 23 escapes of 3 characters each.
INSTANTIATE_TEST_SUITE_P(
    Texts, DataText,
    ::testing::Values(
        TextCase{"Empty", "", 0, {}}, TextCase{"Characters", "123", 3, {0x31, 0x32, 0x33}},
        TextCase{"Escapes", "~00~01~02", 3, {0, 1, 2}}, TextCase{"Mixed", "A~0D", 2, {0x41, 0x0D}},
        TextCase{"LowerCaseEscape", "~ff", 1, {0xFF}},
        TextCase{"UpperCaseEscape", "~FF", 1, {0xFF}}, TextCase{"EndsInsideAnEscape", "~4", -1, {}},
        TextCase{"NotHexadecimal", "~G0", -1, {}},
        TextCase{"TildeCannotStandForItself", "~~", -1, {}}, TextCase{"LoneTilde", "~", -1, {}},
        // A carriage return typed or pasted would end the adapter's command early on the wire.
        TextCase{"CarriageReturn", "ab\rcd", -1, {}},
        TextCase{"SixtyNinePrintables", std::string(69, 'x'), 69,
                 std::vector<std::uint8_t>(69, 'x')},
        TextCase{"TwentyThreeEscapes",
                 [] {
                   std::string text;
                   for (int i = 0; i < 23; ++i) {
                     text += "~7E";
                   }
                   return text;
                 }(),
                 23, std::vector<std::uint8_t>(23, 0x7E)}),
    platform::testing::caseName);

struct CountCase {
  std::string name;
  std::string text;
  std::optional<unsigned> count;
  std::string refusal;
};

class ReceiveCountText : public ::testing::TestWithParam<CountCase> {};

TEST_P(ReceiveCountText, IsZeroTo256OrRefusedWithItsBox) {
  // A refused text leaves Count empty and names its box. An accepted one has a count and an empty
  // Refusal.
  const ReceiveCount count = receiveCountOf(GetParam().text);
  EXPECT_EQ(count.Count, GetParam().count);
  EXPECT_EQ(count.Refusal, GetParam().refusal);
}

const std::string kInvalid = "Invalid \"Bytes to Master Rx\" Value";
const std::string kTooMany = "\"Bytes to Master Rx\" > 256 Byte Limit";

// The text is first read as an integer and only then checked for range. "-1" is an integer below
// zero, yet it is refused as invalid, not as too many. Only "257" gets the 256-limit message. A
// leading blank is accepted but a trailing letter is not.
INSTANTIATE_TEST_SUITE_P(
    Counts, ReceiveCountText,
    ::testing::Values(CountCase{"Empty", "", std::nullopt, kInvalid},
                      CountCase{"Negative", "-1", std::nullopt, kInvalid},
                      CountCase{"Letters", "abc", std::nullopt, kInvalid},
                      CountCase{"TrailingLetter", "5x", std::nullopt, kInvalid},
                      CountCase{"OverTheLimit", "257", std::nullopt, kTooMany},
                      CountCase{"VariableLength", "0", 0u, ""}, CountCase{"Limit", "256", 256u, ""},
                      CountCase{"LeadingBlank", " 7", 7u, ""}),
    platform::testing::caseName);

TEST(MasterRules, TheLinesOfAnOperation) {
  // Only the read line explains what a zero count means. The write line prints 0 plainly.
  EXPECT_EQ(bytesToWriteLine(0), "Master Tx bytes to write (0)");
  EXPECT_EQ(bytesToReadLine(0), "Master Rx bytes to read (0 = Variable Length)");
  EXPECT_EQ(bytesToReadLine(5), "Master Rx bytes to read (5)");
  EXPECT_EQ(targetAddressLine(0x00), "Target Address is 0x00");
}

TEST(MasterRules, TheDestinationListHasEveryEvenAddressWithItsName) {
  // The 128 entries are the even addresses 0x00 to 0xFE, each at index address / 2. 0x88 is at 68
  // and 0xFE at 127, so the 6E default must sit at index 55.
  const std::array<std::string, 128> items = destinationAddressItems();
  EXPECT_EQ(items[0], "00 General Call");
  EXPECT_EQ(items[1], "02");
  EXPECT_EQ(items[kDefaultDestinationIndex], "6E A.b Default");
  EXPECT_EQ(items[0x88 / 2], "88 SMB VGA CTRL");
  EXPECT_EQ(items[127], "FE");
}

struct ResultCase {
  std::string name;
  std::uint32_t code;
  std::string text;
};

class LibraryResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(LibraryResults, HaveTheirText) {
  EXPECT_EQ(libraryResultText(GetParam().code), GetParam().text);
}

// Each listed code has its own text, and 770 and 802 share one. Any other code is shown in hex
// with four digits after the "Return Code" label, as 0x1234 shows.
INSTANTIATE_TEST_SUITE_P(
    Codes, LibraryResults,
    ::testing::Values(ResultCase{"AlreadyOpen", 769, "I2C Link is Already Open"},
                      ResultCase{"InProgress", 770, "I2C Link Operation in Progress"},
                      ResultCase{"LogFile", 771, "Log File Open Error"},
                      ResultCase{"PortNumber", 772, "Invalid Communication Port Number"},
                      ResultCase{"OpenParameter", 773, "Invalid Open Parameter"},
                      ResultCase{"MessageNumber", 774, "Invalid Windows Msg Number"},
                      ResultCase{"SlaveAddress", 775, "Invalid I2C Slave Address Assignment"},
                      ResultCase{"BitRate", 776, "Invalid I2C Bit Rate Assignment"},
                      ResultCase{"Memory", 777, "Unable to Allocate Memory Buffer"},
                      ResultCase{"NotOpen", 801, "I2C Link Not Open"},
                      ResultCase{"Busy", 802, "I2C Link Operation in Progress"},
                      ResultCase{"NotAccepted", 803, "Operation Not Accepted"},
                      ResultCase{"Length", 804, "MasterTxRx Data Size > 12 Bytes"},
                      ResultCase{"System", 805, "System Failure, See Log File"},
                      ResultCase{"NackStop", 806, "Invalid Nack/Stop Combination"},
                      ResultCase{"Firmware", 807, "Requires Vantor Firmware Upgrade"},
                      ResultCase{"NullPointer", 817, "Null Pointer Argument Detected"},
                      ResultCase{"NotImplemented", 2457, "Function Not Implemented"},
                      ResultCase{"Other", 0x1234, "Vantor DLL Return Code = 0x1234"}),
    platform::testing::caseName);

TEST(MasterRules, AnIntegerIsSignedDecimalDigitsAfterBlanks) {
  // Blanks are allowed only before the number, at most one sign may follow them, and nothing may
  // come after the digits. A value too large for the result, such as eleven nines, is refused
  // rather than wrapped.
  EXPECT_EQ(integerOf("12"), 12);
  EXPECT_EQ(integerOf("  -3"), -3);
  EXPECT_EQ(integerOf("+4"), 4);
  EXPECT_EQ(integerOf("4 "), std::nullopt);
  EXPECT_EQ(integerOf("$10"), std::nullopt);
  EXPECT_EQ(integerOf("99999999999"), std::nullopt);
  EXPECT_EQ(integerOf(""), std::nullopt);
  EXPECT_EQ(integerOf("+-1"), std::nullopt);
}

}  // namespace
}  // namespace msgmanager
